// The name index under a long random run of namings, renamings, removals and
// moves, checked against a plain map after every step: growth, clusters and
// the shifting of entries on removal must never lose or misplace a component.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <map>
#include <memory>
#include <vector>

#include "rtl/component.h"
#include "rtl/errors.h"

namespace {

using rtl::TComponent;

// Builds the pool name for i from stem i % 5 and suffix i / 5, upper-cased when i % 3 is 0: for
// example i = 6 gives "BOOK1", i = 7 gives "Ärger1" and i = 9 gives "X1".
QString PoolName(int i) {
  // Mixed letter case and some names beyond ASCII, whose folding differs.
  static const QString stems[] = {"Item", "BOOK", QString::fromUtf16(u"Ärger"),
                                  QString::fromUtf16(u"\u212Aey"), "x"};
  QString name = stems[i % 5] + QString::number(i / 5);
  return i % 3 == 0 ? name.toUpper() : name;
}

TEST(ComponentNames, FindAgreesWithAPlainMapThroughARandomRun) {
  // A fixed seed makes every run take the same steps.
  QRandomGenerator random(20261214);
  TComponent first(nullptr), second(nullptr);
  TComponent* const owners[2] = {&first, &second};
  std::vector<std::unique_ptr<TComponent>> live;
  // One map per owner, keyed by the case-folded name.
  std::map<QString, TComponent*> expected[2];  // folded name -> holder
  // Every live component is created under one of the two owners and only moves between them.
  const auto ownerIndex = [&](const TComponent* c) { return c->Owner() == owners[0] ? 0 : 1; };
  // Drops the map entry of a component that is about to lose its name under its owner.
  const auto forget = [&](TComponent* c) {
    if (!c->Name().isEmpty()) expected[ownerIndex(c)].erase(c->Name().toCaseFolded());
  };
  constexpr int kPool = 400;
  for (int step = 0; step < 6000; ++step) {
    // Ops 0–3 create a component (always, while none is live), 4–7 rename one, 8 destroys one and
    // 9 moves one to the other owner.
    const int op = random.bounded(10);
    if (op < 4 || live.empty()) {
      live.push_back(std::make_unique<TComponent>(owners[random.bounded(2)]));
    } else {
      const int at = random.bounded(int(live.size()));
      TComponent* c = live[at].get();
      if (op < 8) {
        const QString name = PoolName(random.bounded(kPool));
        auto& names = expected[ownerIndex(c)];
        const auto holder = names.find(name.toCaseFolded());
        // A name counts as taken only when another component holds it, because renaming to one's
        // own name in other letters succeeds.
        const bool taken = holder != names.end() && holder->second != c;
        const QString before = c->Name();
        bool named = true;
        try {
          c->SetName(name);
        } catch (const rtl::EComponentError&) {
          named = false;
        }
        ASSERT_EQ(named, !taken) << name.toStdString();
        if (named) {
          if (!before.isEmpty()) names.erase(before.toCaseFolded());
          names[name.toCaseFolded()] = c;
        }
      } else if (op == 8) {
        forget(c);
        // Destroying the component must take it out of its owner's index.
        live.erase(live.begin() + at);
      } else {
        TComponent& other = *owners[1 - ownerIndex(c)];
        // A component without a name never clashes when it moves.
        const bool taken =
            !c->Name().isEmpty() && expected[1 - ownerIndex(c)].count(c->Name().toCaseFolded());
        if (taken) {
          ASSERT_THROW(other.InsertComponent(c), rtl::EComponentError);
        } else {
          forget(c);
          other.InsertComponent(c);
          // After the move, ownerIndex points at the new owner.
          if (!c->Name().isEmpty()) expected[ownerIndex(c)][c->Name().toCaseFolded()] = c;
        }
      }
    }
    // Every 50th step, including step 0, checks every pool name under both owners.
    if (step % 50 != 0) continue;
    for (int o = 0; o < 2; ++o)
      for (int i = 0; i < kPool; ++i) {
        const auto it = expected[o].find(PoolName(i).toCaseFolded());
        // Looks up the lower-case spelling, which must find the same holder as the case-folded
        // key.
        ASSERT_EQ(owners[o]->FindComponent(PoolName(i).toLower()),
                  it == expected[o].end() ? nullptr : it->second)
            << "step " << step << " owner " << o << " " << PoolName(i).toStdString();
      }
  }
}

}  // namespace

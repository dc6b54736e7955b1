/*
 * Tests the component ownership tree and component naming. An owner destroys its components newest
 * first, and a component deleted on its own leaves its owner's list and name index. A name must
 * follow identifier rules and be unique under its owner whatever its letter case. Components move
 * to a new owner one at a time with InsertComponent or all together with AdoptComponents; on a
 * name clash neither moves anything.
 */
#include "rtl/component.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "qt_print.h"
#include "rtl/classinfo.h"
#include "rtl/errors.h"

namespace {

using rtl::TComponent;

// Records the order of destruction and whether the owner still listed it.
class TProbe : public TComponent {
 public:
  // The log is not owned and must outlive the probe.
  TProbe(TComponent* owner, QString label, std::vector<QString>* log)
      : TComponent(owner), FLabel(std::move(label)), FLog(log) {}
  ~TProbe() override {
    FLog->push_back(FLabel);
    // Logged only if the owner has not yet detached this probe when its destructor runs.
    if (Owner()) FLog->push_back(QStringLiteral("still owned"));
  }

 private:
  QString FLabel;
  std::vector<QString>* FLog;
};

// Returns the error's message, or a marker when none was raised, so a mismatch shows what
// happened.
QString ExpectNamingError(TComponent& c, const QString& name) {
  try {
    c.SetName(name);
  } catch (const rtl::EComponentError& e) {
    return e.Message();
  }
  return QStringLiteral("(no error)");
}

TEST(Component, DestroysOwnedComponentsNewestFirstAfterTakingThemOut) {
  std::vector<QString> log;
  {
    TComponent owner(nullptr);
    // Trace: the probes go newest first, third then second. Second's destructor body logs before
    // the base TComponent destructor destroys grandchild, and no "still owned" appears because the
    // owner detaches each one first.
    new TProbe(&owner, "first", &log);
    auto* second = new TProbe(&owner, "second", &log);
    new TProbe(second, "grandchild", &log);
    new TProbe(&owner, "third", &log);
    // Grandchild is owned by second, so the owner counts three.
    EXPECT_EQ(owner.ComponentCount(), 3);
  }
  EXPECT_EQ(log, (std::vector<QString>{"third", "second", "grandchild", "first"}));
}

TEST(Component, ComponentDestroyedOnItsOwnLeavesItsOwner) {
  std::vector<QString> log;
  TComponent owner(nullptr);
  auto* a = new TProbe(&owner, "a", &log);
  auto* b = new TProbe(&owner, "b", &log);
  auto* c = new TProbe(&owner, "c", &log);
  b->SetName("Middle");
  delete b;
  EXPECT_EQ(owner.ComponentCount(), 2);
  EXPECT_EQ(owner.Components(), (std::list<TComponent*>{a, c}));
  EXPECT_EQ(owner.FindComponent("Middle"), nullptr);
  // The name is free again.
  auto* d = new TProbe(&owner, "d", &log);
  // Differs only in case from the removed "Middle", and is accepted because b's entry left the
  // index with it.
  d->SetName("middle");
  EXPECT_EQ(owner.FindComponent("MIDDLE"), d);
}

TEST(Component, DefaultsAndStreamHooks) {
  TComponent owner(nullptr);
  TComponent child(&owner);
  EXPECT_EQ(child.Owner(), &owner);
  EXPECT_EQ(child.Tag(), 0);
  EXPECT_TRUE(child.Name().isEmpty());
  EXPECT_FALSE(child.HasParent());
  EXPECT_EQ(child.GetParentComponent(), nullptr);
  int yielded = 0;
  // A plain component yields no children.
  owner.GetChildren([&](TComponent*) { ++yielded; }, &owner);
  EXPECT_EQ(yielded, 0);
}

struct NameCase {
  const char16_t* name;
  bool valid;
  friend void PrintTo(const NameCase& c, std::ostream* os) {
    *os << QString::fromUtf16(c.name).toStdString();
  }
};

class ComponentNames : public testing::TestWithParam<NameCase> {};

TEST_P(ComponentNames, FollowIdentifierRules) {
  const NameCase& param = GetParam();
  const QString name = QString::fromUtf16(param.name);
  TComponent owner(nullptr);
  TComponent c(&owner);
  // A valid name first, so that a rejected name can be shown to leave both the name and its index
  // entry in place.
  c.SetName("Before");
  if (param.valid) {
    c.SetName(name);
    EXPECT_EQ(c.Name(), name);
  } else {
    // The message quotes the rejected name inside doubled single quotes.
    EXPECT_EQ(ExpectNamingError(c, name),
              QStringLiteral("コンポーネント名に ''") + name + QStringLiteral("'' は使えません"));
    EXPECT_EQ(c.Name(), "Before");
    EXPECT_EQ(owner.FindComponent("Before"), &c);
  }
}

// The empty name counts as valid, and so do letters of other scripts, halfwidth katakana and a
// fullwidth digit after the first character. A leading digit of either width, a blank, a hyphen, a
// dot, an ideographic comma and a dollar sign are each rejected.
INSTANTIATE_TEST_SUITE_P(Table, ComponentNames,
                         testing::Values(NameCase{u"", true}, NameCase{u"Book_ID1", true},
                                         NameCase{u"_x9", true}, NameCase{u"未登録", true},
                                         NameCase{u"キャラ名ー", true}, NameCase{u"名前２", true},
                                         NameCase{u"ｱｲｳ", true}, NameCase{u"1abc", false},
                                         NameCase{u"９号", false}, NameCase{u"a b", false},
                                         NameCase{u"a-b", false}, NameCase{u"a.b", false},
                                         NameCase{u" a", false}, NameCase{u"名前、", false},
                                         NameCase{u"$x", false}));

TEST(Component, DuplicateNameIgnoresLetterCase) {
  TComponent owner(nullptr);
  TComponent book(&owner);
  TComponent other(&owner);
  book.SetName("Book_ID1");
  other.SetName("Other");
  // The message carries the spelling that was asked for, not the spelling of the holder.
  EXPECT_EQ(ExpectNamingError(other, "BOOK_id1"),
            QStringLiteral("コンポーネント名 BOOK_id1 はすでに使われています"));
  EXPECT_EQ(other.Name(), "Other");
  EXPECT_EQ(owner.FindComponent("other"), &other);
  EXPECT_EQ(owner.FindComponent("book_id1"), &book);
}

// Letter case is folded beyond ASCII too (the Kelvin sign folds to "k"), and
// in names longer than a short one.
TEST(Component, NamesMatchWhateverTheirLetterCase) {
  // 80 characters long, well beyond a short name.
  const QString longName = QString("Name").repeated(20);
  const std::pair<QString, QString> same[] = {
      {"Book_ID2_17", "book_id2_17"},
      {QString::fromUtf16(u"Ärger"), QString::fromUtf16(u"äRGER")},
      {QString::fromUtf16(u"\u212Aey"), "KEY"},
      {longName, longName.toUpper()},
  };
  for (const auto& [name, other] : same) {
    TComponent owner(nullptr);
    TComponent named(&owner);
    TComponent second(&owner);
    named.SetName(name);
    EXPECT_EQ(owner.FindComponent(other), &named) << other.toStdString();
    EXPECT_THROW(second.SetName(other), rtl::EComponentError) << other.toStdString();
    // Renaming to its own name in other letters is no clash.
    named.SetName(other);  // its own name in other letters
    EXPECT_EQ(owner.FindComponent(name), &named) << name.toStdString();
  }
  TComponent owner(nullptr);
  TComponent named(&owner);
  named.SetName(longName);
  EXPECT_EQ(owner.FindComponent(longName + "s"), nullptr);
  // This new owner holds only longName, so the other spelling finds nothing, and neither does
  // longName with one more letter.
  EXPECT_EQ(owner.FindComponent(QString::fromUtf16(u"Ärger")), nullptr);
}

TEST(Component, RenameToOtherCaseOfOwnName) {
  TComponent owner(nullptr);
  TComponent c(&owner);
  c.SetName("Book");
  c.SetName("BOOK");
  EXPECT_EQ(c.Name(), "BOOK");
  EXPECT_EQ(owner.FindComponent("book"), &c);
  c.SetName("Renamed");
  EXPECT_EQ(owner.FindComponent("Book"), nullptr);
  EXPECT_EQ(owner.FindComponent("RENAMED"), &c);
}

TEST(Component, SameNameUnderDifferentOwnersOrWithoutOwner) {
  // Uniqueness holds only under one owner; components without an owner are never checked against
  // each other.
  TComponent a(nullptr), b(nullptr);
  TComponent x(&a), y(&b), free1(nullptr), free2(nullptr);
  x.SetName("Item");
  y.SetName("item");
  free1.SetName("Item");
  free2.SetName("ITEM");
  EXPECT_EQ(a.FindComponent("ITEM"), &x);
  EXPECT_EQ(b.FindComponent("Item"), &y);
}

TEST(Component, InsertComponentMovesToTheNewOwner) {
  TComponent oldOwner(nullptr);
  TComponent newOwner(nullptr);
  auto* moved = new TComponent(&oldOwner);
  moved->SetName("Moved");
  auto* clash = new TComponent(&newOwner);
  clash->SetName("MOVED");
  // A failed insert leaves the component under its old owner and in that owner's index.
  EXPECT_THROW(newOwner.InsertComponent(moved), rtl::EComponentError);
  EXPECT_EQ(moved->Owner(), &oldOwner);
  EXPECT_EQ(oldOwner.FindComponent("moved"), moved);

  // Deleting the clash frees the name in the new owner.
  delete clash;
  newOwner.InsertComponent(moved);
  EXPECT_EQ(moved->Owner(), &newOwner);
  EXPECT_EQ(oldOwner.ComponentCount(), 0);
  EXPECT_EQ(oldOwner.FindComponent("Moved"), nullptr);
  EXPECT_EQ(newOwner.FindComponent("moved"), moved);
}

TEST(Component, AdoptComponentsMovesAllInOrderOrNone) {
  TComponent from(nullptr);
  TComponent to(nullptr);
  auto* kept = new TComponent(&to);
  kept->SetName("Kept");
  auto* named = new TComponent(&from);
  named->SetName("Named");
  auto* unnamed = new TComponent(&from);
  auto* clash = new TComponent(&from);
  clash->SetName("KEPT");

  // The clash is found whichever owner holds more, and names the incoming one.
  for (bool toLarger : {false, true}) {
    // Destroyed at the end of each pass, which removes the extras from the target again.
    std::vector<std::unique_ptr<TComponent>> extra;
    for (int i = 0; toLarger && i < 5; ++i) {
      extra.push_back(std::make_unique<TComponent>(&to));
      extra.back()->SetName(QString("Extra%1").arg(i));
    }
    try {
      to.AdoptComponents(from);
      ADD_FAILURE() << "no naming error";
    } catch (const rtl::EComponentError& e) {
      // The message names the incoming component's spelling "KEPT", not the holder's "Kept".
      EXPECT_TRUE(QString(e.what()).contains("KEPT")) << e.what();
    }
  }
  // Both failed adoptions moved nothing.
  EXPECT_EQ(from.ComponentCount(), 3);
  EXPECT_EQ(to.ComponentCount(), 1);
  EXPECT_EQ(from.FindComponent("kept"), clash);

  delete clash;
  to.AdoptComponents(from);
  EXPECT_EQ(from.ComponentCount(), 0);
  EXPECT_EQ(from.FindComponent("Named"), nullptr);
  // The target's own components come first, then the adopted ones in their order under the source.
  EXPECT_EQ(std::vector<TComponent*>(to.Components().begin(), to.Components().end()),
            (std::vector<TComponent*>{kept, named, unnamed}));
  EXPECT_EQ(to.FindComponent("NAMED"), named);
  EXPECT_EQ(unnamed->Owner(), &to);
  // Each keeps a working place in its new owner's list.
  delete named;
  EXPECT_EQ(to.FindComponent("Named"), nullptr);
  EXPECT_EQ(to.ComponentCount(), 2);
}

TEST(Component, VirtualConstructionThroughTheRegistry) {
  // Registers the root class directly, so the lookup below does not depend on any other test.
  rtl::RegisterClass(TComponent::StaticClassInfo());
  const rtl::ClassInfo* info = rtl::FindClass("tcomponent");
  ASSERT_NE(info, nullptr);
  TComponent owner(nullptr);
  TComponent* made = info->create(&owner);
  EXPECT_EQ(made->Owner(), &owner);
  EXPECT_EQ(made->ClassName(), "TComponent");
  EXPECT_EQ(owner.ComponentCount(), 1);
}

}  // namespace

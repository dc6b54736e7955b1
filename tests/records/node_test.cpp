/*
 * Exercises TKSNode's child list and the numbering a book gives its records. Nodes join a parent
 * through Add, Insert or SetParentComponent, change places through SetItemIndex, and leave through
 * Remove, Delete or destruction. A randomized test replays every edit on a plain vector through
 * MoveInModel and compares the two, and another checks that every structural change gives the
 * parent a new ChildStamp. The VesselTest fixture builds a TBook inside a data module and adds
 * TRefItem records, which the book numbers from one counter and names after itself. Later tests
 * cover counter limits, name clashes, group items, text search across records and teardown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "records/Book.h"
#include "records/RecordKinds.h"
#include "rtl/datamodule.h"
#include "rtl/errors.h"

using namespace records;

namespace {

// Collects the children through Items in list order.
std::vector<TKSNode*> Children(TKSNode* node) {
  std::vector<TKSNode*> out;
  for (int i = 0; i < node->Count(); ++i) out.push_back(node->Items(i));
  return out;
}

}  // namespace

// Before any child has been added, GetItem returns null for every index, even a negative one. Once
// a child has been added and removed, the list exists and an index past its end throws instead.
TEST(KSNode, ChildListAbsentUntilFirstInsertThenIndexErrors) {
  rtl::TComponent owner(nullptr);
  auto* node = new TKSNode(&owner);
  EXPECT_EQ(node->GetItem(0), nullptr);
  EXPECT_EQ(node->GetItem(-3), nullptr);
  auto* child = new TKSNode(&owner);
  node->Add(child);
  node->Remove(child);
  EXPECT_THROW(node->GetItem(0), rtl::EListError);
  EXPECT_EQ(child->Parent(), nullptr);
}

// The failed Insert throws before attaching the child but has already created the list, so GetItem
// now throws instead of returning null.
TEST(KSNode, InsertOutsideRangeLeavesItemDetached) {
  rtl::TComponent owner(nullptr);
  auto* node = new TKSNode(&owner);
  auto* child = new TKSNode(&owner);
  EXPECT_THROW(node->Insert(1, child), rtl::EListError);
  EXPECT_EQ(child->Parent(), nullptr);
  EXPECT_EQ(node->Count(), 0);
  EXPECT_THROW(node->GetItem(0), rtl::EListError);  // the list made by Insert stays
}

// Add ignores a node that already has a parent, while SetParentComponent moves it and takes it out
// of the old parent.
TEST(KSNode, InsertingAnAttachedNodeKeepsItWhereItWas) {
  rtl::TComponent owner(nullptr);
  auto* first = new TKSNode(&owner);
  auto* second = new TKSNode(&owner);
  auto* child = new TKSNode(&owner);
  first->Add(child);
  second->Add(child);
  EXPECT_EQ(child->Parent(), first);
  EXPECT_EQ(second->Count(), 0);
  child->SetParentComponent(second);
  EXPECT_EQ(child->Parent(), second);
  EXPECT_EQ(first->Count(), 0);
}

// Targets below zero go to the front and targets past the end go to the back. Traced: c at -5
// gives c,a,b, then c at 100 gives a,b,c, then a at 1 gives b,a,c. A node without a parent ignores
// the call and reports -1.
TEST(KSNode, SetItemIndexClampsToTheList) {
  rtl::TComponent owner(nullptr);
  auto* parent = new TKSNode(&owner);
  auto* a = new TKSNode(&owner);
  auto* b = new TKSNode(&owner);
  auto* c = new TKSNode(&owner);
  for (auto* n : {a, b, c}) parent->Add(n);
  c->SetItemIndex(-5);
  EXPECT_EQ(Children(parent), (std::vector<TKSNode*>{c, a, b}));
  c->SetItemIndex(100);
  EXPECT_EQ(Children(parent), (std::vector<TKSNode*>{a, b, c}));
  a->SetItemIndex(1);
  EXPECT_EQ(Children(parent), (std::vector<TKSNode*>{b, a, c}));
  auto* detached = new TKSNode(&owner);
  detached->SetItemIndex(2);
  EXPECT_EQ(detached->GetItemIndex(), -1);
}

// Destroying a node takes it out of its parent first, then destroys its children from the first
// on. Each child is already out of the list when its destructor runs. The owner loses four
// components: the node and its three children.
TEST(KSNode, DestroyingLeavesParentThenDestroysChildrenFromTheFront) {
  rtl::TComponent owner(nullptr);
  auto* grandParent = new TKSNode(&owner);
  auto* node = new TKSNode(&owner);
  grandParent->Add(node);
  // Logs id*10, plus 1 if the probe still had a parent when destroyed; child 2 logging 21 would
  // mean it was destroyed while still listed.
  struct Probe : TKSNode {
    Probe(rtl::TComponent* o, std::vector<int>* log, int id) : TKSNode(o), log(log), id(id) {}
    ~Probe() override { log->push_back(id * 10 + (Parent() ? 1 : 0)); }
    std::vector<int>* log;
    int id;
  };
  std::vector<int> log;
  for (int i = 1; i <= 3; ++i) node->Add(new Probe(&owner, &log, i));
  const int ownedBefore = owner.ComponentCount();
  delete node;
  EXPECT_EQ(grandParent->Count(), 0);
  EXPECT_EQ(log, (std::vector<int>{10, 20, 30}));  // in order, each already out of the list
  EXPECT_EQ(owner.ComponentCount(), ownedBefore - 4);
}

// The plain rule of SetItemIndex on a vector: clamp, then take out and put back.
void MoveInModel(std::vector<TKSNode*>& model, TKSNode* child, int value) {
  // Clamps to 0..size-1; with four children, -1 becomes 0 and 5 becomes 3. A child already at the
  // target stays put. Otherwise it is erased and reinserted, so the target counts positions after
  // the removal.
  value = std::clamp(value, 0, static_cast<int>(model.size()) - 1);
  const auto at = std::find(model.begin(), model.end(), child);
  if (at - model.begin() == value) return;
  model.erase(at);
  model.insert(model.begin() + value, child);
}

// Appending and moving (as a stream does), moving any child, inserting, deleting
// and destroying children in random order give the list that applying each
// edit at once to a plain vector gives; positions are read only now and then,
// so that edits pile up between two reads.
TEST(KSNode, RandomEditsKeepTheOrderOfOneEditAtATime) {
  // A fixed seed makes every run replay the same edits.
  std::mt19937 random(20261213);
  const auto below = [&random](size_t n) { return static_cast<int>(random() % n); };
  for (int round = 0; round < 40; ++round) {
    rtl::TComponent owner(nullptr);
    auto* parent = new TKSNode(&owner);
    std::vector<TKSNode*> model;
    for (int step = 0; step < 300; ++step) {
      // With an empty model only an append can run. Otherwise one of seven cases is drawn, and the
      // two append labels make appends twice as likely as any other edit.
      switch (model.empty() ? 0 : below(7)) {
        case 0:
        case 1: {
          auto* child = new TKSNode(&owner);
          parent->Add(child);
          model.push_back(child);
          for (int moves = below(3); moves > 0; --moves) {
            // Positions run from -1 to size, so both ends of the clamp are exercised.
            const int position = below(model.size() + 2) - 1;
            child->SetItemIndex(position);
            MoveInModel(model, child, position);
          }
          break;
        }
        case 2: {
          TKSNode* child = model[below(model.size())];
          const int position = below(model.size());
          child->SetItemIndex(position);
          MoveInModel(model, child, position);
          break;
        }
        case 3: {
          auto* child = new TKSNode(&owner);
          // A position equal to size is allowed and appends.
          const int position = below(model.size() + 1);
          parent->Insert(position, child);
          model.insert(model.begin() + position, child);
          break;
        }
        case 4: {
          // Delete detaches the child without destroying it, so the test checks its parent is
          // cleared and then frees it.
          const int position = below(model.size());
          TKSNode* child = model[position];
          parent->Delete(position);
          model.erase(model.begin() + position);
          EXPECT_EQ(child->Parent(), nullptr);
          delete child;
          break;
        }
        // Destroying a child directly must also remove it from the parent's list.
        case 5: {
          const auto at = model.begin() + below(model.size());
          delete *at;
          model.erase(at);
          break;
        }
        // Positions are read only on this branch, so several edits can pile up between two reads.
        default: {
          ASSERT_EQ(parent->Count(), static_cast<int>(model.size()));
          const int position = below(model.size());
          EXPECT_EQ(parent->IndexOf(model[position]), position);
          EXPECT_EQ(parent->Items(position), model[position]);
        }
      }
      ASSERT_EQ(parent->Count(), static_cast<int>(model.size()));
    }
    EXPECT_EQ(Children(parent), model) << "round " << round;
    for (size_t i = 0; i < model.size(); ++i)
      EXPECT_EQ(model[i]->GetItemIndex(), static_cast<int>(i));
  }
}

// A child that comes, goes or moves stamps the list anew; reading it does not.
TEST(KSNode, ChildrenComingGoingAndMovingTakeANewStamp) {
  // Each entry makes one structural edit to the same three children: adding, inserting, removing,
  // deleting, destroying, or moving a child to another place.
  const std::function<void(TKSNode&, std::vector<TKSNode*>&)> changes[] = {
      [](TKSNode& top, auto&) { top.Add(new TKSNode(nullptr)); },
      [](TKSNode& top, auto&) { top.Insert(0, new TKSNode(nullptr)); },
      [](TKSNode& top, auto& kids) {
        top.Remove(kids[1]);
        delete kids[1];
      },
      [](TKSNode& top, auto& kids) {
        top.Delete(0);
        delete kids[0];
      },
      [](TKSNode&, auto& kids) { delete kids[2]; },
      [](TKSNode&, auto& kids) { kids[2]->SetItemIndex(0); },  // the last child: recorded
      [](TKSNode&, auto& kids) { kids[0]->SetItemIndex(1); },
  };
  for (const auto& change : changes) {
    TKSNode top(nullptr);
    std::vector<TKSNode*> kids;
    for (int i = 0; i < 3; ++i) {
      kids.push_back(new TKSNode(nullptr));
      top.Add(kids.back());
    }
    // Reading the children and a position, and adding an existing child again, must all leave the
    // stamp as it was.
    const quint64 before = top.ChildStamp();
    EXPECT_EQ(Children(&top), kids);
    EXPECT_EQ(kids[2]->GetItemIndex(), 2);
    EXPECT_EQ(top.ChildStamp(), before);
    top.Add(kids[0]);  // already a child: nothing changes
    EXPECT_EQ(top.ChildStamp(), before);
    change(top, kids);
    EXPECT_NE(top.ChildStamp(), before);
  }
}

// Assign accepts another node; null throws with the exact message checked here, and a plain
// component also throws.
TEST(KSNode, AssignAcceptsOnlyNodes) {
  rtl::TComponent owner(nullptr);
  TKSNode node(nullptr);
  TKSNode other(nullptr);
  EXPECT_NO_THROW(node.Assign(&other));
  try {
    node.Assign(nullptr);
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("クラスが異なります"));
  }
  EXPECT_THROW(node.Assign(&owner), rtl::Exception);
}

TEST(KSNode, SetChildOrderNeedsANode) {
  TKSNode node(nullptr);
  rtl::TComponent other(nullptr);
  EXPECT_THROW(node.SetChildOrder(&other, 0), rtl::EInvalidCast);
}

// GetChildren reports only children owned by the given root, so the ownerless child is skipped
// even though it comes first. It is removed again before the scope ends.
TEST(KSNode, StreamChildrenLeaveOutOwnerlessNodes) {
  rtl::TComponent owner(nullptr);
  auto* node = new TKSNode(&owner);
  auto* owned = new TKSNode(&owner);
  TKSNode free(nullptr);
  node->Add(&free);
  node->Add(owned);
  std::vector<rtl::TComponent*> seen;
  node->GetChildren([&](rtl::TComponent* c) { seen.push_back(c); }, &owner);
  EXPECT_EQ(seen, (std::vector<rtl::TComponent*>{owned}));
  node->Remove(&free);
}

// The data module owns the book and every record. The book's name, Book_ID1, prefixes the names of
// the records it numbers.
class VesselTest : public ::testing::Test {
 protected:
  rtl::TDataModule container{nullptr};
  TBook* book = nullptr;
  void SetUp() override {
    book = new TBook(&container);
    book->SetName(QStringLiteral("Book_ID1"));
  }
  // Creates a record owned by the container and adds it to the book, which gives it a number and a
  // name.
  TRefItem* AddRecord() {
    auto* item = new TRefItem(&container);
    book->Add(item);
    return item;
  }
};

// IDs come from a counter that only grows: after record 2 is destroyed, the next record gets 4 and
// the name Book_ID1_4. PublishedID reports the last number issued.
TEST_F(VesselTest, NumbersNeverRepeatAfterDestruction) {
  TRefItem* a = AddRecord();
  TRefItem* b = AddRecord();
  TRefItem* c = AddRecord();
  EXPECT_EQ((std::vector<quint32>{a->ID(), b->ID(), c->ID()}), (std::vector<quint32>{1, 2, 3}));
  EXPECT_EQ(c->Name(), QStringLiteral("Book_ID1_3"));
  delete b;
  TRefItem* d = AddRecord();
  EXPECT_EQ(d->ID(), 4u);
  EXPECT_EQ(d->Name(), QStringLiteral("Book_ID1_4"));
  EXPECT_EQ(book->PublishedID(), 4u);
  EXPECT_EQ(book->Items()->Count(), 3);
}

// Adding to the book puts a TypeName text first, holding the value checked here.
TEST_F(VesselTest, BookAddGivesTypeNameFirst) {
  TRefItem* a = AddRecord();
  QString name, data;
  ASSERT_TRUE(a->GetTextByItemNumber(0, name, data));
  EXPECT_EQ(name, QStringLiteral("TypeName"));
  EXPECT_EQ(data, QStringLiteral("未決定"));
}

// The book numbers and names an item even when another node is already its parent, and leaves it
// under that parent.
TEST_F(VesselTest, AddingAnAttachedItemNumbersItButLeavesItsParent) {
  auto* other = new TKSNode(&container);
  auto* item = new TRefItem(&container);
  other->Add(item);
  book->Add(item);
  EXPECT_EQ(item->Parent(), other);
  EXPECT_EQ(item->ID(), 1u);
  EXPECT_EQ(item->Name(), QStringLiteral("Book_ID1_1"));
}

// An existing component named book_id1_1 clashes with Book_ID1_1 despite the different case, so
// naming throws EComponentError. The item still stays in the book's item list with ID 1 and an
// empty name, and the counter stays at 1.
TEST_F(VesselTest, RenameFailureKeepsTheItemAttachedAndTheCounterAdvanced) {
  auto* clash = new rtl::TComponent(&container);
  clash->SetName(QStringLiteral("book_id1_1"));
  auto* item = new TRefItem(&container);
  try {
    book->Add(item);
    FAIL();
  } catch (const rtl::EComponentError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("コンポーネント名 Book_ID1_1 はすでに使われています"));
  }
  EXPECT_EQ(item->Parent(), book->Items());
  EXPECT_EQ(item->ID(), 1u);
  EXPECT_EQ(item->Name(), QString());
  EXPECT_EQ(book->PublishedID(), 1u);
}

// Negative counter values throw ERangeError and leave the counter at 0. From 2147483647 the book's
// Add issues 2147483648. A data item's Add refuses the next number, beyond the signed 32-bit
// range, and leaves the child attached with ID 0.
TEST_F(VesselTest, CountersRefuseNegativeAndOverflow) {
  EXPECT_THROW(book->SetPublishID(-1), rtl::ERangeError);
  EXPECT_THROW(book->SetPublishedGrpID(-1), rtl::ERangeError);
  EXPECT_EQ(book->PublishedID(), 0u);
  book->SetPublishID(2147483647);
  TRefItem* record = AddRecord();
  EXPECT_EQ(record->ID(), 2147483648u);
  // A data item's own Add refuses numbers beyond the signed range.
  auto* child = new TRefItem(&container);
  EXPECT_THROW(record->Add(child), rtl::ERangeError);
  EXPECT_EQ(child->Parent(), record);
  EXPECT_EQ(child->ID(), 0u);
}

// A record's Add numbers its child from the book's counter, 2 after the record's 1, and names it
// after the book. A record outside any book appends its child with no number.
TEST_F(VesselTest, DataItemAddNumbersChildrenFromTheVessel) {
  TRefItem* record = AddRecord();
  auto* child = new TRefItem(&container);
  record->Add(child);
  EXPECT_EQ(child->ID(), 2u);
  EXPECT_EQ(child->Name(), QStringLiteral("Book_ID1_2"));
  EXPECT_EQ(book->PublishedID(), 2u);
  // Outside any vessel: appended without a number.
  TRefItem loose(nullptr);
  auto* looseChild = new TRefItem(&container);
  loose.Add(looseChild);
  EXPECT_EQ(looseChild->ID(), 0u);
  EXPECT_EQ(looseChild->Parent(), &loose);
  loose.Remove(looseChild);
}

// Group items have their own counter and the name pattern Book_ID1_Group1, so PublishedID stays at
// 1. GetChildren lists records before groups.
TEST_F(VesselTest, GroupItemsNumberSeparatelyAndStreamAfterRecords) {
  TRefItem* record = AddRecord();
  auto* group = new TGrpItem(&container);
  book->AddGrp(book->GrpItems(), group);
  EXPECT_EQ(group->ID(), 1u);
  EXPECT_EQ(group->Name(), QStringLiteral("Book_ID1_Group1"));
  EXPECT_EQ(book->PublishedID(), 1u);
  std::vector<rtl::TComponent*> seen;
  book->GetChildren([&](rtl::TComponent* c) { seen.push_back(c); }, &container);
  EXPECT_EQ(seen, (std::vector<rtl::TComponent*>{record, group}));
}

// Matching compares the text as read, with trailing whitespace trimmed. "  \r\n" matches the empty
// string, and "X  \r\n" reads as "X" but is found only once a, the first match, is gone. "X " and
// the name "Party" find nothing.
TEST_F(VesselTest, FindChildByTextComparesTheReadTextExactly) {
  TRefItem* a = AddRecord();
  TRefItem* b = AddRecord();
  TRefItem* c = AddRecord();
  a->SetTextByName(QStringLiteral("party"), QStringLiteral("X"));
  b->SetTextByName(QStringLiteral("party"), QStringLiteral("  \r\n"));
  c->SetTextByName(QStringLiteral("party"), QStringLiteral("X  \r\n"));
  EXPECT_EQ(book->FindChildByText(QStringLiteral("party"), QStringLiteral("X")), a);
  EXPECT_EQ(book->FindChildByText(QStringLiteral("party"), QString()), b);
  EXPECT_EQ(book->FindChildByText(QStringLiteral("party"), QStringLiteral("X ")), nullptr);
  EXPECT_EQ(book->FindChildByText(QStringLiteral("Party"), QStringLiteral("X")), nullptr);
  delete a;
  EXPECT_EQ(book->FindChildByText(QStringLiteral("party"), QStringLiteral("X")), c);
}

// IndexByText must map each read text to the record FindChildByText returns, the first of any
// duplicates. The record holding "  " and the one without the text both read as empty, which
// leaves four keys.
TEST_F(VesselTest, IndexByTextFindsWhatFindChildByTextFinds) {
  auto* plain = new TDataItem(&container);  // a record of the base kind hides later ones
  book->Add(plain);
  const QString texts[] = {QStringLiteral("Y"), QStringLiteral("X"),  QStringLiteral("X  \r\n"),
                           QStringLiteral("Y"), QStringLiteral("  "), QStringLiteral("Z")};
  plain->SetTextByName(QStringLiteral("party"), texts[0]);
  for (const QString& text : texts) AddRecord()->SetTextByName(QStringLiteral("party"), text);
  AddRecord();  // no "party" at all: read as the empty text
  const rtl::TStringMap<TDataItem*> index = book->IndexByText(QStringLiteral("party"));
  const auto found = [&](const QString& text) -> TDataItem* {
    const auto it = index.find(text);
    return it == index.end() ? nullptr : it->second;
  };
  const QString searched[] = {QStringLiteral("X"), QStringLiteral("Y"),  QStringLiteral("Z"),
                              QString(),           QStringLiteral("X "), QStringLiteral("W")};
  for (const QString& text : searched)
    EXPECT_EQ(found(text), book->FindChildByText(QStringLiteral("party"), text))
        << text.toStdString();
  EXPECT_EQ(found(QStringLiteral("Y")), plain);
  EXPECT_EQ(index.size(), 4u);  // Y, X, the empty text, Z
}

// A category item added first is found before a later record with the same text, and the record is
// found once the category is destroyed.
TEST_F(VesselTest, FindChildByTextReturnsADataItemOfAnyKind) {
  auto* category = new TCategoryItem(&container);
  book->Add(category);
  TRefItem* record = AddRecord();
  category->SetTextByName(QStringLiteral("party"), QStringLiteral("X"));
  record->SetTextByName(QStringLiteral("party"), QStringLiteral("X"));
  EXPECT_EQ(book->FindChildByText(QStringLiteral("party"), QStringLiteral("X")), category);
  delete category;
  EXPECT_EQ(book->FindChildByText(QStringLiteral("party"), QStringLiteral("X")), record);
}

// The 1000 records plus the book make 1001 components. Deleting the book destroys its records,
// each leaving the container's list, so the container is left with nothing to free again.
TEST_F(VesselTest, DestroyingTheContainerFreesEverythingOnce) {
  for (int i = 0; i < 1000; ++i) AddRecord();
  EXPECT_EQ(container.ComponentCount(), 1001);
  delete book;  // takes its records along; they leave the container's list
  EXPECT_EQ(container.ComponentCount(), 0);
}

// The character tree built from the character book, and its collapse and expand.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>
#include <vector>

#include "AppTestSupport.h"
#include "records/Book.h"
#include "rtl/datamodule.h"

namespace {

using apptest::TAppFolder;
using apptest::TTestForm;

// A null field is not added to the record at all, which is how the cases build records without
// groups.
struct Chara {
  const char* idx1;
  const char* idx2;
  const char* idx3;
  const char* name;
};

void AddCharas(app::TForm1& form, const std::vector<Chara>& charas) {
  // The container is created on first use, because a form that has never been shown has none.
  if (!form.CharaContainer) form.CreateCharaContainer(&form);
  for (const Chara& c : charas) {
    auto* record = new records::TRefItem(form.CharaContainer);
    form.DBook->Add(record);
    const std::pair<const char*, const char*> texts[] = {
        {"CharaIdx1", c.idx1}, {"CharaIdx2", c.idx2}, {"CharaIdx3", c.idx3}, {"CharaName", c.name}};
    // Only non-null fields become documents, in the order index 1 to 3 and then name.
    for (const auto& [name, value] : texts)
      if (value) record->AddDocument(QString::fromLatin1(name), QString::fromUtf8(value));
  }
}

// The tree as text: each node, its children in parentheses.
QString Shape(const QTreeWidgetItem* node) {
  // A leaf is its text; a group is its text followed by its children in parentheses, separated by
  // spaces, e.g. "P(C1 C2)".
  QString text = node->text(0);
  if (node->childCount() == 0) return text;
  QStringList children;
  for (int i = 0; i < node->childCount(); ++i) children << Shape(node->child(i));
  return text + u'(' + children.join(u' ') + u')';
}

QString Shape(const QTreeWidget* tree) {
  QStringList top;
  // Top-level shapes are joined by spaces, so an empty tree gives "".
  for (int i = 0; i < tree->topLevelItemCount(); ++i) top << Shape(tree->topLevelItem(i));
  return top.join(u' ');
}

struct TreeCase {
  const char* label;
  std::vector<Chara> charas;
  const char* shape;
};

// In the second case only the first level changes, so a B node is added but C2 still goes under A,
// X, P; in the third, B and Y are added, but P is not.
const TreeCase kTrees[] = {
    {"groups follow the book order",
     {{"A", "X", "P", "C1"}, {"A", "X", "P", "C2"}, {"A", "X", "Q", "C3"}, {"B", "Y", "R", "C4"}},
     "A(X(P(C1 C2) Q(C3))) B(Y(R(C4)))"},
    {"a new first level does not restart the lower ones",
     {{"A", "X", "P", "C1"}, {"B", "X", "P", "C2"}},
     "A(X(P(C1 C2))) B"},
    {"a new second level alone",
     {{"A", "X", "P", "C1"}, {"B", "Y", "P", "C2"}},
     "A(X(P(C1 C2))) B(Y)"},
    {"records without groups come first as top-level leaves",
     {{nullptr, nullptr, nullptr, "N1"}, {nullptr, nullptr, nullptr, "N2"}, {"A", "X", "P", "C1"}},
     "N1 N2 A(X(P(C1)))"},
    {"comparisons are exact",
     {{"A", "x", "P", "C1"}, {"a", "X", "P", "C2"}},
     "A(x(P(C1 C2))) a(X)"},
    {"no records", {}, ""},
};

class CharaTree : public ::testing::TestWithParam<TreeCase> {};

TEST_P(CharaTree, BuildsThreeLevelsFromTheBook) {
  TAppFolder folder;
  TTestForm form(folder);
  AddCharas(*form.Form, GetParam().charas);
  form->MakeTreeViewByDfm();
  EXPECT_EQ(Shape(form->TreeView1), QString::fromUtf8(GetParam().shape));
  QTreeWidgetItemIterator it(form->TreeView1);
  // The build leaves every node collapsed.
  for (; *it; ++it) EXPECT_FALSE((*it)->isExpanded()) << (*it)->text(0).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, CharaTree, ::testing::ValuesIn(kTrees), apptest::LabelName());

// The build appends to the tree, so running it twice lists the whole hierarchy twice.
TEST(CharaTreeBuild, TwiceWithoutEmptyingListsEveryCharacterTwice) {
  TAppFolder folder;
  TTestForm form(folder);
  AddCharas(*form.Form, {{"A", "X", "P", "C1"}, {"A", "X", "P", "C2"}});
  form->MakeTreeViewByDfm();
  form->MakeTreeViewByDfm();
  EXPECT_EQ(Shape(form->TreeView1), QStringLiteral("A(X(P(C1 C2))) A(X(P(C1 C2)))"));
}

TEST(CharaTreeBuild, WithoutCharacterBookTheTreeStaysAsItWas) {
  TAppFolder folder;
  TTestForm form(folder);
  form->TreeView1->addTopLevelItem(new QTreeWidgetItem(QStringList{"kept"}));
  // With no container the build returns, leaving the node that was put there.
  form->MakeTreeViewByDfm();  // no container yet
  form->CreateCharaContainer(form.Form.get());
  delete form->DBook;  // a container without "Book_ID1"
  form->DBook = nullptr;
  form->MakeTreeViewByDfm();
  EXPECT_EQ(Shape(form->TreeView1), QStringLiteral("kept"));
}

TEST(CharaTreeBuild, FirstShowFillsTheTreeFromTheImportedBook) {
  TAppFolder folder;
  folder.Write("chara.csv", "a,b,c,Alpha\r\na,b,c,Beta\r\n");
  TTestForm form(folder);
  form->show();
  // The fallback import gives records without groups: top-level leaves.
  EXPECT_EQ(Shape(form->TreeView1), QStringLiteral("Alpha Beta"));
  form->hide();
}

TEST(CharaTreeButtons, CollapseAndExpandEveryNode) {
  TAppFolder folder;
  TTestForm form(folder);
  // Three records give eight groups: A, X, P, Y, Q, B, Z and R; the leaves C1 to C3 are skipped by
  // the count.
  AddCharas(*form.Form, {{"A", "X", "P", "C1"}, {"A", "Y", "Q", "C2"}, {"B", "Z", "R", "C3"}});
  form->MakeTreeViewByDfm();
  auto groups = [&](bool expanded) {
    int groupCount = 0;
    for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it) {
      if ((*it)->childCount() == 0) continue;
      ++groupCount;
      EXPECT_EQ((*it)->isExpanded(), expanded) << (*it)->text(0).toStdString();
    }
    return groupCount;
  };
  // Button11 expands every group and Button10 collapses them all again.
  form->Button11->click();
  EXPECT_EQ(groups(true), 8);
  form->Button10->click();
  EXPECT_EQ(groups(false), 8);
  EXPECT_TRUE(form.Dialogs->Errors.empty());
}

}  // namespace

// The window without the mouse: tree picks, the search keys, the undo of a
// delete and the Tab order; and the context menu that lists them.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <tuple>

#include "AnalysisWindowSupport.h"
#include "analysis/SyntheticScreens.h"
#include "records/Book.h"

namespace {

using app::TForm1;
using apptest::TAppFolder;
using apptest::TTestForm;

// Each test gets its own app folder and a test form built on it; the member order matters because
// form is constructed from folder.
class KeyboardWindow : public ::testing::Test {
 protected:
  TAppFolder folder;
  TTestForm form{folder};
  TForm1& F() { return *form.Form; }
  // Shortcut keys reach the window only when it is active, so tests that press window-wide keys
  // call this first.
  void ShowActive() {
    F().show();
    F().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&F()));
  }
};

TEST_F(KeyboardWindow, EnterOrSpaceOnATreeItemPicksItLikeAClick) {
  apptest::AddChara(F(), "A", QString());
  apptest::AddChara(F(), "B", QString());
  F().MakeTreeViewByDfm();
  QTreeWidgetItem* a = F().TreeView1->topLevelItem(0);
  QTreeWidgetItem* b = F().TreeView1->topLevelItem(1);
  // Each entry gives the item made current, the key and its modifiers, and the name expected in
  // the next slot; Key_Enter with KeypadModifier is the keypad's Enter.
  const std::tuple<QTreeWidgetItem*, Qt::Key, Qt::KeyboardModifiers, const char*> presses[] = {
      {a, Qt::Key_Return, Qt::NoModifier, "A"},
      {b, Qt::Key_Space, Qt::NoModifier, "B"},
      {a, Qt::Key_Enter, Qt::KeypadModifier, "A"}};
  // The three presses fill slots 1, 2 and 3 in turn, so slot 4 staying empty after the Down key
  // shows that Down moved without picking.
  int slot = 1;
  for (const auto& [item, key, modifiers, name] : presses) {
    F().TreeView1->setCurrentItem(item);
    F().TreeView1->clearSelection();  // as after an earlier pick
    QTest::keyClick(F().TreeView1, key, modifiers);
    EXPECT_EQ(F().Slot(slot++)->text(), name);
  }
  EXPECT_EQ(F().Edit1->text(), "A");  // the picked character, as a click gives
  // Other keys keep moving through the tree.
  QTest::keyClick(F().TreeView1, Qt::Key_Down);
  EXPECT_EQ(F().TreeView1->currentItem(), b);
  EXPECT_EQ(F().Slot(4)->text(), "");
}

TEST_F(KeyboardWindow, F5AndCtrlEnterRecogniseAndSearchFromAnywhere) {
  apptest::AddSyntheticBook(F(), 10);
  ShowActive();
  // The shot holds characters 1 to 5, and recognition lists them in reverse, which gives the
  // expected string below.
  const rtl::TBitmap shot = analysis::SyntheticFormationShot({1, 2, 3, 4, 5});
  const QString expected = "キャラ5,キャラ4,キャラ3,キャラ2,キャラ1";
  const std::tuple<QWidget*, Qt::Key> presses[] = {
      {F().TreeView1, Qt::Key_F5}, {F().Memo2, Qt::Key_Return}, {F().Button12, Qt::Key_Enter}};
  for (const auto& [focus, key] : presses) {
    F().PasteTekiImage(shot.Image());
    F().Label4->clear();
    focus->setFocus();
    // F5 works alone; Return and keypad Enter need Ctrl, so each focus widget is tested with its
    // own key combination.
    QTest::keyClick(focus, key, key == Qt::Key_F5 ? Qt::NoModifier : Qt::ControlModifier);
    EXPECT_EQ(F().Label4->text(), expected) << focus->objectName().toStdString();
  }
  EXPECT_EQ(F().Memo2->toPlainText(), "該当なし");  // Ctrl+Enter typed no line break
  EXPECT_TRUE(form.Dialogs->Errors.empty());
}

TEST_F(KeyboardWindow, CtrlZBringsTheDeletedBattleBackWithRemarksScreenshotAndID) {
  ShowActive();
  // The picture is saved to bytes now so that the restored record's PartyImage can be compared
  // byte for byte.
  rtl::TBitmap screenshot(6, 4, QColor(10, 200, 30));
  const QByteArray bytes = screenshot.SaveToBytes();
  QStringList names;
  for (const char* party : {"A,B,C,D,E", "F,G,H,I,J", "K,L,M,N,O"}) {
    F().Label4->setText(party);
    F().Memo2->setPlainText(QStringLiteral("勝った\n%1").arg(party));
    F().Image4->SetPicture(screenshot);
    F().Button12->click();
  }
  // Items(1) is the second of the three battles recorded above, the one the delete below removes
  // and the undo must put back at the same index.
  auto* middle = dynamic_cast<records::TRefItem*>(F().BBook->Items()->Items(1));
  const quint32 id = middle->ID();
  const QString name = middle->Name();
  const QString listBefore = F().Memo3->toPlainText();

  // The label names the middle party, so Button24 deletes that battle; the memo text is changed to
  // check that the undo restores the remarks.
  F().Label4->setText("F,G,H,I,J");
  F().Memo2->setPlainText("typed");
  F().Button24->click();
  ASSERT_EQ(F().Memo2->toPlainText(), "削除完了");
  ASSERT_EQ(F().BBook->Items()->Count(), 2);
  EXPECT_TRUE(F().UndoDelete->isEnabled());

  // In a text box Ctrl+Z stays the text box's own undo.
  F().Memo3->setFocus();
  QTest::keyClick(F().Memo3, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(F().BBook->Items()->Count(), 2);

  // The label is changed so that the undo is seen to restore it to the deleted battle's party.
  F().Label4->setText("X");
  F().Button13->setFocus();
  // A button has no undo of its own, so Ctrl+Z here reaches the window's UndoDelete action.
  QTest::keyClick(F().Button13, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(F().BBook->Items()->Count(), 3);
  auto* back = dynamic_cast<records::TRefItem*>(F().BBook->Items()->Items(1));
  EXPECT_EQ(back->ID(), id);
  EXPECT_EQ(back->Name(), name);
  EXPECT_EQ(back->GetStringByName("party"), "F,G,H,I,J");
  EXPECT_EQ(back->GetStringByName("Bikou"), "勝った\r\nF,G,H,I,J");
  rtl::TMemoryStream stream;
  back->GetRichTextByName("PartyImage", stream);
  EXPECT_EQ(stream.Bytes(), bytes);
  EXPECT_EQ(F().Memo3->toPlainText(), listBefore);
  EXPECT_EQ(F().Label4->text(), "F,G,H,I,J");
  EXPECT_EQ(F().Memo2->toPlainText(), "勝った\nF,G,H,I,J");
  EXPECT_EQ(F().Image4->Picture().Image(), screenshot.Image());
  // Only the last delete comes back, once.
  EXPECT_FALSE(F().UndoDelete->isEnabled());
  // With UndoDelete disabled, a second Ctrl+Z leaves the count at 3.
  QTest::keyClick(F().Button13, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(F().BBook->Items()->Count(), 3);
  EXPECT_TRUE(form.Dialogs->Errors.empty());
}

TEST_F(KeyboardWindow, TheContextMenuListsTheKeyedActions) {
  const QList<QAction*> actions = F().Content()->actions();
  // ActionsContextMenu builds the right-click menu from the widget's actions() list, which is why
  // the list is checked for each keyed action.
  EXPECT_EQ(F().Content()->contextMenuPolicy(), Qt::ActionsContextMenu);
  for (QAction* action : {F().SearchKeys, F().UndoDelete, F().CutAgain, F().PasteUncut})
    EXPECT_TRUE(actions.contains(action)) << action->objectName().toStdString();
  EXPECT_TRUE(F().SearchKeys->shortcuts().contains(QKeySequence(Qt::Key_F5)));
  EXPECT_EQ(F().UndoDelete->shortcut(), QKeySequence(QKeySequence::Undo));
}

// The Tab order goes down the left column, then the middle column, the right
// area and the bottom, each from top to bottom and left to right.
class TabOrder : public ::testing::TestWithParam<bool> {};

TEST_P(TabOrder, FollowsTheLayout) {
  TAppFolder folder;
  // True starts the form with the kanri_mode argument, false with an empty one.
  TTestForm form(folder, GetParam() ? QStringLiteral("kanri_mode") : QString());
  form->show();
  auto place = [&](QWidget* w) {
    const QRect r = w->geometry();
    // Widgets left of x 236 are region 0, whatever their height; otherwise y 430 or more is the
    // bottom (3), then x below 464 is the middle (1) and the rest is the right area (2). The tuple
    // compares region, then y, then x, so x 300, y 450 falls in region 3.
    const int region = r.x() < 236 ? 0 : r.y() >= 430 ? 3 : r.x() < 464 ? 1 : 2;
    return std::make_tuple(region, r.y(), r.x());
  };
  std::vector<QWidget*> stops;
  // The walk starts at Button10 and ends when the focus chain wraps back to it; only visible
  // direct children of Content that take Tab focus count as stops.
  QWidget* w = form->Button10;
  do {
    if (w->parentWidget() == form->Content() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus))
      stops.push_back(w);
    w = w->nextInFocusChain();
  } while (w != form->Button10);
  // A short list would let the order check pass without testing much, so at least 31 stops are
  // required.
  ASSERT_GT(stops.size(), 30u);
  for (size_t i = 1; i < stops.size(); ++i)
    EXPECT_LE(place(stops[i - 1]), place(stops[i]))
        << stops[i - 1]->objectName().toStdString() << " before "
        << stops[i]->objectName().toStdString();
  // Button26 must come directly after Button25 among the stops.
  const auto search = std::find(stops.begin(), stops.end(), form->Button26);
  ASSERT_NE(search, stops.end());
  EXPECT_EQ(*(search - 1), form->Button25);
}

// Bool() runs the Tab order check once in each mode.
INSTANTIATE_TEST_SUITE_P(OrdinaryAndManagement, TabOrder, ::testing::Bool());

}  // namespace

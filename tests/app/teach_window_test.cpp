// Teaching the icon of a slot through the teach dialog, in ordinary mode: the
// chosen or new character gets the icon's parameters, the recognition names it,
// and the close writes it to the character database.
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "AnalysisWindowSupport.h"
#include "DatabaseTestSupport.h"
#include "analysis/IconFeatures.h"

namespace {

using apptest::TAppFolder;
using apptest::TTestForm;

// Looks up a dialog child by its object name; a missing one fails the test with that name and
// returns null.
template <class Widget>
Widget* Find(app::TTeachDialog& dialog, const char* name) {
  auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

class TeachWindow : public ::testing::Test {
 protected:
  // Declared before form, which is built on it, so the folder is constructed first.
  TAppFolder folder;
  TTestForm form{folder};
  app::TForm1& F() { return *form.Form; }
  // Icons 3, 4, 33, 5 and 6. With only characters 0 to 19 in the book, 33 has no match.
  const rtl::TBitmap shot = analysis::SyntheticFormationShot({3, 4, 33, 5, 6});

  void SetUp() override {
    F().show();
    apptest::AddSyntheticBook(F(), 20);  // characters 0 to 19 are known
    F().PasteTekiImage(shot.Image());
    // The recognise button fills the slots. The captions run in reverse of the icon list, so slot
    // 3 holds the unknown 33.
    F().Button26->click();
    ASSERT_EQ(F().SlotCaptions(),
              (battles::Slots{"キャラ6", "キャラ5", "未登録", "キャラ4", "キャラ3"}));
  }
  QString StoredPara(const QString& name) {
    return F().DBook->FindChildByText("CharaName", name)->GetStringByName("GazouPara");
  }
  // The close's character database: every name and every parameter text.
  QStringList FileTexts(const char* text) {
    // Reads the Chara.dfm written at the close, unlike StoredPara, which reads the book in memory.
    return apptest::FileTexts(folder.File("Chara.dfm"), "Book_ID1", QString::fromLatin1(text));
  }
};

TEST_F(TeachWindow, AChosenCharacterNamesTheSlotAndReachesTheFileAtTheClose) {
  // Adds a 21st character, so the unfiltered list below counts 21.
  apptest::AddChara(F(), "キャラ33", QString());
  QString listed;
  form.Dialogs->TeachDriver = [&](app::TTeachDialog& dialog) {
    auto* list = Find<QListWidget>(dialog, "TeachList");
    EXPECT_EQ(list->count(), 21);
    QTest::keyClicks(Find<QLineEdit>(dialog, "TeachFilter"), "33");
    ASSERT_EQ(list->count(), 1);
    listed = list->item(0)->text();
    QTest::mouseClick(Find<QPushButton>(dialog, "TeachOk"), Qt::LeftButton);
  };
  // Double-clicking slot 3's panel opens the dialog, which is recorded as one request.
  QTest::mouseDClick(F().Panel3, Qt::LeftButton);

  ASSERT_EQ(form.Dialogs->TeachRequests.size(), 1u);
  const app::TTeachRequest& request = form.Dialogs->TeachRequests[0];
  EXPECT_EQ(request.Slot, 3);
  EXPECT_EQ(request.Caption, "未登録");
  // SlotIcons counts from 0, so slot 3's icon is at index 2.
  EXPECT_EQ(request.Icon, F().SlotIcons[2].Image());
  EXPECT_EQ(request.Icon.size(), QSize(53, 53));
  EXPECT_TRUE(listed.startsWith("キャラ33")) << listed.toStdString();
  EXPECT_TRUE(listed.contains("未登録"));
  // The capture rule's text of the slot's square, taken at once by the recognition.
  EXPECT_EQ(StoredPara("キャラ33"),
            analysis::FormatGazouPara(analysis::GetIconFeatures(rtl::TBitmap(request.Icon))));
  EXPECT_EQ(F().SlotCaptions(),
            (battles::Slots{"キャラ6", "キャラ5", "キャラ33", "キャラ4", "キャラ3"}));
  EXPECT_EQ(F().Label4->text(), "キャラ6,キャラ5,キャラ33,キャラ4,キャラ3");
  // No question is asked here, unlike the replacement test, where キャラ5 already had parameters.
  EXPECT_TRUE(form.Dialogs->Confirmations.empty());
  const QString para = StoredPara("キャラ33");

  // The parameters are taken before the close so the file can be compared with what the book held.
  ASSERT_TRUE(F().close());
  EXPECT_TRUE(form.Dialogs->Errors.empty());
  EXPECT_EQ(FileTexts("CharaName").last(), "キャラ33");
  EXPECT_EQ(FileTexts("GazouPara").last(), para);
}

TEST_F(TeachWindow, ReplacingTaughtParametersIsAskedFirst) {
  const QString before = StoredPara("キャラ5");
  form.Dialogs->TeachDriver = [](app::TTeachDialog& dialog) {
    Find<QLineEdit>(dialog, "TeachFilter")->insert("キャラ5");
    auto* list = Find<QListWidget>(dialog, "TeachList");
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(list->item(0)->text().contains("登録済み"));
    // Enter in the filter confirms the one character left.
    QTest::keyClick(Find<QLineEdit>(dialog, "TeachFilter"), Qt::Key_Return);
  };
  // Declined: nothing changes.
  F().TeachSlotActions[0]->trigger();
  // ConfirmAnswer is not set yet, so the question is declined.
  ASSERT_EQ(form.Dialogs->Confirmations.size(), 1u);
  EXPECT_TRUE(form.Dialogs->Confirmations[0].contains("キャラ5"));
  EXPECT_EQ(StoredPara("キャラ5"), before);
  EXPECT_EQ(F().Panel1->text(), "キャラ6");
  // Agreed: キャラ5 now has the icon of slot 1 and, earlier in the book, wins the tie.
  form.Dialogs->ConfirmAnswer = true;
  F().TeachSlotActions[0]->trigger();
  // SlotParams[0] holds slot 1's parameters, the ones just taught.
  EXPECT_EQ(StoredPara("キャラ5"), F().SlotParams[0]);
  EXPECT_NE(StoredPara("キャラ5"), before);
  EXPECT_EQ(F().Panel1->text(), "キャラ5");
  EXPECT_TRUE(form.Dialogs->Errors.empty());
}

TEST_F(TeachWindow, ANewCharacterJoinsTheBookAndTheTree) {
  form.Dialogs->TeachDriver = [](app::TTeachDialog& dialog) {
    auto* ok = Find<QPushButton>(dialog, "TeachOk");
    Find<QLineEdit>(dialog, "TeachFilter")->insert("キャラ3");
    Find<QGroupBox>(dialog, "TeachNew")->setChecked(true);
    auto* name = Find<QLineEdit>(dialog, "TeachNewName");
    // The filter's text is offered as the name; taken already, it is refused.
    EXPECT_EQ(name->text(), "キャラ3");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(Find<QLabel>(dialog, "TeachNewRefusal")->text().isEmpty());
    name->clear();
    name->insert("ヨル");
    Find<QLineEdit>(dialog, "TeachNewGroup1")->insert("闇");
    Find<QLineEdit>(dialog, "TeachNewGroup2")->insert("魔法");
    Find<QLineEdit>(dialog, "TeachNewGroup3")->insert("後衛");
    EXPECT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
  };
  // TeachSlotActions[2] belongs to slot 3, the unknown icon.
  F().TeachSlotActions[2]->trigger();
  EXPECT_EQ(F().Panel3->text(), "ヨル");
  const QList<QTreeWidgetItem*> leaves =
      F().TreeView1->findItems("ヨル", Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(leaves.size(), 1);
  ASSERT_NE(leaves[0]->parent(), nullptr);
  EXPECT_EQ(leaves[0]->parent()->text(0), "後衛");
  // The name sits under group 3, which sits under group 2, which sits under group 1, so three
  // parents up is 闇.
  EXPECT_EQ(leaves[0]->parent()->parent()->parent()->text(0), "闇");
  // Without MatchRecursive only top-level items are searched, so キャラ0 must still be found there
  // exactly once.
  EXPECT_EQ(F().TreeView1->findItems("キャラ0", Qt::MatchExactly).size(), 1);
  const QString para = StoredPara("ヨル");

  ASSERT_TRUE(F().close());
  EXPECT_TRUE(form.Dialogs->Errors.empty());
  EXPECT_EQ(FileTexts("CharaName").last(), "ヨル");
  // The second group is stored under CharaIdx2.
  EXPECT_EQ(FileTexts("CharaIdx2").last(), "魔法");
  EXPECT_EQ(FileTexts("GazouPara").last(), para);
}

TEST_F(TeachWindow, CancelChangesNothing) {
  const QStringList before = apptest::BookTexts(F().DBook, "GazouPara");
  F().TeachSlotActions[2]->trigger();  // no driver: the dialog is closed unanswered
  // The dialog was still opened once, even though nothing was taught.
  EXPECT_EQ(form.Dialogs->TeachRequests.size(), 1u);
  EXPECT_EQ(apptest::BookTexts(F().DBook, "GazouPara"), before);
  EXPECT_EQ(F().Panel3->text(), "未登録");
}

// The first character of an empty book, taught from a slot, ends the offer of
// the ways in that covered the tree, as any other way in does.
TEST(TeachWindowEntry, TheFirstCharacterTaughtIntoAnEmptyBookShowsTheTree) {
  TAppFolder folder;
  TTestForm form(folder);
  form->show();
  // With the book empty, the start panel is shown until a character exists.
  ASSERT_TRUE(form->StartPanel->isVisible());
  form->PasteTekiImage(analysis::SyntheticFormationShot({3, 4, 33, 5, 6}).Image());
  form->Button26->click();
  form.Dialogs->TeachDriver = [](app::TTeachDialog& dialog) {
    Find<QGroupBox>(dialog, "TeachNew")->setChecked(true);
    Find<QLineEdit>(dialog, "TeachNewName")->insert("ヨル");
    Find<QLineEdit>(dialog, "TeachNewGroup1")->insert("闇");
    QTest::mouseClick(Find<QPushButton>(dialog, "TeachOk"), Qt::LeftButton);
  };
  form->TeachSlotActions[2]->trigger();
  // The new character is the only one in the book.
  ASSERT_EQ(apptest::BookTexts(form->DBook, "CharaName"), QStringList{"ヨル"});
  EXPECT_EQ(form->TreeView1->findItems("ヨル", Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
  EXPECT_FALSE(form->StartPanel->isVisible());
  EXPECT_TRUE(form.Dialogs->Errors.empty());
}

TEST(TeachWindowEntry, EverySlotHasTheMenuEntryAndASlotWithoutIconSaysWhatToDo) {
  TAppFolder folder;
  TTestForm form(folder);
  form->show();
  for (int k = 1; k <= 5; ++k) {
    // Actions count from 0, slots from 1.
    QAction* action = form->TeachSlotActions[k - 1];
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "このアイコンを登録…");
    EXPECT_EQ(action->objectName(), QStringLiteral("TeachSlot%1").arg(k));
    EXPECT_TRUE(form->Slot(k)->actions().contains(action));
    // ActionsContextMenu makes the slot's right-click menu show its actions, this entry among
    // them.
    EXPECT_EQ(form->Slot(k)->contextMenuPolicy(), Qt::ActionsContextMenu);
  }
  // No screenshot was pasted, so slot 2 has no icon and a message comes instead of the dialog.
  QTest::mouseDClick(form->Panel2, Qt::LeftButton);
  ASSERT_EQ(form.Dialogs->Messages.size(), 1u);
  EXPECT_TRUE(form.Dialogs->Messages[0].contains("画像を貼り付けて"));
  EXPECT_TRUE(form.Dialogs->TeachRequests.empty());
}

}  // namespace

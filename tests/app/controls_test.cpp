// The window and its controls after start-up, in ordinary and management mode.
#include "app/window/Controls.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

#include "AppTestSupport.h"
#include "rtl/datamodule.h"
#include "rtl/strings.h"

namespace {

using apptest::TAppFolder;
using apptest::TTestForm;

// The widget class each row must have, checked by HasKind. Label and Panel are both QLabel and
// differ only in frame shape.
enum class Kind { Button, Label, Panel, Memo, Edit, Tree, TrackBar, Image };
// Visibility right after start-up. Shown is visible in both modes, Management only when started in
// management mode, and Never is hidden in both (see the check in the test below).
enum class Start { Shown, Management, Never };

// One expected control: its object name, kind, text after start-up, start-up visibility, and an
// accessor for the matching TForm1 member. The accessor lets the test confirm that the lookup by
// name finds the very object the member points to.
struct ControlRow {
  const char* name;
  Kind kind;
  const char* content;  // text after start-up; null: not fixed
  Start start;
  // A plain function pointer. The captureless lambdas built by ROW convert to it implicitly.
  QWidget* (*member)(const app::TForm1&);
};

// #n turns the member name into the row's name string, and the lambda reads f.n. The name and the
// member therefore cannot drift apart: a misspelt name fails to compile. The lambda captures
// nothing, so it fits the function pointer in ControlRow.
#define ROW(n, kind, content, start)                                               \
  {                                                                                \
#n, kind, content, start, [](const app::TForm1& f) -> QWidget* { return f.n; } \
  }

// Captions are compared verbatim, including the embedded \r\n of two-line buttons. An empty string
// demands empty text, while null skips the text check for trees, sliders, images and controls
// whose text is not fixed. Both the parametrised test and VisibleOn's visible count walk every row
// of this table.
const ControlRow kControls[] = {
    ROW(TreeView1, Kind::Tree, nullptr, Start::Shown),
    ROW(Button10, Kind::Button, "折りたたみ", Start::Shown),
    ROW(Button11, Kind::Button, "展開", Start::Shown),
    ROW(Label5, Kind::Label, "編成内容", Start::Shown),
    ROW(Panel1, Kind::Panel, "", Start::Shown),
    ROW(Panel2, Kind::Panel, "", Start::Shown),
    ROW(Panel3, Kind::Panel, "", Start::Shown),
    ROW(Panel4, Kind::Panel, "", Start::Shown),
    ROW(Panel5, Kind::Panel, "", Start::Shown),
    ROW(Button3, Kind::Button, "Clear", Start::Shown),
    ROW(Button4, Kind::Button, "Clear", Start::Shown),
    ROW(Button5, Kind::Button, "Clear", Start::Shown),
    ROW(Button6, Kind::Button, "Clear", Start::Shown),
    ROW(Button7, Kind::Button, "Clear", Start::Shown),
    ROW(Button8, Kind::Button, "相手編成\r\nにコピー", Start::Shown),
    ROW(Button9, Kind::Button, "備考欄\r\nにコピー", Start::Shown),
    ROW(Button2, Kind::Button, "All Clear", Start::Shown),
    ROW(Button14, Kind::Button, "メモの選択部分を編成内容に貼付", Start::Shown),
    ROW(Button15, Kind::Button, "1に貼付", Start::Shown),
    ROW(Button16, Kind::Button, "2に貼付", Start::Shown),
    ROW(Button17, Kind::Button, "3に貼付", Start::Shown),
    ROW(Button18, Kind::Button, "4に貼付", Start::Shown),
    ROW(Button19, Kind::Button, "5に貼付", Start::Shown),
    ROW(Image1, Kind::Image, nullptr, Start::Shown),
    ROW(Button25, Kind::Button, "相手編成\r\n画像貼付", Start::Shown),
    ROW(Button26, Kind::Button, "攻め編成\r\n検　　索", Start::Shown),
    ROW(Image4, Kind::Image, nullptr, Start::Shown),
    ROW(Button28, Kind::Button, "攻め編成\r\n画像貼付", Start::Shown),
    ROW(Button29, Kind::Button, "攻め編成\r\n画像消去", Start::Shown),
    ROW(Button35, Kind::Button, "サイズ調整", Start::Shown),
    ROW(TrackBar2, Kind::TrackBar, nullptr, Start::Shown),
    ROW(Label6, Kind::Label, "100", Start::Shown),
    ROW(Label1, Kind::Label, "相手編成", Start::Shown),
    ROW(Panel6, Kind::Panel, "", Start::Shown),
    ROW(Label4, Kind::Label, "", Start::Shown),
    ROW(Button13, Kind::Button, "攻め検索", Start::Shown),
    ROW(Label2, Kind::Label, "備考", Start::Shown),
    ROW(Memo2, Kind::Memo, "", Start::Shown),
    ROW(Button12, Kind::Button, "DBに追加または更新", Start::Shown),
    ROW(Button24, Kind::Button, "DBから削除", Start::Shown),
    ROW(ButtonDBOpen, Kind::Button, "別DBファイルから追加", Start::Shown),
    ROW(Memo3, Kind::Memo, "メモ", Start::Shown),
    ROW(Label8, Kind::Label, "アプリHP", Start::Shown),
    ROW(Edit4, Kind::Edit, nullptr, Start::Shown),
    ROW(Label3, Kind::Label, "100", Start::Never),
    ROW(TrackBar1, Kind::TrackBar, nullptr, Start::Never),
    ROW(Button34, Kind::Button, "サイズ調整", Start::Never),
    ROW(Memo1, Kind::Memo, nullptr, Start::Management),
    ROW(Image2, Kind::Image, nullptr, Start::Management),
    ROW(Image3, Kind::Image, nullptr, Start::Management),
    ROW(Image5, Kind::Image, nullptr, Start::Management),
    ROW(Label7, Kind::Label, "Correl", Start::Management),
    ROW(Edit1, Kind::Edit, "Edit1(設計)", Start::Management),
    ROW(Edit2, Kind::Edit, "Edit2(設計)", Start::Management),
    ROW(Edit3, Kind::Edit, "Edit3（設計）", Start::Management),
    ROW(Button21, Kind::Button, "C_DB作成(設計)", Start::Management),
    ROW(Button22, Kind::Button, "パラメーター保存(設計)", Start::Management),
    ROW(Button23, Kind::Button, "貼り付けて比較(設計)", Start::Management),
    ROW(Button1, Kind::Button, "chara.dfmの作成(設計)", Start::Management),
    ROW(Button30, Kind::Button, "chara.csvの読み込み(設計)", Start::Management),
    ROW(Button31, Kind::Button, "chara.dfmの読み込み(設計)", Start::Management),
    ROW(Button27, Kind::Button, "B_DB作成(設計)", Start::Management),
    ROW(Button32, Kind::Button, "party.dfmの作成(設計)", Start::Management),
    ROW(Button33, Kind::Button, "Button33", Start::Management),
    ROW(Button20, Kind::Button, "Webで検索", Start::Management),
};

#undef ROW

// qobject_cast yields null for a widget of another class, and the pointer converts to bool. A
// QLabel whose frame is neither NoFrame nor Panel matches neither Label nor Panel. Image is
// checked with dynamic_cast against app::TImageControl.
bool HasKind(QWidget* w, Kind kind) {
  switch (kind) {
    case Kind::Button:
      return qobject_cast<QPushButton*>(w);
    case Kind::Label:
      return qobject_cast<QLabel*>(w) && qobject_cast<QLabel*>(w)->frameShape() == QFrame::NoFrame;
    case Kind::Panel:
      return qobject_cast<QLabel*>(w) && qobject_cast<QLabel*>(w)->frameShape() == QFrame::Panel;
    case Kind::Memo:
      return qobject_cast<QPlainTextEdit*>(w);
    case Kind::Edit:
      return qobject_cast<QLineEdit*>(w);
    case Kind::Tree:
      return qobject_cast<QTreeWidget*>(w);
    case Kind::TrackBar:
      return qobject_cast<QSlider*>(w);
    case Kind::Image:
      return dynamic_cast<app::TImageControl*>(w);
  }
  // The switch covers every enumerator, so this is reached only for a value outside the enum.
  return false;
}

// Takes the text of the first class that matches; panels are QLabels, so their text comes from the
// label branch. Trees, sliders and images fall through to an empty QString, which is why their
// rows carry null content.
QString ContentOf(QWidget* w) {
  if (auto* b = qobject_cast<QPushButton*>(w)) return b->text();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  return QString();
}

// The parameter is true for management mode.
class ControlsInMode : public ::testing::TestWithParam<bool> {
 protected:
  TAppFolder folder;
  // Members are built in declaration order, so folder already exists when form is made from it. A
  // true parameter passes kanri_mode, which turns management mode on (as the ManagementSwitch
  // tests show); false passes an empty string.
  TTestForm form{folder, GetParam() ? QStringLiteral("kanri_mode") : QString()};
};

TEST_P(ControlsInMode, EveryControlHasItsNameKindContentAndVisibility) {
  const bool management = GetParam();
  EXPECT_EQ(form->ManagementMode(), management);
  for (const ControlRow& row : kControls) {
    SCOPED_TRACE(row.name);
    // ASSERT_NE returns from the whole test body. Once a control is missing, the remaining rows
    // and the final error check are not checked.
    QWidget* control = form->FindControl(QString::fromLatin1(row.name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control, row.member(*form.Form));
    EXPECT_EQ(control->objectName(), QString::fromLatin1(row.name));
    EXPECT_TRUE(HasKind(control, row.kind));
    if (row.content) {
      EXPECT_EQ(ContentOf(control), QString::fromUtf8(row.content));
    }
    // Example: a Management row counts as shown only when management is true. A Never row is
    // hidden in both modes.
    const bool shown = row.start == Start::Shown || (management && row.start == Start::Management);
    // isVisibleTo asks whether the control would be visible once the form is; the form is never
    // shown here, so isVisible would be false for every control.
    EXPECT_EQ(control->isVisibleTo(form.Form.get()), shown);
    // Each control's rectangle, in its parent's coordinates, must fit within the 947 by 795 window
    // size checked in the next test. On failure the top-left corner is printed.
    EXPECT_TRUE(QRect(0, 0, 947, 795).contains(control->geometry()))
        << control->geometry().x() << "," << control->geometry().y();
  }
  // Start-up must report nothing through the fake dialogs in either mode.
  EXPECT_TRUE(form.Dialogs->Errors.empty());
}

// ::testing::Bool() runs the suite twice, with false and then true.
INSTANTIATE_TEST_SUITE_P(OrdinaryAndManagement, ControlsInMode, ::testing::Bool());

TEST(Window, GivenGeometryCaptionClientSizeAndFont) {
  TAppFolder folder;
  TTestForm form(folder);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Velda Project1"));
  EXPECT_EQ(form->size(), QSize(947, 795));
  // Rectangles given as x, y, width, height.
  const std::pair<QWidget*, QRect> given[] = {
      {form->TreeView1, {7, 39, 225, 442}}, {form->Panel1, {238, 90, 178, 41}},
      {form->Panel2, {238, 137, 178, 41}},  {form->Panel3, {238, 184, 178, 41}},
      {form->Panel4, {238, 232, 178, 41}},  {form->Panel5, {238, 278, 178, 41}},
      {form->Image1, {467, 11, 439, 98}},   {form->Image4, {467, 162, 439, 87}},
      {form->Memo3, {290, 436, 650, 189}}};
  for (const auto& [control, bounds] : given)
    EXPECT_EQ(control->geometry(), bounds) << control->objectName().toStdString();
  // The five slot paste buttons and the memo paste button lie in the band from y 495 to 567.
  // QRect::bottom() is y + height - 1.
  for (QWidget* b : {form->Button15, form->Button16, form->Button17, form->Button18, form->Button19,
                     form->Button14}) {
    EXPECT_GE(b->y(), 495);
    EXPECT_LE(b->geometry().bottom(), 567);
  }
  EXPECT_EQ(form->Label4->parentWidget(), form->Panel6);
  EXPECT_EQ(form->TreeView1->indentation(), 19);
  // Both track bars run from 0 to 200 and start at 100, matching the "100" captions of Label3 and
  // Label6.
  for (QSlider* t : {form->TrackBar1, form->TrackBar2}) {
    EXPECT_EQ(t->minimum(), 0);
    EXPECT_EQ(t->maximum(), 200);
    EXPECT_EQ(t->value(), 100);
  }
  EXPECT_EQ(form->font().pixelSize(), 12);
  // QFontInfo reports the family the system actually matched. Either family is accepted, depending
  // on which fonts the platform has.
  const QString family = QFontInfo(form->font()).family();
  EXPECT_TRUE(family == QStringLiteral("Segoe UI") || family == QStringLiteral("Noto Sans CJK JP"))
      << family.toStdString();
}

// Creating the form sets the global app::Form1 and adds it to rtl::TopLevelComponents. Destroying
// it must undo both.
TEST(Window, IsTheComponentForm1OfTheApplication) {
  TAppFolder folder;
  TTestForm form(folder);
  EXPECT_EQ(form->Name(), QStringLiteral("Form1"));
  EXPECT_EQ(form->ClassName(), QStringLiteral("TForm1"));
  EXPECT_EQ(app::Form1, form.Form.get());
  const auto& all = rtl::TopLevelComponents::All();
  EXPECT_NE(std::find(all.begin(), all.end(), form.Form.get()), all.end());
  // The address is kept as const void* so it can be searched for after deletion without being
  // dereferenced.
  const void* gone = form.Form.get();
  form.Form.reset();
  EXPECT_EQ(app::Form1, nullptr);
  EXPECT_EQ(std::find(all.begin(), all.end(), gone), all.end());
}

TEST(Window, NonVisualComponents) {
  TAppFolder folder;
  TTestForm form(folder);
  // The expected names are compared in order, and each action's text must equal its object name.
  const QList<QAction*> actions = form->ActionList1->findChildren<QAction*>();
  QStringList names;
  for (QAction* a : actions) {
    names << a->objectName();
    EXPECT_EQ(a->text(), a->objectName());
  }
  EXPECT_EQ(names, (QStringList{"DmfOpenDialog", "SearchParty", "Loading", "FormCreating",
                                "FormShowing", "UpDateDB"}));
  EXPECT_EQ(form->OpenDialog1.FilterName, QStringLiteral("VeldaDB"));
  EXPECT_EQ(form->OpenDialog1.FilterMask, QStringLiteral("party.dfm"));
}

TEST(Window, ManagementListIsTheFirstContentOfMemo1) {
  TAppFolder folder;
  TTestForm form(folder);
  // The list holds Memo1 itself and names Button30 twice.
  EXPECT_EQ(form->Memo1->toPlainText().split(u'\n'),
            (QStringList{"Memo1", "Button21", "Button30", "Edit3", "Button22", "Edit1", "Edit2",
                         "Button23", "Button30", "Button31", "Button1", "Button32", "Button27",
                         "Button33", "Image5", "Image2", "Image3", "Button20", "Label7"}));
}

// KaigyouButton joins the two parts with CRLF. The designed two-line caption of Button26 splits
// the same way into exactly two parts.
TEST(Window, TwoLineCaptionHoldsBothPartsAroundCrLf) {
  TAppFolder folder;
  TTestForm form(folder);
  form->KaigyouButton(form->Button10, QStringLiteral("上"), QStringLiteral("下"));
  EXPECT_EQ(form->Button10->text(), QStringLiteral("上\r\n下"));
  EXPECT_EQ(form->Button26->text().split(QStringLiteral("\r\n")),
            (QStringList{QStringLiteral("攻め編成"), QStringLiteral("検　　索")}));
}

TEST(Window, GlobalsAfterCreation) {
  struct Case {
    QString exeName;
    QString iniBase;
  };
  // The settings name is the executable name with only its last suffix removed. For example,
  // "Velda.Project1.bin" gives "Velda.Project1", and a name without a suffix stays as it is.
  const Case cases[] = {{"VeldaProject1", "VeldaProject1"},
                        {"VeldaProject1.exe", "VeldaProject1"},
                        {"Velda.Project1.bin", "Velda.Project1"}};
  for (const Case& c : cases) {
    TAppFolder folder;
    const QString exe = folder.File(c.exeName);
    // The program path and the whole command line are both just the executable.
    TTestForm form(exe, exe);
    // AppPath is the executable's folder with a trailing '/', whatever the platform separator in
    // DirMark.
    EXPECT_EQ(form->AppPath, folder.Path() + u'/');
#ifdef Q_OS_WIN
    EXPECT_EQ(form->DirMark, QStringLiteral("\\"));
#else
    EXPECT_EQ(form->DirMark, QStringLiteral("/"));
#endif
    EXPECT_EQ(form->MyCharaDfm, QStringLiteral("Chara.dfm"));
    EXPECT_EQ(form->MyPartyDfm, QStringLiteral("Party.dfm"));
    EXPECT_EQ(form->FIniFileName, folder.File(c.iniBase));
    // Until the window is shown, the battle lists are empty and no container or picked character
    // exists.
    EXPECT_TRUE(form->BattleIndex.DTekiList.isEmpty());
    EXPECT_TRUE(form->BattleIndex.DMikataList.isEmpty());
    EXPECT_EQ(form->CharaContainer, nullptr);
    EXPECT_EQ(form->DChara, nullptr);
  }
}

// Management mode depends on whether the exact word kanri_mode appears anywhere in the command
// line. Because the command line starts with the program path, a folder name counts as well. The
// match is case-sensitive, and a space in place of the underscore fails.
TEST(ManagementSwitch, WordAnywhereInTheCommandLineCaseSensitive) {
  struct Case {
    const char* folder;
    const char* arguments;
    bool on;
  };
  const Case cases[] = {{"/opt/kanri_mode_tools", "", true},
                        {"/opt/velda", "kanri_mode", true},
                        {"/opt/velda", "--x=akanri_modez", true},
                        {"/opt/velda", "KANRI_MODE", false},
                        {"/opt/KANRI_MODE", "Kanri_Mode", false},
                        {"/opt/velda", "kanri mode", false},
                        {"/opt/velda", "", false}};
  for (const Case& c : cases) {
    const QString exe = QString::fromLatin1(c.folder) + QStringLiteral("/VeldaProject1");
    const QString arguments = QString::fromLatin1(c.arguments);
    // The command line is the program path alone, or the path, one space and the arguments.
    TTestForm form(exe, arguments.isEmpty() ? exe : exe + u' ' + arguments);
    SCOPED_TRACE(c.folder + std::string(" ") + c.arguments);
    EXPECT_EQ(form->ManagementMode(), c.on);
    EXPECT_EQ(form->Memo1->isVisibleTo(form.Form.get()), c.on);
    EXPECT_EQ(form->Label7->isVisibleTo(form.Form.get()), c.on);
    // TrackBar1 is a Never row, hidden whatever the mode.
    EXPECT_FALSE(form->TrackBar1->isVisibleTo(form.Form.get()));
  }
}

TEST(ManagementSwitch, TheProgramPathIsTakenAsTyped) {
  // Started through a link in a "kanri_mode" folder that leads elsewhere.
  const QString exe = QStringLiteral("/opt/velda/VeldaProject1");
  // The command line is the given arguments joined with spaces, as typed, while ExePath comes from
  // the second parameter. A link path containing kanri_mode therefore switches the mode on, even
  // though the program lives in a plain folder.
  const app::TFormEnvironment viaLink = app::TFormEnvironment::FromArguments(
      {QStringLiteral("/home/u/kanri_mode/velda"), QStringLiteral("-x")}, exe);
  EXPECT_EQ(viaLink.CommandLine, "/home/u/kanri_mode/velda -x");
  EXPECT_EQ(viaLink.ExePath, exe);
  TTestForm form(viaLink.ExePath, viaLink.CommandLine);
  EXPECT_TRUE(form->ManagementMode());
  // With no arguments, the command line falls back to the program path.
  EXPECT_EQ(app::TFormEnvironment::FromArguments({}, exe).CommandLine, exe);
}

TEST(VisibleOn, FindsControlsByNameIgnoringCaseAndSkipsUnknownNames) {
  TAppFolder folder;
  TTestForm form(folder);
  rtl::TStringList list;
  // The list holds lower-case and upper-case names, an unknown name, an empty line and a repeated
  // Memo1.
  list.SetText(QStringLiteral("memo1\r\nNoSuchControl\r\nLABEL7\r\n\r\nimage2\r\nMemo1\r\n"));
  form->VisibleOn(&list);
  for (QWidget* shown : {static_cast<QWidget*>(form->Memo1), static_cast<QWidget*>(form->Label7),
                         static_cast<QWidget*>(form->Image2)})
    EXPECT_TRUE(shown->isVisibleTo(form.Form.get())) << shown->objectName().toStdString();
  // Only the listed controls become visible; Image3 and Button21 stay hidden, and unknown names
  // raise no error.
  EXPECT_FALSE(form->Image3->isVisibleTo(form.Form.get()));
  EXPECT_FALSE(form->Button21->isVisibleTo(form.Form.get()));
  EXPECT_TRUE(form.Dialogs->Errors.empty());
}

TEST(VisibleOn, NoListChangesNothing) {
  TAppFolder folder;
  TTestForm form(folder);
  // Counts the visible controls among all rows of kControls, so any change made by a null list
  // would show up.
  auto visibleCount = [&] {
    int n = 0;
    for (const ControlRow& row : kControls)
      n += row.member(*form.Form)->isVisibleTo(form.Form.get()) ? 1 : 0;
    return n;
  };
  const int before = visibleCount();
  form->VisibleOn(nullptr);
  EXPECT_EQ(visibleCount(), before);
}

TEST(Window, LabelsShowTheirTextWithoutMarkup) {
  TAppFolder folder;
  TTestForm form(folder);
  const QString markup = QStringLiteral("<b>bold</b>");
  // Every label must use plain text, so markup set as text is shown literally rather than
  // rendered.
  for (QLabel* label : form->findChildren<QLabel*>()) {
    label->setText(markup);
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
  }
  // A slot filled from the battle list keeps the markup as its text.
  form->SetSlotCaptions({markup, {}, {}, {}, {}});
  form->Button8->click();
  // Button8 copies the five slot captions, joined by commas, into Label4. One markup caption and
  // four empty ones give the markup followed by four commas.
  EXPECT_EQ(form->Label4->text(), markup + ",,,,");
  EXPECT_EQ(form->Label4->textFormat(), Qt::PlainText);
}

TEST(Window, ClickOnEdit4SelectsItsWholeText) {
  TAppFolder folder;
  TTestForm form(folder);
  // The form is shown so the simulated mouse click reaches a visible widget.
  form->show();
  ASSERT_FALSE(form->Edit4->text().isEmpty());
  EXPECT_TRUE(form->Edit4->isReadOnly());
  // Clearing any selection first makes sure the whole-text selection comes from the click itself.
  form->Edit4->deselect();
  QTest::mouseClick(form->Edit4, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(form->Edit4->selectedText(), form->Edit4->text());
  form->hide();
}

}  // namespace

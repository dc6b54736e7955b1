// The window's position and size in the settings file beside the executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "AppTestSupport.h"

namespace {

using apptest::TAppFolder;
using apptest::TScreenSize;
using apptest::TScreenArea;
using apptest::kRoomEverywhere;
using apptest::TTestForm;

// Name the tests write the settings under and look for afterwards; the spelling tests below show
// that other letter cases of it count as the same file.
constexpr char kIni[] = "VeldaProject1.ini";

// One read case: the file's text or none, and the four values the window must show, each left
// empty where the layout's own value is expected.
struct ReadCase {
  const char* label;
  const char* ini;                              // null: no settings file
  std::optional<int> left, top, width, height;  // nothing: the layout's value
};

// Wrapping counts against the 1920×1080 screen set in the test: left 2000 becomes 80 and top 1100
// becomes 20, while 1920 itself stays. 0x64 reads 100, 0X1F reads 31 and $20 reads 32. 2147483648
// is one past the largest 32-bit int, so it falls back like any text that is not a whole integer.
// The last case uses bare LF line ends and has no final line end.
const ReadCase kReadCases[] = {
    {"missing file", nullptr, {}, {}, {}, {}},
    {"left beyond the screen wraps", "[Ap]\r\nMainForm_left=2000\r\n", 80, {}, {}, {}},
    {"left equal to the screen width stays", "[Ap]\r\nMainForm_left=1920\r\n", 1920, {}, {}, {}},
    {"negative left stays", "[Ap]\r\nMainForm_left=-50\r\n", -50, {}, {}, {}},
    {"top beyond the screen wraps", "[Ap]\r\nMainForm_top=1100\r\n", {}, 20, {}, {}},
    {"top in hexadecimal", "[Ap]\r\nMainForm_top=0x64\r\n", {}, 100, {}, {}},
    {"top in hexadecimal, capital X", "[Ap]\r\nMainForm_top=0X1F\r\n", {}, 31, {}, {}},
    {"top with dollar sign", "[Ap]\r\nMainForm_top=$20\r\n", {}, 32, {}, {}},
    {"top not an integer", "[Ap]\r\nMainForm_top=12abc\r\n", {}, {}, {}, {}},
    {"bare 0x is not an integer", "[Ap]\r\nMainForm_top=0x\r\n", {}, {}, {}, {}},
    {"empty value", "[Ap]\r\nMainForm_top=\r\n", {}, {}, {}, {}},
    {"out of 32-bit range", "[Ap]\r\nMainForm_left=2147483648\r\n", {}, {}, {}, {}},
    // A size nobody can use gives the layout's; the smallest usable one stays.
    {"width zero gives the layout's",
     "[Ap]\r\nMainForm_Width=0\r\nMainForm_Height=600\r\n",
     {},
     {},
     {},
     600},
    {"negative height gives the layout's",
     "[Ap]\r\nMainForm_Width=700\r\nMainForm_Height=-5\r\n",
     {},
     {},
     700,
     {}},
    {"below the usable minimum",
     "[Ap]\r\nMainForm_Width=239\r\nMainForm_Height=159\r\n",
     {},
     {},
     {},
     {}},
    {"the usable minimum",
     "[Ap]\r\nMainForm_Width=240\r\nMainForm_Height=160\r\n",
     {},
     {},
     240,
     160},
    {"names ignore letter case",
     "[aP]\r\nmainform_LEFT=300\r\nMAINFORM_height=500\r\n",
     300,
     {},
     {},
     500},
    {"other section ignored", "[Other]\r\nMainForm_left=300\r\n", {}, {}, {}, {}},
    {"all four", "[Ap]\nMainForm_left=10\nMainForm_top=20\nMainForm_Width=640\nMainForm_Height=480",
     10, 20, 640, 480},
};

class SettingsRead : public ::testing::TestWithParam<ReadCase> {};

// Each case is compared with a window made with no settings file, so only the values the case
// names are checked against fixed numbers.
TEST_P(SettingsRead, PositionAndSizeAtCreation) {
  const ReadCase& c = GetParam();
  TScreenSize screen(1920, 1080);
  TScreenArea room(kRoomEverywhere);
  // Position and outer size, frame included, as the settings file holds them.
  auto outer = [](const TTestForm& form) {
    form->show();
    // frameGeometry rather than geometry, because the file stores the frame's corner and size,
    // which is what the cases' numbers describe.
    return form->frameGeometry();
  };
  QRect layout;
  {
    // The bare window lives in a scope of its own and is destroyed before the window under test is
    // made; its folder has no settings file, so its frame is the layout's.
    TAppFolder bare;
    TTestForm form(bare);
    layout = outer(form);
  }
  TAppFolder folder;
  if (c.ini) folder.Write(kIni, c.ini);
  TTestForm form(folder);
  const QRect shown = outer(form);
  EXPECT_EQ(shown.x(), c.left.value_or(layout.x()));
  EXPECT_EQ(shown.y(), c.top.value_or(layout.y()));
  EXPECT_EQ(shown.width(), c.width.value_or(layout.width()));
  EXPECT_EQ(shown.height(), c.height.value_or(layout.height()));
  // Malformed or unusable values fall back silently, so no case may report an error.
  EXPECT_TRUE(form.Dialogs->Errors.empty());
  // Reading never writes.
  EXPECT_EQ(folder.Exists(kIni), c.ini != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsRead, ::testing::ValuesIn(kReadCases), apptest::LabelName());

// Shows and closes a window whose settings file holds before, moved to pos and
// sized to the outer size; returns the file afterwards.
QByteArray SettingsAfterClose(const char* before, QPoint pos, QSize size) {
  TScreenSize screen(1920, 1080);
  TScreenArea room(kRoomEverywhere);
  TAppFolder folder;
  if (before) folder.Write(kIni, before);
  TTestForm form(folder);
  form->show();
  form->move(pos);
  // resize sets the size inside the frame, so the frame's extra width and height are taken off
  // first and the outer size comes out as the size given. For {800, 600} the file then holds 800
  // and 600.
  form->resize(size - (form->frameGeometry().size() - form->size()));
  // The close must be accepted and must not raise an error dialog.
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(form.Dialogs->Errors.empty());
  return folder.Read(kIni);
}

TEST(SettingsWrite, CloseCreatesTheFileWithTheFourKeysInOrder) {
  // A fresh file gets the [Ap] section and the four keys left, top, Width, Height in that order,
  // each line ended by CR LF.
  EXPECT_EQ(SettingsAfterClose(nullptr, {150, 60}, {800, 600}),
            QByteArray("[Ap]\r\nMainForm_left=150\r\nMainForm_top=60\r\nMainForm_Width=800\r\n"
                       "MainForm_Height=600\r\n"));
}

TEST(SettingsWrite, OtherLinesSurviveAndKeysAreReplacedWhereTheyStand) {
  // Section and key names match in any letter case: [AP] is the window's section and mainform_TOP
  // is its top, while MainForm_left under [Other] must stay untouched.
  const char* before =
      "; written by hand\r\n"
      "[Other]\r\n"
      "MainForm_left=5\r\n"
      "key = value\r\n"
      "\r\n"
      "[AP]\r\n"
      "mainform_TOP=7\r\n"
      "extra=x\r\n"
      "\r\n"
      "[Last]\r\n"
      "z=2\r\n";
  // The top key keeps its place and its spelling, and only its value changes, to 2000 % 1080 =
  // 920. The three keys the section lacked are added after its last key, before the blank line
  // ahead of [Last]. The negative left, -30, is written as it is.
  EXPECT_EQ(SettingsAfterClose(before, {-30, 2000 % 1080}, {700, 500}),
            QByteArray("; written by hand\r\n"
                       "[Other]\r\n"
                       "MainForm_left=5\r\n"
                       "key = value\r\n"
                       "\r\n"
                       "[AP]\r\n"
                       "mainform_TOP=920\r\n"
                       "extra=x\r\n"
                       "MainForm_left=-30\r\n"
                       "MainForm_Width=700\r\n"
                       "MainForm_Height=500\r\n"
                       "\r\n"
                       "[Last]\r\n"
                       "z=2\r\n"));
}

TEST(SettingsWrite, AnUnusableSizeIsWrittenBackAsTheLayouts) {
  TScreenSize screen(1920, 1080);
  TScreenArea room(kRoomEverywhere);
  // The layout's outer size, taken from a window with no settings file; an unusable width or
  // height turns into this.
  QSize layout;
  {
    TAppFolder bare;
    TTestForm form(bare);
    form->show();
    layout = form->frameGeometry().size();
  }
  TAppFolder folder;
  // Width 0 and height -40 are both unusable, so the window opens at the layout's size but keeps
  // left 150 and top 60.
  folder.Write(kIni,
               "[Ap]\r\nMainForm_left=150\r\nMainForm_top=60\r\nMainForm_Width=0\r\n"
               "MainForm_Height=-40\r\n");
  {
    TTestForm form(folder);
    form->show();
    // The window is closed and destroyed inside the scope, so the file is read only after both.
    ASSERT_TRUE(form->close());
  }
  // The file comes back with the layout's numbers in place of 0 and -40.
  EXPECT_EQ(folder.Read(kIni), QStringLiteral("[Ap]\r\nMainForm_left=150\r\nMainForm_top=60\r\n"
                                              "MainForm_Width=%1\r\nMainForm_Height=%2\r\n")
                                   .arg(layout.width())
                                   .arg(layout.height())
                                   .toLatin1());
}

TEST(SettingsWrite, RoundTripKeepsPositionAndSize) {
  TScreenSize screen(1920, 1080);
  TScreenArea room(kRoomEverywhere);
  TAppFolder folder;
  {
    TTestForm form(folder);
    form->show();
    // In Qt, move and pos refer to a window's frame corner, while resize and size refer to the
    // inside. Storing the outer size at the close therefore gives back 900×700 inside on the next
    // start.
    form->move(321, 123);
    form->resize(900, 700);
    ASSERT_TRUE(form->close());
  }
  TTestForm again(folder);
  EXPECT_EQ(again->pos(), QPoint(321, 123));
  EXPECT_EQ(again->size(), QSize(900, 700));
}

// The settings file in another letter case is the same file: read at the start,
// updated at the close, no second file made.
class SettingsSpelling : public ::testing::TestWithParam<const char*> {};

TEST_P(SettingsSpelling, IsReadAndUpdatedInPlace) {
  const QString spelling = QString::fromLatin1(GetParam());
  TScreenSize screen(1920, 1080);
  TScreenArea room(kRoomEverywhere);
  TAppFolder folder;
  // Only the case's spelling is written, so no file in the folder has kIni's exact spelling.
  folder.Write(spelling, "[Ap]\r\nMainForm_left=321\r\nMainForm_top=123\r\n");
  {
    TTestForm form(folder);
    // Checked before show, because the stored position is already applied when the window is
    // created.
    EXPECT_EQ(form->pos(), QPoint(321, 123));
    form->show();
    form->move(40, 50);
    ASSERT_TRUE(form->close());
  }
  // There is exactly one settings file, under the spelling it was found with.
  EXPECT_EQ(folder.Files().filter(".ini", Qt::CaseInsensitive), QStringList{spelling});
  // Only the start is compared, since the close also writes the size after top.
  EXPECT_TRUE(folder.Read(spelling).startsWith("[Ap]\r\nMainForm_left=40\r\nMainForm_top=50\r\n"))
      << folder.Read(spelling).toStdString();
}

// Every other section goes to the same file: the file dialogs' folders and the
// cut of whole screenshots.
TEST_P(SettingsSpelling, EverySectionGoesToTheFileFound) {
  const QString spelling = QString::fromLatin1(GetParam());
  TAppFolder folder;
  folder.Write(spelling, "[Ap]\r\nMainForm_left=321\r\n");
  const QImage phone(1170, 2532, QImage::Format_RGB888);
  {
    TTestForm form(folder);
    form->WriteDialogFolder(QStringLiteral("Screenshots"), folder.Path());
    form.Dialogs->CutAnswer = QRect(10, 20, 300, 90);
    QImage shot = phone;
    shot.fill(Qt::white);
    form->PasteTekiImage(shot);
    EXPECT_EQ(form->ReadDialogFolder(QStringLiteral("Screenshots")), folder.Path());
    EXPECT_TRUE(form.Dialogs->Errors.empty());
  }
  EXPECT_EQ(folder.Files().filter(".ini", Qt::CaseInsensitive), QStringList{spelling});
  const QByteArray ini = folder.Read(spelling);
  EXPECT_TRUE(ini.contains("[Folders]\r\nScreenshots=")) << ini.toStdString();
  // The cut is kept per picture size: the key is the pasted image's width x height, 1170x2532.
  EXPECT_TRUE(ini.contains("[Cut]\r\n1170x2532=10,20,300,90")) << ini.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Spellings, SettingsSpelling,
                         ::testing::Values("veldaproject1.ini", "VELDAPROJECT1.INI",
                                           "VeldaProject1.INI"));

// Width and height are the window's outer size, frame included; a run that
// changes nothing leaves the file as it was, whatever it holds.
struct OuterCase {
  const char* label;
  const char* ini;
};

class SettingsOuterSize : public ::testing::TestWithParam<OuterCase> {};

TEST_P(SettingsOuterSize, RunsNeitherMoveNorGrowTheWindow) {
  TScreenSize screen(1920, 1080);
  TScreenArea room(kRoomEverywhere);
  TAppFolder folder;
  const QByteArray ini = GetParam().ini;
  folder.Write(kIni, ini);
  auto run = [&] {
    TTestForm form(folder);
    form->show();
    EXPECT_TRUE(form->close());
    return folder.Read(kIni);
  };
  const QByteArray first = run();
  const QByteArray position = "MainForm_left=150\r\nMainForm_top=60\r\n";
  EXPECT_TRUE(first.contains(position)) << first.toStdString();
  // A positive size comes back as it was; one the window cannot take stays as
  // the window took it.
  if (!ini.contains('-') && !ini.contains("=0\r")) {
    EXPECT_EQ(first, ini);
  }
  // Later runs give back the first run's file unchanged, because storing the outer size lets no
  // frame width or height build up from run to run.
  EXPECT_EQ(run(), first);
  EXPECT_EQ(run(), first);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SettingsOuterSize,
    ::testing::Values(
        OuterCase{"usual",
                  "[Ap]\r\nMainForm_left=150\r\nMainForm_top=60\r\nMainForm_Width=900\r\n"
                  "MainForm_Height=700\r\n"},
        OuterCase{"width zero",
                  "[Ap]\r\nMainForm_left=150\r\nMainForm_top=60\r\nMainForm_Width=0\r\n"
                  "MainForm_Height=700\r\n"},
        OuterCase{"negative size",
                  "[Ap]\r\nMainForm_left=150\r\nMainForm_top=60\r\n"
                  "MainForm_Width=-20\r\nMainForm_Height=-5\r\n"}),
    apptest::LabelName());

TEST(SettingsOuterSize, TheFrameIsPartOfTheStoredSize) {
  TScreenSize screen(1920, 1080);
  TScreenArea room(kRoomEverywhere);
  TAppFolder folder;
  folder.Write(kIni, "[Ap]\r\nMainForm_Width=900\r\nMainForm_Height=700\r\n");
  TTestForm form(folder);
  form->show();
  // The file's Width and Height become the frame's size exactly, not the inner widget's.
  EXPECT_EQ(form->frameGeometry().size(), QSize(900, 700));
  EXPECT_LT(form->width(), 900);  // the platform here draws a frame
}

}  // namespace

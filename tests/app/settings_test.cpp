// The window's position and size in the settings file beside the executable.
#include <gtest/gtest.h>

#include <optional>

#include "AppTestSupport.h"

namespace {

using apptest::TAppFolder;
using apptest::TScreenSize;
using apptest::TTestForm;

constexpr char kIni[] = "VeldaProject1.ini";

struct ReadCase {
  const char* label;
  const char* ini;                              // null: no settings file
  std::optional<int> left, top, width, height;  // nothing: the layout's value
};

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
    {"width zero applied", "[Ap]\r\nMainForm_Width=0\r\nMainForm_Height=600\r\n", {}, {}, 0, 600},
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

TEST_P(SettingsRead, PositionAndSizeAtCreation) {
  const ReadCase& c = GetParam();
  TScreenSize screen(1920, 1080);
  QRect layout;
  {
    TAppFolder bare;
    TTestForm form(bare);
    layout = QRect(form->pos(), form->size());
  }
  TAppFolder folder;
  if (c.ini) folder.Write(kIni, c.ini);
  TTestForm form(folder);
  EXPECT_EQ(form->x(), c.left.value_or(layout.x()));
  EXPECT_EQ(form->y(), c.top.value_or(layout.y()));
  EXPECT_EQ(form->width(), c.width.value_or(layout.width()));
  EXPECT_EQ(form->height(), c.height.value_or(layout.height()));
  EXPECT_TRUE(form.Dialogs->Errors.empty());
  // Reading never writes.
  EXPECT_EQ(folder.Exists(kIni), c.ini != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsRead, ::testing::ValuesIn(kReadCases), apptest::LabelName());

// Shows and closes a window whose settings file holds before; returns the file afterwards.
QByteArray SettingsAfterClose(const char* before, QPoint pos, QSize size) {
  TScreenSize screen(1920, 1080);
  TAppFolder folder;
  if (before) folder.Write(kIni, before);
  TTestForm form(folder);
  form->show();
  form->move(pos);
  form->resize(size);
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(form.Dialogs->Errors.empty());
  return folder.Read(kIni);
}

TEST(SettingsWrite, CloseCreatesTheFileWithTheFourKeysInOrder) {
  EXPECT_EQ(SettingsAfterClose(nullptr, {150, 60}, {800, 600}),
            QByteArray("[Ap]\r\nMainForm_left=150\r\nMainForm_top=60\r\nMainForm_Width=800\r\n"
                       "MainForm_Height=600\r\n"));
}

TEST(SettingsWrite, OtherLinesSurviveAndKeysAreReplacedWhereTheyStand) {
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

TEST(SettingsWrite, RoundTripKeepsPositionAndSize) {
  TScreenSize screen(1920, 1080);
  TAppFolder folder;
  {
    TTestForm form(folder);
    form->show();
    form->move(321, 123);
    form->resize(900, 700);
    ASSERT_TRUE(form->close());
  }
  TTestForm again(folder);
  EXPECT_EQ(again->pos(), QPoint(321, 123));
  EXPECT_EQ(again->size(), QSize(900, 700));
}

}  // namespace

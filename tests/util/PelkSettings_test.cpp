// Settings functions of PelkUnit on a control that is not a window.
#include "util/PelkSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>

namespace {

// The fields start at 11, 22, 33 and 44, so a value left unread or unwritten is easy to spot.
struct TFakeControl : util::TControlBounds {
  int left = 11, top = 22, width = 33, height = 44;
  int Left() const override { return left; }
  int Top() const override { return top; }
  int Width() const override { return width; }
  int Height() const override { return height; }
  void SetLeft(int v) override { left = v; }
  void SetTop(int v) override { top = v; }
  void SetWidth(int v) override { width = v; }
  void SetHeight(int v) override { height = v; }
};

class ScreenOf {
 public:
  // Installs a fixed screen size and keeps the previous source, which the destructor restores so
  // later tests see the usual screen.
  explicit ScreenOf(QSize size) : FPrevious(util::SetScreenSizeSource([size] { return size; })) {}
  ~ScreenOf() { util::SetScreenSizeSource(FPrevious); }

 private:
  util::ScreenSizeSource FPrevious;
};

TEST(PelkSettings, IniTextToInt) {
  // Accepted: 0x, 0X, $ and x hex prefixes, a minus sign before hex, and a leading space. Trailing
  // junk, an empty text, a bare "0x" and 2147483648 (one above qint32's maximum) all give the
  // default -1.
  const std::pair<const char*, qint32> cases[] = {{"0x64", 100},
                                                  {"0X64", 100},
                                                  {"0x", -1},
                                                  {"12abc", -1},
                                                  {"", -1},
                                                  {"-50", -50},
                                                  {" 7", 7},
                                                  {"$1F", 31},
                                                  {"x10", 16},
                                                  {"-0x10", -16},
                                                  {"2147483647", 2147483647},
                                                  {"2147483648", -1}};
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(util::IniTextToInt(QString::fromLatin1(text), -1), expected) << text;
}

TEST(PelkSettings, WritesFourKeysInOrderAndReadsThemBack) {
  QTemporaryDir dir;
  const QString base = dir.filePath("app");
  TFakeControl written;
  written.left = -5;
  // base has no extension, and the writes go to base + ".ini". Position writes left and top; size
  // writes Width and Height.
  util::WriteIniPosition(base, "S", "Ctl", written);
  util::WriteIniSize(base, "S", "Ctl", written);
  QFile file(base + ".ini");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(),
            QByteArray("[S]\r\nCtl_left=-5\r\nCtl_top=22\r\nCtl_Width=33\r\nCtl_Height=44\r\n"));
  ScreenOf screen({1920, 1080});
  TFakeControl read;
  read.left = read.top = read.width = read.height = 0;
  // Section "s" and key "CTL" differ in case from what was written and still find the values.
  util::ReadIniPosition(base, "s", "CTL", read);
  util::ReadIniSize(base, "s", "CTL", read);
  EXPECT_EQ((std::array{read.left, read.top, read.width, read.height}),
            (std::array{-5, 22, 33, 44}));
}

TEST(PelkSettings, ScreenWithoutSizeLeavesThePositionAsRead) {
  QTemporaryDir dir;
  const QString base = dir.filePath("app");
  util::WriteIniInteger(base, "Ap", "M_left", 5000);
  util::WriteIniInteger(base, "Ap", "M_top", 3000);
  // A zero screen size leaves 5000 and 3000 as read, with no fitting to the screen.
  ScreenOf screen({0, 0});
  TFakeControl control;
  util::ReadIniPosition(base, "Ap", "M", control);
  EXPECT_EQ(control.left, 5000);
  EXPECT_EQ(control.top, 3000);
}

TEST(PelkSettings, TheFileNameIgnoresLetterCase) {
  for (const char* spelling : {"app.ini", "APP.INI", "App.Ini"}) {
    QTemporaryDir dir;
    QFile existing(dir.filePath(spelling));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("[Ap]\r\nM_left=7\r\n");
    existing.close();
    const QString base = dir.filePath("app");
    EXPECT_EQ(util::ReadIniInteger(base, "Ap", "M_left", -1), 7) << spelling;
    util::WriteIniInteger(base, "Ap", "M_top", 9);
    // The existing file is reused whatever its spelling: no second file is created, and the new
    // key is appended after the old one with CRLF line ends.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{spelling});
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("[Ap]\r\nM_left=7\r\nM_top=9\r\n")) << spelling;
  }
}

}  // namespace

// What the program shows of itself: its icon, and the toolkit's own texts in Japanese.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "AppTestSupport.h"
#include "app/window/ProgramIcon.h"
#include "app/window/Translations.h"

namespace {

// The icon must offer every one of the seven square sizes from 16 to 256 pixels.
TEST(ProgramIcon, ComesInTheSizesOfWindowsTaskBarsAndFileManagers) {
  const QIcon icon = app::ProgramIcon();
  const QList<QSize> sizes = icon.availableSizes();
  for (int side : {16, 24, 32, 48, 64, 128, 256})
    EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
  // Drawn, not empty: the middle of the small size has colour.
  const QImage small = icon.pixmap(QSize(16, 16)).toImage();
  // Alpha above zero at (8, 8), the middle of the 16-pixel image, shows something was drawn there.
  EXPECT_GT(qAlpha(small.pixel(8, 8)), 0);

  apptest::TAppFolder folder;
  apptest::TTestForm form(folder);
  // A window built by the test form carries the same set of sizes.
  EXPECT_EQ(form->windowIcon().availableSizes(), sizes);
}

TEST(ToolkitTexts, AreJapanese) {
  const char* const texts[][2] = {
      {"QPlatformTheme", "Cancel"}, {"QFileDialog", "Look in:"}, {"QFileDialog", "File &name:"}};
  // First checks that nothing already translates these texts; otherwise the checks after
  // installing would prove nothing.
  for (const auto& [context, text] : texts)
    ASSERT_EQ(QCoreApplication::translate(context, text), QString::fromLatin1(text))
        << "a translation was installed before";
  QTranslator* translator = app::InstallToolkitTranslation(*QCoreApplication::instance());
  ASSERT_NE(translator, nullptr);
  for (const auto& [context, text] : texts) {
    const QString shown = QCoreApplication::translate(context, text);
    EXPECT_NE(shown, QString::fromLatin1(text)) << text;
    // 0x3040 is where the Hiragana block starts; kana and kanji lie at or above it.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](QChar c) {
      return c.unicode() >= 0x3040;
    })) << shown.toStdString();
  }
  // Removed and deleted so later tests in the same process see untranslated texts.
  QCoreApplication::removeTranslator(translator);
  delete translator;
}

}  // namespace

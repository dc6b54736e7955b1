// Every button says in Japanese what it does, and names the keys that do the
// same: the keys the window really has.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>

#include "AppTestSupport.h"

namespace {

using app::TForm1;

class ToolTips : public ::testing::Test {
 protected:
  apptest::TAppFolder folder;
  apptest::TTestForm form{folder};
  TForm1& F() { return *form.Form; }

  // Whether the window reaches something with this key: an action's shortcut or
  // a shortcut of its own.
  bool WindowHasKey(const QKeySequence& key) {
    for (const QAction* action : F().findChildren<QAction*>())
      if (action->shortcuts().contains(key)) return true;
    for (const QShortcut* shortcut : F().findChildren<QShortcut*>())
      if (shortcut->key() == key) return true;
    return false;
  }
};

TEST_F(ToolTips, EveryButtonHasAJapaneseToolTip) {
  const QList<QPushButton*> buttons = F().Content()->findChildren<QPushButton*>();
  ASSERT_GT(buttons.size(), 30);
  for (const QPushButton* button : buttons) {
    const QString tip = button->toolTip();
    EXPECT_FALSE(tip.isEmpty()) << button->objectName().toStdString();
    EXPECT_TRUE(std::any_of(tip.begin(), tip.end(), [](QChar c) { return c.unicode() >= 0x3000; }))
        << button->objectName().toStdString();
  }
}

struct KeyCase {
  const char* button;
  QKeySequence key;
};

TEST_F(ToolTips, KeysNamedAreTheWindowsKeys) {
  const KeyCase cases[] = {
      {"Button26", QKeySequence(Qt::Key_F5)},
      {"Button26", QKeySequence(Qt::CTRL | Qt::Key_Enter)},
      {"Button25", QKeySequence(QKeySequence::Paste)},
      {"Button25", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)},
      {"Button24", QKeySequence(QKeySequence::Undo)},
  };
  for (const KeyCase& c : cases) {
    const QString key = c.key.toString(QKeySequence::PortableText);
    SCOPED_TRACE(std::string(c.button) + " " + key.toStdString());
    const auto* button = F().Content()->findChild<QPushButton*>(c.button);
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->toolTip().contains(key));
    EXPECT_TRUE(WindowHasKey(c.key));
  }
}

}  // namespace

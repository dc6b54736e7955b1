// The window on small screens, and readable in a dark desktop theme.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <cmath>
#include <map>

#include "AppTestSupport.h"
#include "app/window/Controls.h"
#include "app/window/ScreenFit.h"

namespace {

using apptest::TAppFolder;
using apptest::TScreenArea;
using apptest::TTestForm;

struct FitCase {
  const char* label;
  QRect client;
  QRect area;
  QRect fitted;
};

const QMargins kFrame(8, 32, 8, 8);

TEST(ScreenFit, TheWindowWithItsFrameLiesInsideTheArea) {
  const FitCase cases[] = {
      {"fits", {200, 100, 947, 795}, {0, 0, 1920, 1040}, {200, 100, 947, 795}},
      // 1920 x 1080 at 150 %, less a 40 pixel panel: too low.
      {"too low", {200, 100, 947, 795}, {0, 0, 1280, 680}, {200, 32, 947, 640}},
      {"too small", {200, 100, 947, 795}, {0, 0, 800, 600}, {8, 32, 784, 560}},
      {"off screen", {3000, 2000, 947, 795}, {0, 0, 1920, 1040}, {965, 237, 947, 795}},
      {"left of a second screen",
       {100, 100, 947, 795},
       {1920, 0, 1280, 1024},
       {1928, 100, 947, 795}},
      {"above the screen", {100, -300, 947, 795}, {0, 24, 1366, 744}, {100, 56, 947, 704}},
  };
  for (const FitCase& c : cases)
    EXPECT_EQ(app::FitClient(c.client, kFrame, c.area), c.fitted) << c.label;
}

// Replaces the screens' free area for the lifetime of the object.
std::map<QString, QRect> ControlPlaces(const app::TForm1& form) {
  std::map<QString, QRect> places;
  for (QWidget* control : form.Content()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    places[control->objectName()] = control->geometry();
  return places;
}

TEST(WindowFit, ASmallScreenScrollsTheUnchangedLayout) {
  TAppFolder folder;
  std::map<QString, QRect> designed;
  {
    TTestForm big(folder);
    designed = ControlPlaces(*big.Form);
  }
  const QRect area(0, 0, 1024, 600);  // a small laptop, less its panel
  TScreenArea screen(area);
  TTestForm form(folder);
  form->show();
  QApplication::processEvents();
  EXPECT_TRUE(area.contains(form->frameGeometry())) << form->height();
  EXPECT_GT(form->width(), 947);  // room for the vertical scroll bar
  EXPECT_LT(form->height(), 795);
  EXPECT_EQ(ControlPlaces(*form.Form), designed);
  auto* scroll = form->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  // The last row is reached by scrolling.
  scroll->ensureWidgetVisible(form->Edit4);
  EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
  const QRect shown = QRect(form->Edit4->mapTo(form.Form.get(), QPoint(0, 0)), form->Edit4->size());
  EXPECT_TRUE(form->rect().contains(shown));
  EXPECT_TRUE(form.Dialogs->Errors.empty());
}

TEST(WindowFit, ALargeScreenKeepsTheWindowAsItWas) {
  TScreenArea screen(QRect(0, 0, 1920, 1040));
  TAppFolder folder;
  TTestForm form(folder);
  const QRect before = form->geometry();
  form->show();
  QApplication::processEvents();
  EXPECT_EQ(form->geometry(), before);
  auto* scroll = form->findChild<QScrollArea*>();
  EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
}

TEST(WindowFit, AStoredPlaceOffTheScreenComesBack) {
  TScreenArea screen(QRect(0, 0, 1280, 1024));
  TAppFolder folder;
  folder.Write("VeldaProject1.ini", "[Ap]\r\nMainForm_left=1200\r\nMainForm_top=900\r\n");
  apptest::TScreenSize primary(1920, 1080);
  TTestForm form(folder);
  form->show();
  EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(form->frameGeometry()));
  EXPECT_EQ(form->size(), QSize(947, 795));
}

// ------------------------------------------------------------------ theme

// WCAG 2 relative luminance and contrast ratio.
double Luminance(QColor c) {
  auto channel = [](double v) {
    v /= 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(QColor a, QColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast between the background actually drawn under a control (its
// most frequent colour) and the strongest ink drawn on it. For the controls
// with flat backgrounds: the window's own colour, or the text boxes' base.
double DrawnContrast(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
  QRgb background = 0;
  int most = 0;
  for (const auto& [rgb, n] : counts)
    if (n > most) most = n, background = rgb;
  double best = 1.0;
  for (const auto& [rgb, n] : counts)
    best = std::max(best, Contrast(QColor(rgb), QColor(background)));
  return best;
}

QPalette DarkPalette() {
  QPalette dark;
  const QColor window(45, 45, 48), base(30, 30, 30), text(235, 235, 235);
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    dark.setColor(group, QPalette::Window, window);
    dark.setColor(group, QPalette::WindowText, text);
    dark.setColor(group, QPalette::Base, base);
    dark.setColor(group, QPalette::Text, text);
    dark.setColor(group, QPalette::Button, window);
    dark.setColor(group, QPalette::ButtonText, text);
  }
  return dark;
}

class DarkTheme : public ::testing::Test {
 protected:
  void SetUp() override {
    FPrevious = QApplication::palette();
    QApplication::setPalette(DarkPalette());
  }
  void TearDown() override { QApplication::setPalette(FPrevious); }

 private:
  QPalette FPrevious;
};

TEST_F(DarkTheme, CaptionsAndSlotsReadOnTheirBackgrounds) {
  TAppFolder folder;
  TTestForm form(folder);
  form->SetSlotCaptions({"キャラ1", "キャラ2", "キャラ3", "キャラ4", "キャラ5"});
  form->Label4->setText("キャラ1,キャラ2,キャラ3,キャラ4,キャラ5");
  form->Memo2->setPlainText("備考の文");
  const QImage drawn = form->Content()->grab().toImage();
  const QWidget* controls[] = {form->Label1, form->Label2, form->Label5, form->Label6,
                               form->Label8, form->Panel1, form->Panel3, form->Panel5,
                               form->Label4, form->Memo2,  form->Memo3,  form->Edit4};
  for (const QWidget* control : controls) {
    if (control->isHidden()) continue;
    const QRect area(control->mapTo(form->Content(), QPoint(0, 0)), control->size());
    EXPECT_GE(DrawnContrast(drawn, area), 4.5) << control->objectName().toStdString();
  }
}

}  // namespace

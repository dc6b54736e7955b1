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

// client is the window's inner rectangle, area is the screen's free area, and fitted is the
// expected inner rectangle.
struct FitCase {
  const char* label;
  QRect client;
  QRect area;
  QRect fitted;
};

// The frame around the inner rectangle: 8 pixels on the left, right and bottom, and 32 at the top
// for the title bar.
const QMargins kFrame(8, 32, 8, 8);

TEST(ScreenFit, TheWindowWithItsFrameLiesInsideTheArea) {
  // "Too low": 795 plus 40 of frame exceeds 680, so the height becomes 680 - 40 = 640 and the top
  // 0 + 32; "off screen" is pulled to 1920 - 8 - 947 = 965 and 1040 - 8 - 795 = 237.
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
  // "Above the screen": the area starts at 24 and is 744 high, so the top becomes 24 + 32 = 56 and
  // the height 744 - 40 = 704.
  for (const FitCase& c : cases)
    EXPECT_EQ(app::FitClient(c.client, kFrame, c.area), c.fitted) << c.label;
}

struct PlaceCase {
  const char* label;
  QRect outer;
  std::vector<QRect> areas;
  QRect placed;
};

// The frame stays where the settings put it while its title bar is in reach.
TEST(ScreenFit, TheFrameMovesOnlyWhenItsTitleBarIsOutOfReach) {
  const QRect full(0, 0, 1920, 1040);
  const QRect laptop(0, 0, 1366, 740);  // 1366 x 768 less a panel
  const QRect right(1920, 0, 1280, 1024);
  // "Just beyond the right edge" moves to 1920 - 963 = 957, and "below every screen" to 1040 - 835
  // = 205; "beyond both screens" also ends at 957, on the first screen.
  const PlaceCase cases[] = {
      {"fits", {200, 100, 963, 835}, {full}, {200, 100, 963, 835}},
      {"left of the screen", {-50, 100, 963, 835}, {full}, {-50, 100, 963, 835}},
      {"partly below the screen", {200, 900, 963, 835}, {full}, {200, 900, 963, 835}},
      {"top above the screen", {200, -50, 963, 835}, {full}, {200, 0, 963, 835}},
      {"just beyond the right edge", {1920, 100, 963, 835}, {full}, {957, 100, 963, 835}},
      {"below every screen", {200, 1040, 963, 835}, {full}, {200, 205, 963, 835}},
      {"on the second screen", {2000, 100, 963, 835}, {full, right}, {2000, 100, 963, 835}},
      {"above the second screen", {2000, -30, 963, 835}, {full, right}, {2000, 0, 963, 835}},
      {"beyond both screens", {3300, 100, 963, 835}, {full, right}, {957, 100, 963, 835}},
      {"below a panel at the top",
       {100, 10, 963, 700},
       {QRect(0, 24, 1920, 1056)},
       {100, 24, 963, 700}},
      // Too tall for the screen: shrunk to it and moved inside, so the layout scrolls.
      {"too tall", {100, 100, 963, 835}, {laptop}, {100, 0, 963, 740}},
      {"too tall, title above", {100, -20, 963, 835}, {laptop}, {100, 0, 963, 740}},
  };
  for (const PlaceCase& c : cases)
    EXPECT_EQ(app::PlaceFrame(c.outer, c.areas), c.placed) << c.label;
}

// Replaces the screens' free area for the lifetime of the object.
std::map<QString, QRect> ControlPlaces(const app::TForm1& form) {
  // Maps each direct child of the content widget, by object name, to its geometry; two children
  // with the same name would keep only the later one.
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
    // The designed places come from a form built before the small screen is set, and destroyed
    // with the scope.
    designed = ControlPlaces(*big.Form);
  }
  const QRect area(0, 0, 1024, 600);  // a small laptop, less its panel
  TScreenArea screen(area);
  TTestForm form(folder);
  form->show();
  // Lets the placement done on show take effect before the geometry is read.
  QApplication::processEvents();
  EXPECT_TRUE(area.contains(form->frameGeometry())) << form->height();
  EXPECT_GT(form->width(), 947);  // room for the vertical scroll bar
  EXPECT_LT(form->height(), 795);
  // Fitting only scrolls: every control keeps its designed place inside the scrolled content.
  EXPECT_EQ(ControlPlaces(*form.Form), designed);
  auto* scroll = form->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  // The last row is reached by scrolling.
  scroll->ensureWidgetVisible(form->Edit4);
  EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
  // Edit4's place in window coordinates after scrolling, which must lie inside the window.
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
  // The stored place, 1300 and 900, lies outside this 1280 by 1024 area, while the primary screen
  // is set to 1920 by 1080.
  TScreenArea screen(QRect(0, 0, 1280, 1024));
  TAppFolder folder;
  folder.Write("VeldaProject1.ini", "[Ap]\r\nMainForm_left=1300\r\nMainForm_top=900\r\n");
  apptest::TScreenSize primary(1920, 1080);
  TTestForm form(folder);
  form->show();
  EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(form->frameGeometry()));
  EXPECT_EQ(form->size(), QSize(947, 795));
}

struct StoredPlaceCase {
  const char* label;
  int left, top;            // stored
  int shownLeft, shownTop;  // the frame's place when shown, and what the close writes
};

// The stored place is applied as read (only values past the primary screen's
// width or height wrap); the window moves, and the close writes the new place,
// only when its title bar is out of reach.
TEST(WindowFit, AStoredPlaceStaysWhileTheTitleBarIsInReach) {
  const QRect area(0, 0, 1920, 1040);
  TScreenArea screen(area);
  apptest::TScreenSize primary(1920, 1080);
  // The frame size is measured from a form with no stored place, so each case can check that the
  // size is unchanged.
  QSize outer;
  {
    TAppFolder bare;
    TTestForm form(bare);
    form->show();
    outer = form->frameGeometry().size();
  }
  // 2000 is past the primary width of 1920, so it wraps to 2000 - 1920 = 80; 1920 is not past it,
  // stays unwrapped, lies on no screen and is moved to 1920 minus the frame width.
  const StoredPlaceCase cases[] = {
      {"left -50 stays", -50, 100, -50, 100},
      {"partly below the screen stays", 300, 700, 300, 700},
      {"top -50 comes under the screen's top", 300, -50, 300, 0},
      {"left 1920 is on no screen", 1920, 100, 1920 - outer.width(), 100},
      {"left 2000 wraps to 80", 2000, 100, 80, 100},
  };
  for (const StoredPlaceCase& c : cases) {
    SCOPED_TRACE(c.label);
    TAppFolder folder;
    // Written with CRLF line ends in the same form that the close is expected to write back.
    const QByteArray place = QStringLiteral("[Ap]\r\nMainForm_left=%1\r\nMainForm_top=%2\r\n")
                                 .arg(c.left)
                                 .arg(c.top)
                                 .toLatin1();
    folder.Write("VeldaProject1.ini", place);
    TTestForm form(folder);
    form->show();
    EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(c.shownLeft, c.shownTop));
    EXPECT_EQ(form->frameGeometry().size(), outer);
    ASSERT_TRUE(form->close());
    EXPECT_TRUE(folder.Read("VeldaProject1.ini")
                    .startsWith(QStringLiteral("[Ap]\r\nMainForm_left=%1\r\nMainForm_top=%2\r\n")
                                    .arg(c.shownLeft)
                                    .arg(c.shownTop)
                                    .toLatin1()))
        << folder.Read("VeldaProject1.ini").toStdString();
  }
}

// ------------------------------------------------------------------ theme

// WCAG 2 relative luminance and contrast ratio.
double Luminance(QColor c) {
  // Each 0–255 channel is linearised as sRGB; the luminance is their weighted sum, 0 for black and
  // 1 for white.
  auto channel = [](double v) {
    v /= 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(QColor a, QColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  // The ratio runs from 1 for equal colours to 21 for black on white; the test below requires at
  // least 4.5.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast between the background actually drawn under a control (its
// most frequent colour) and the strongest ink drawn on it. For the controls
// with flat backgrounds: the window's own colour, or the text boxes' base.
double DrawnContrast(const QImage& image, const QRect& area) {
  // Counts every pixel's colour in the area; QRect's right and bottom are inclusive, hence <=.
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
  QRgb background = 0;
  int most = 0;
  for (const auto& [rgb, n] : counts)
    if (n > most) most = n, background = rgb;
  // Starting at 1.0 makes a single-colour area score 1; edge pixels take part too, and the maximum
  // picks the strongest ink.
  double best = 1.0;
  for (const auto& [rgb, n] : counts)
    best = std::max(best, Contrast(QColor(rgb), QColor(background)));
  return best;
}

QPalette DarkPalette() {
  QPalette dark;
  const QColor window(45, 45, 48), base(30, 30, 30), text(235, 235, 235);
  // Only the active and inactive groups are set, so the disabled colours stay as the default
  // palette has them.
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
    // Saved here and restored in TearDown, so that the dark palette does not outlast this test.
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
  // Captions and texts are filled in so that each control draws ink to measure.
  form->SetSlotCaptions({"キャラ1", "キャラ2", "キャラ3", "キャラ4", "キャラ5"});
  form->Label4->setText("キャラ1,キャラ2,キャラ3,キャラ4,キャラ5");
  form->Memo2->setPlainText("備考の文");
  // Renders the content without showing the window.
  const QImage drawn = form->Content()->grab().toImage();
  const QWidget* controls[] = {form->Label1, form->Label2, form->Label5, form->Label6,
                               form->Label8, form->Panel1, form->Panel3, form->Panel5,
                               form->Label4, form->Memo2,  form->Memo3,  form->Edit4};
  for (const QWidget* control : controls) {
    // Hidden controls are not drawn in the grab, so there is nothing to measure for them.
    if (control->isHidden()) continue;
    const QRect area(control->mapTo(form->Content(), QPoint(0, 0)), control->size());
    EXPECT_GE(DrawnContrast(drawn, area), 4.5) << control->objectName().toStdString();
  }
}

}  // namespace

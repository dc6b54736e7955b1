// Whole screenshots for the opponent: the icon row is cut out once, the cut is
// remembered per picture size, and it can be cleared or left out.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <functional>

#include "AnalysisWindowSupport.h"
#include "analysis/TekiShot.h"
#include "app/dialogs/CutDialog.h"
#include "app/window/ScreenCut.h"
#include "rtl/inifile.h"

namespace {

using app::TForm1;
using apptest::TAppFolder;
using apptest::TTestForm;

// ------------------------------------------------------------ pure rules

struct SizeCase {
  QSize size;
  bool cut;
};

TEST(ScreenCut, OnlyPicturesFarLargerThanAStripNeedACut) {
  const SizeCase cases[] = {
      {{1170, 2532}, true},                      // a phone, upright
      {{2532, 1170}, true},                      // a phone, on its side
      {{1920, 1080}, true},                      // a desktop
      {{600, 400}, true},   {{342, 93}, false},  // a strip at the working scale
      {{1026, 279}, false},                      // a strip from a sharp phone screen
      {{1100, 400}, false},                      // a wide strip with margins
      {{0, 0}, false},
  };
  for (const SizeCase& c : cases)
    EXPECT_EQ(app::NeedsCut(c.size), c.cut) << c.size.width() << "x" << c.size.height();
}

struct ParseCase {
  const char* text;
  std::optional<QRect> cut;
};

TEST(ScreenCut, ARememberedCutMustLieInsideThePicture) {
  const QSize picture(1170, 2532);
  const ParseCase cases[] = {
      {"10,20,300,90", QRect(10, 20, 300, 90)},
      {" 10, 20 ,300,90", QRect(10, 20, 300, 90)},
      {"0,0,1170,2532", QRect(0, 0, 1170, 2532)},
      {"900,20,300,90", std::nullopt},  // beyond the right edge
      {"-1,20,300,90", std::nullopt},
      {"10,20,59,90", std::nullopt},  // narrower than any strip
      {"10,20,300,19", std::nullopt},
      {"10,20,300", std::nullopt},
      {"10,20,300,9x", std::nullopt},
      {"", std::nullopt},
  };
  for (const ParseCase& c : cases)
    EXPECT_EQ(app::ParseCut(QString::fromLatin1(c.text), picture), c.cut) << c.text;
  EXPECT_EQ(app::ParseCut(app::CutText(QRect(5, 6, 70, 80)), picture), QRect(5, 6, 70, 80));
}

TEST(ScreenCut, RememberedPerPictureSizeAndForgotten) {
  TAppFolder folder;
  const QString ini = folder.File("a.ini");
  folder.Write("a.ini", "[Ap]\r\nMainForm_left=5\r\n");
  app::RememberCut(ini, {1170, 2532}, QRect(10, 20, 300, 90));
  app::RememberCut(ini, {2532, 1170}, QRect(1, 2, 400, 100));
  EXPECT_EQ(app::RememberedCut(ini, {1170, 2532}), QRect(10, 20, 300, 90));
  EXPECT_EQ(app::RememberedCut(ini, {2532, 1170}), QRect(1, 2, 400, 100));
  EXPECT_EQ(app::RememberedCut(ini, {1080, 2400}), std::nullopt);
  app::ForgetCut(ini, {1170, 2532});
  EXPECT_EQ(app::RememberedCut(ini, {1170, 2532}), std::nullopt);
  EXPECT_EQ(app::RememberedCut(ini, {2532, 1170}), QRect(1, 2, 400, 100));
  EXPECT_EQ(rtl::ReadProfileString(ini, "Ap", "MainForm_left"), "5");
}

// Within one pixel of the shown picture: three of the picture's.
void ExpectNear(const std::optional<QRect>& got, const QRect& expected) {
  ASSERT_TRUE(got.has_value());
  const int edges[][2] = {{got->left(), expected.left()},
                          {got->top(), expected.top()},
                          {got->right(), expected.right()},
                          {got->bottom(), expected.bottom()}};
  for (const auto& [a, b] : edges) EXPECT_NEAR(a, b, 3);
}

// The rectangle dragged on the scaled picture comes back in the picture's pixels.
TEST(ScreenCut, TheDraggedRectangleIsInThePicturesPixels) {
  QImage picture(1170, 2532, QImage::Format_RGB888);
  picture.fill(Qt::white);
  app::TCutView view(picture, QSize(390, 900));
  ASSERT_DOUBLE_EQ(view.Scale(), 1.0 / 3);
  EXPECT_EQ(view.size(), QSize(390, 844));
  EXPECT_EQ(view.Selection(), std::nullopt);
  QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(206, 500));
  QTest::mouseMove(&view, QPoint(150, 480));
  QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(100, 466));
  ExpectNear(view.Selection(), QRect(QPoint(300, 1398), QPoint(617, 1499)));
  // Beyond the picture the rectangle stops at its edge; too small is nothing.
  QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(300, 800));
  QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(389, 843));
  ExpectNear(view.Selection(), QRect(QPoint(900, 2400), QPoint(1166, 2528)));
  EXPECT_TRUE(QRect(0, 0, 1170, 2532).contains(*view.Selection()));
  QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(20, 12));
  EXPECT_EQ(view.Selection(), std::nullopt);
}

// ------------------------------------------------------------ the dialog

// Room the tests give the dialog's frame, as the dialog keeps it.
const QSize kFrame(16, 40);

QImage WhitePicture(QSize size) {
  QImage picture(size, QImage::Format_RGB888);
  picture.fill(Qt::white);
  return picture;
}

struct DialogFitCase {
  const char* label;
  QRect area;  // the screen's free area
  QSize picture;
};

// The dialog opens inside the screen with the whole picture in view.
TEST(CutDialog, FitsTheScreenWithTheWholePictureInView) {
  const DialogFitCase cases[] = {
      {"1366 x 768, an upright phone", {0, 0, 1366, 740}, {1170, 2532}},
      {"1366 x 768, a phone on its side", {0, 0, 1366, 740}, {2532, 1170}},
      {"1920 x 1080 at 150 %, an upright phone", {0, 0, 1280, 680}, {1170, 2532}},
      {"1920 x 1080 at 150 %, a desktop", {0, 0, 1280, 680}, {1920, 1080}},
      {"a picture smaller than the screen", {0, 0, 1920, 1040}, {600, 400}},
  };
  for (const DialogFitCase& c : cases) {
    SCOPED_TRACE(c.label);
    app::TCutDialog dialog(nullptr, WhitePicture(c.picture), c.area);
    dialog.show();
    EXPECT_LE(dialog.width() + kFrame.width(), c.area.width());
    EXPECT_LE(dialog.height() + kFrame.height(), c.area.height());
    const app::TCutView* view = dialog.View();
    EXPECT_EQ(view->Scale(), view->FitScale());
    EXPECT_TRUE(QRect(QPoint(), dialog.Scroll()->viewport()->size()).contains(view->rect()))
        << dialog.Scroll()->viewport()->width() << "x" << dialog.Scroll()->viewport()->height()
        << " " << view->width() << "x" << view->height();
    EXPECT_EQ(view->size(), QSize(int(c.picture.width() * view->Scale()),
                                  int(c.picture.height() * view->Scale())));
  }
  // Shown at its own size when it fits.
  app::TCutDialog small(nullptr, WhitePicture({600, 400}), QRect(0, 0, 1920, 1040));
  EXPECT_EQ(small.View()->Scale(), 1.0);
}

// Drags a rectangle across the middle of the shown picture.
void DragOver(app::TCutView* view) {
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(view->width() / 4, view->height() / 2));
  QTest::mouseMove(view, QPoint(view->width() / 2, view->height() / 2 + 20));
  QTest::mouseRelease(view, Qt::LeftButton, {},
                      QPoint(3 * view->width() / 4, view->height() / 2 + 40));
}

TEST(CutDialog, EscTheCloseButtonAndCancelChangeNothing) {
  const QImage picture = WhitePicture({1170, 2532});
  const QRect area(0, 0, 1366, 740);
  using Kind = app::TCutChoice::TKind;
  const std::function<void(app::TCutDialog&)> ends[] = {
      [](app::TCutDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); },
      [](app::TCutDialog& d) { d.close(); },
      [](app::TCutDialog& d) { d.CancelButton()->click(); },
  };
  for (const auto& end : ends) {
    app::TCutDialog dialog(nullptr, picture, area);
    dialog.show();
    DragOver(dialog.View());
    ASSERT_TRUE(dialog.CutButton()->isEnabled());
    end(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Choice().Kind, Kind::Cancel);
  }
  app::TCutDialog whole(nullptr, picture, area);
  whole.show();
  whole.WholeButton()->click();
  EXPECT_EQ(whole.Choice().Kind, Kind::Whole);

  app::TCutDialog cut(nullptr, picture, area);
  cut.show();
  EXPECT_FALSE(cut.CutButton()->isEnabled());
  DragOver(cut.View());
  cut.CutButton()->click();
  EXPECT_EQ(cut.Choice().Kind, Kind::Cut);
  EXPECT_EQ(cut.Choice().Rect, cut.View()->Selection());
}

TEST(CutDialog, ZoomsBetweenTheFitAndThePicturesPixels) {
  app::TCutDialog dialog(nullptr, WhitePicture({1170, 2532}), QRect(0, 0, 1366, 740));
  dialog.show();
  app::TCutView* view = dialog.View();
  const double fit = view->Scale();
  ASSERT_LT(fit, 0.5);
  QTest::keyClick(&dialog, Qt::Key_Plus);
  EXPECT_DOUBLE_EQ(view->Scale(), fit * 1.25);
  EXPECT_FALSE(QRect(QPoint(), dialog.Scroll()->viewport()->size()).contains(view->rect()));
  for (int i = 0; i < 20; ++i) QTest::keyClick(&dialog, Qt::Key_Plus);
  EXPECT_EQ(view->size(), QSize(1170, 2532));
  // A rectangle dragged while zoomed is still in the picture's pixels.
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(300, 1400));
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(642, 1493));
  ExpectNear(view->Selection(), QRect(QPoint(300, 1400), QPoint(641, 1492)));
  for (int i = 0; i < 20; ++i) QTest::keyClick(&dialog, Qt::Key_Minus);
  EXPECT_DOUBLE_EQ(view->Scale(), fit);
}

// ------------------------------------------------------------ the window

constexpr std::array<quint32, 5> kIcons = {7, 23, 41, 12, 55};

rtl::TBitmap Strip() { return analysis::SyntheticFormationShot(kIcons); }

// A phone's screenshot: light above the strip (as the edge scans see a
// screen's top rows), a dark banner, coloured panels, and the strip at `at`.
QImage PhoneShot(QPoint at, QSize size = {1170, 2532}) {
  QImage shot(size, QImage::Format_RGB888);
  shot.fill(QColor(232, 236, 240));
  QPainter painter(&shot);
  painter.fillRect(QRect(0, 200, size.width(), 110), QColor(30, 40, 70));
  for (int i = 0; i < 6; ++i)
    painter.fillRect(QRect(60 + i * 170, at.y() + 400, 150, 300),
                     QColor::fromHsv(i * 50, 160, 200));
  painter.drawImage(at, Strip().Image());
  return shot;
}

class CutWindow : public ::testing::Test {
 protected:
  static constexpr QPoint kAt{300, 1400};
  TAppFolder folder;
  std::unique_ptr<TTestForm> form = std::make_unique<TTestForm>(folder);
  TForm1& F() { return *form->Form; }
  QRect StripRect() const { return QRect(kAt, Strip().Image().size()); }
  QStringList Slots() {
    QStringList captions;
    for (int k = 1; k <= 5; ++k) captions << F().Slot(k)->text();
    return captions;
  }
  // The leftmost icon goes to the last slot.
  QStringList Expected() {
    QStringList names;
    for (auto it = kIcons.rbegin(); it != kIcons.rend(); ++it) names << apptest::SynthName(*it);
    return names;
  }
  QString IniValue(QSize size) {
    return rtl::ReadProfileString(folder.File("VeldaProject1.ini"), "Cut", app::CutKey(size));
  }
};

TEST_F(CutWindow, AWholeScreenshotIsCutOnceAndRecognisedLikeTheStrip) {
  apptest::AddSyntheticBook(F(), 60);
  const QImage phone = PhoneShot(kAt);
  form->Dialogs->CutAnswer = StripRect();
  apptest::PutImageOnClipboard(rtl::TBitmap(phone));
  F().Button25->click();
  EXPECT_EQ(form->Dialogs->CutAskedFor, std::vector<QSize>{phone.size()});
  EXPECT_EQ(F().Image1->Picture().Image(), Strip().Image());
  EXPECT_EQ(F().Image3->Picture().Image(), Strip().Image());
  EXPECT_FALSE(F().LabelCut->isHidden());
  EXPECT_TRUE(F().LabelCut->text().contains("1170×2532"));
  EXPECT_EQ(IniValue(phone.size()), app::CutText(StripRect()));
  F().Button26->click();
  EXPECT_EQ(Slots(), Expected());

  // The next start cuts a picture of that size without asking, from a file too.
  form.reset();
  form = std::make_unique<TTestForm>(folder);
  apptest::AddSyntheticBook(F(), 60);
  ASSERT_TRUE(phone.save(folder.File("phone.png")));
  F().LoadTekiImageFile(folder.File("phone.png"));
  EXPECT_TRUE(form->Dialogs->CutAskedFor.empty());
  EXPECT_EQ(F().Image1->Picture().Image(), Strip().Image());
  F().Button26->click();
  EXPECT_EQ(Slots(), Expected());
  // Another size asks again.
  F().PasteTekiImage(PhoneShot({100, 900}, {1080, 2400}));
  EXPECT_EQ(form->Dialogs->CutAskedFor, std::vector<QSize>{QSize(1080, 2400)});
  EXPECT_TRUE(form->Dialogs->Errors.empty());
}

// The own formation's whole screenshot is cut too, so that a record stores the
// strip and not the whole screen; its rectangle is its own.
TEST_F(CutWindow, TheAttackScreenshotIsCutAsTheOpponents) {
  const QImage phone = PhoneShot(kAt);
  form->Dialogs->CutAnswer = StripRect();
  F().PasteMikataImage(phone);
  EXPECT_EQ(form->Dialogs->CutAskedFor, std::vector<QSize>{phone.size()});
  EXPECT_EQ(F().Image4->Picture().Image(), Strip().Image());
  EXPECT_EQ(F().Image5->Picture().Image(), Strip().Image());
  EXPECT_EQ(rtl::ReadProfileString(folder.File("VeldaProject1.ini"), "Cut",
                                   app::CutKey(phone.size(), app::TCutSide::Mikata)),
            app::CutText(StripRect()));
  EXPECT_EQ(IniValue(phone.size()), "");
  // The next one of that size is cut without asking; the opponent's still asks.
  form->Dialogs->CutAnswer.reset();
  F().PasteMikataImage(phone);
  EXPECT_EQ(form->Dialogs->CutAskedFor.size(), 1u);
  EXPECT_EQ(F().Image5->Picture().Image(), Strip().Image());
  F().PasteTekiImage(phone);
  EXPECT_EQ(form->Dialogs->CutAskedFor.size(), 2u);
  EXPECT_TRUE(form->Dialogs->Errors.empty());
}

// Esc and the dialog's close button leave the pictures and the settings as they were.
TEST_F(CutWindow, ACancelledCutChangesNothing) {
  const QImage phone = PhoneShot(kAt);
  F().PasteTekiImage(Strip().Image());
  F().PasteMikataImage(Strip().Image());
  ASSERT_TRUE(form->Dialogs->CutAskedFor.empty());
  form->Dialogs->CutCancelled = true;
  F().PasteTekiImage(phone);
  F().PasteMikataImage(phone);
  F().CutAgain->trigger();
  EXPECT_EQ(form->Dialogs->CutAskedFor.size(), 3u);
  EXPECT_EQ(F().Image1->Picture().Image(), Strip().Image());
  EXPECT_EQ(F().Image3->Picture().Image(), Strip().Image());
  EXPECT_EQ(F().Image5->Picture().Image(), Strip().Image());
  EXPECT_TRUE(F().LabelCut->isHidden());
  EXPECT_FALSE(folder.Exists("VeldaProject1.ini"));
  EXPECT_TRUE(form->Dialogs->Errors.empty());
}

// A cut remembered for a screen of another layout holds no icon row there: the
// dialog opens again instead of naming nothing.
TEST_F(CutWindow, ARememberedCutWithoutAnIconRowAsksAgain) {
  apptest::AddSyntheticBook(F(), 60);
  const QImage phone = PhoneShot(kAt);
  const QRect plain(0, 600, 400, 150);  // the light background only
  app::RememberCut(folder.File("VeldaProject1.ini"), phone.size(), plain);
  form->Dialogs->CutAnswer = StripRect();
  F().PasteTekiImage(phone);
  EXPECT_EQ(form->Dialogs->CutAskedFor, std::vector<QSize>{phone.size()});
  EXPECT_EQ(F().Image1->Picture().Image(), Strip().Image());
  EXPECT_EQ(IniValue(phone.size()), app::CutText(StripRect()));
  F().Button26->click();
  EXPECT_EQ(Slots(), Expected());
  // A remembered cut that shows the row is used without asking.
  F().PasteTekiImage(phone);
  EXPECT_EQ(form->Dialogs->CutAskedFor.size(), 1u);
  EXPECT_TRUE(form->Dialogs->Errors.empty());
}

TEST_F(CutWindow, TheCutIsClearedOrLeftOut) {
  const QImage phone = PhoneShot(kAt);
  form->Dialogs->CutAnswer = StripRect();
  F().PasteTekiImage(phone);
  ASSERT_EQ(F().Image1->Picture().Image(), Strip().Image());
  ASSERT_FALSE(F().ButtonCutClear->isHidden());

  // "切り取り解除" forgets the rectangle and opens the dialog on the whole picture.
  const QRect other(StripRect().adjusted(-20, -10, 20, 10));
  form->Dialogs->CutAnswer = other;
  F().ButtonCutClear->click();
  EXPECT_EQ(form->Dialogs->CutAskedFor, std::vector<QSize>(2, phone.size()));
  EXPECT_EQ(F().Image1->Picture().Image(), rtl::TBitmap(phone.copy(other)).Image());
  EXPECT_EQ(IniValue(phone.size()), app::CutText(other));
  // Cancelled there, the whole picture stays and no rectangle is remembered.
  form->Dialogs->CutCancelled = true;
  F().ButtonCutClear->click();
  form->Dialogs->CutCancelled = false;
  EXPECT_EQ(F().Image1->Picture().Image(), rtl::TBitmap(phone).Image());
  EXPECT_TRUE(F().LabelCut->isHidden());
  EXPECT_TRUE(F().ButtonCutClear->isHidden());
  EXPECT_EQ(IniValue(phone.size()), "");

  // Pasted uncut: the remembered cut stays, the picture is whole.
  form->Dialogs->CutAnswer = StripRect();
  F().PasteTekiImage(phone);
  ASSERT_EQ(form->Dialogs->CutAskedFor.size(), 4u);
  apptest::PutImageOnClipboard(rtl::TBitmap(phone));
  F().PasteUncut->trigger();
  EXPECT_EQ(F().Image1->Picture().Image(), rtl::TBitmap(phone).Image());
  EXPECT_EQ(form->Dialogs->CutAskedFor.size(), 4u);
  EXPECT_EQ(IniValue(phone.size()), app::CutText(StripRect()));
  EXPECT_TRUE(form->Dialogs->Errors.empty());
}

// A picture whose top rows hold no icon row: recognition goes on with the
// fallback edges, shows the result, and says beside it why and how to cut;
// the cut then reads it and the note goes.
TEST_F(CutWindow, NoIconRowPointsToTheCut) {
  apptest::AddSyntheticBook(F(), 60);
  const QImage shots[] = {PhoneShot(kAt), PhoneShot({100, 90}, {600, 260})};
  const QRect strips[] = {StripRect(), QRect(QPoint(100, 90), Strip().Image().size())};
  for (int i = 0; i < 2; ++i) {
    form->Dialogs->CutAnswer.reset();
    F().PasteTekiImage(shots[i]);  // the dialog answered "use the whole picture"
    F().Button26->click();
    EXPECT_TRUE(form->Dialogs->Errors.empty());
    EXPECT_EQ(Slots(), QStringList(5, QStringLiteral("未登録")));
    EXPECT_EQ(F().Label4->text(), QStringList(5, QStringLiteral("未登録")).join(u','));
    EXPECT_TRUE(F().LabelNoIconRow->isVisibleTo(F().Content()));
    EXPECT_TRUE(F().LabelNoIconRow->text().startsWith(analysis::NoIconRowMessage()));
    EXPECT_TRUE(F().LabelNoIconRow->text().contains("アイコンの範囲を切り取る"));

    form->Dialogs->CutAnswer = strips[i];
    F().CutAgain->trigger();
    EXPECT_EQ(F().Image1->Picture().Image(), Strip().Image());
    F().Button26->click();
    EXPECT_EQ(Slots(), Expected());
    EXPECT_FALSE(F().LabelNoIconRow->isVisibleTo(F().Content()));
    EXPECT_TRUE(form->Dialogs->Errors.empty());
  }
}

TEST_F(CutWindow, CuttingWithoutAPictureSaysWhatToDo) {
  form->Dialogs->CutAnswer = QRect(0, 0, 100, 50);
  F().CutAgain->trigger();
  EXPECT_TRUE(form->Dialogs->CutAskedFor.empty());
  ASSERT_EQ(form->Dialogs->Messages.size(), 1u);
  EXPECT_FALSE(F().Image1->HasPicture());
}

}  // namespace

// Whole screenshots for the opponent: the icon row is cut out once, the cut is
// remembered per picture size, and it can be cleared or left out.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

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
  // Another size asks again; the attack screenshot is never cut.
  F().PasteTekiImage(PhoneShot({100, 900}, {1080, 2400}));
  EXPECT_EQ(form->Dialogs->CutAskedFor, std::vector<QSize>{QSize(1080, 2400)});
  F().PasteMikataImage(phone);
  EXPECT_EQ(F().Image5->Picture().Image().size(), phone.size());
  EXPECT_EQ(form->Dialogs->CutAskedFor.size(), 1u);
  EXPECT_TRUE(form->Dialogs->Errors.empty());
}

TEST_F(CutWindow, TheCutIsClearedOrLeftOut) {
  const QImage phone = PhoneShot(kAt);
  form->Dialogs->CutAnswer = StripRect();
  F().PasteTekiImage(phone);
  ASSERT_EQ(F().Image1->Picture().Image(), Strip().Image());
  ASSERT_FALSE(F().ButtonCutClear->isHidden());

  F().ButtonCutClear->click();
  EXPECT_EQ(F().Image1->Picture().Image(), rtl::TBitmap(phone).Image());
  EXPECT_TRUE(F().LabelCut->isHidden());
  EXPECT_TRUE(F().ButtonCutClear->isHidden());
  EXPECT_EQ(IniValue(phone.size()), "");

  // Pasted uncut: the remembered cut stays, the picture is whole.
  F().PasteTekiImage(phone);
  ASSERT_EQ(form->Dialogs->CutAskedFor.size(), 2u);
  apptest::PutImageOnClipboard(rtl::TBitmap(phone));
  F().PasteUncut->trigger();
  EXPECT_EQ(F().Image1->Picture().Image(), rtl::TBitmap(phone).Image());
  EXPECT_EQ(form->Dialogs->CutAskedFor.size(), 2u);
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

// Screenshots in the window: paste from the clipboard, zoom, the automatic size
// adjustments, and storing and comparing icon parameters.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "AnalysisWindowSupport.h"
#include "analysis/GazouPara.h"
#include "analysis/IconFeatures.h"
#include "analysis/Recognition.h"
#include "rtl/errors.h"
#include "rtl/floatformat.h"
#include "util/PelkStatistics.h"

namespace {

using app::TForm1;
using app::TImageControl;
using apptest::AddChara;
using apptest::MemoLines;
using apptest::StripPicture;
using apptest::TAppFolder;
using apptest::TTestForm;

// Each test gets a fresh temporary folder and a window opened in it. The folder is declared first,
// so it exists when the window is built and outlives it.
class ScreenshotWindow : public ::testing::Test {
 protected:
  TAppFolder folder;
  TTestForm form{folder};
  TForm1& F() { return *form.Form; }
};

// Neighbouring pixels differ, so any shift or scaling changes the image; each channel wraps at
// 256.
rtl::TBitmap Gradient(int w, int h) {
  rtl::TBitmap picture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) picture.SetPixel(x, y, QColor(x % 256, y % 256, (x + y) % 256));
  return picture;
}

// What a redraw from the hidden copy at this scale shows.
rtl::TBitmap Redrawn(const rtl::TBitmap& copy, double rate) {
  // The expected picture: a white bitmap of the truncated scaled size, with the copy stretched
  // over all of it.
  const int w = analysis::ScaledExtent(copy.Width(), rate);
  const int h = analysis::ScaledExtent(copy.Height(), rate);
  rtl::TBitmap picture(w, h, Qt::white);
  picture.StretchDraw(QRect(0, 0, w, h), copy);
  return picture;
}

// ------------------------------------------------------- paste and zoom

struct PairCase {
  const char* label;
  // Pointers to members of the window pick, for one screenshot pair, the paste button, the shown
  // image, its hidden full-size copy, the zoom slider and the label that shows the slider's
  // position.
  QPushButton* TForm1::*paste;
  TImageControl* TForm1::*work;
  TImageControl* TForm1::*copy;
  QSlider* TForm1::*bar;
  QLabel* TForm1::*position;
};

// Each label also becomes the name of its instantiated tests.
const PairCase kPairs[] = {
    {"opponent", &TForm1::Button25, &TForm1::Image1, &TForm1::Image3, &TForm1::TrackBar1,
     &TForm1::Label3},
    {"attack", &TForm1::Button28, &TForm1::Image4, &TForm1::Image5, &TForm1::TrackBar2,
     &TForm1::Label6},
};

class ScreenshotPair : public ScreenshotWindow, public ::testing::WithParamInterface<PairCase> {
 protected:
  // These read the current pair's controls from the window, so one test body drives either pair.
  TImageControl* Work() { return F().*GetParam().work; }
  TImageControl* Copy() { return F().*GetParam().copy; }
  QSlider* Bar() { return F().*GetParam().bar; }
  void Paste() { (F().*GetParam().paste)->click(); }
};

// A paste fills both the shown image and the hidden copy with the same picture at its own size,
// and it sets the slider to 100.
TEST_P(ScreenshotPair, PasteTakesTheClipboardBitmapIntoBothImages) {
  const rtl::TBitmap picture = Gradient(210, 70);
  apptest::PutImageOnClipboard(picture);
  Paste();
  for (TImageControl* image : {Work(), Copy()}) {
    EXPECT_EQ(image->Picture().Image(), picture.Image());
    EXPECT_EQ(image->size(), QSize(210, 70));
  }
  EXPECT_EQ(Bar()->value(), 100);
  EXPECT_TRUE(form.Dialogs->Errors.empty());
}

// The first paste succeeds; the second is refused, and both images still hold the first picture.
TEST_P(ScreenshotPair, APictureAboveTheCapIsRefusedAndBothImagesStay) {
  const rtl::TBitmap picture = Gradient(210, 70);
  apptest::PutImageOnClipboard(picture);
  Paste();
  // One bit a pixel keeps the test small; the cap counts pixels.
  QImage huge(9000, 9000, QImage::Format_Mono);
  huge.fill(0);
  QGuiApplication::clipboard()->setImage(huge);
  Paste();
  ASSERT_EQ(form.Dialogs->Errors.size(), 1u);
  // The error text carries the refused size.
  EXPECT_EQ(form.Dialogs->Errors[0], rtl::TooLargeImageMessage(QSize(9000, 9000)));
  for (TImageControl* image : {Work(), Copy()})
    EXPECT_EQ(image->Picture().Image(), picture.Image());
}

// A clipboard with text only empties both images without any dialog, and the controls keep their
// earlier size.
TEST_P(ScreenshotPair, PasteWithoutBitmapEmptiesBothSilently) {
  apptest::PutImageOnClipboard(Gradient(210, 70));
  Paste();
  apptest::PutTextOnClipboard(QStringLiteral("no picture"));
  Paste();
  for (TImageControl* image : {Work(), Copy()}) {
    EXPECT_FALSE(image->HasPicture());
    EXPECT_EQ(image->size(), QSize(210, 70));  // the size stays
  }
  EXPECT_TRUE(form.Dialogs->Errors.empty());
  EXPECT_TRUE(form.Dialogs->Messages.empty());
}

// The slider is moved away first, so the paste's return to 100 is a real change that redraws.
TEST_P(ScreenshotPair, PasteMovesTheZoomBackAndItsChangeRedrawsAtPointEight) {
  apptest::PutImageOnClipboard(Gradient(100, 60));
  Paste();
  Bar()->setValue(150);
  const rtl::TBitmap picture = Gradient(210, 70);
  apptest::PutImageOnClipboard(picture);
  Paste();
  EXPECT_EQ(Bar()->value(), 100);
  EXPECT_EQ(Copy()->Picture().Image(), picture.Image());
  // Position 100 draws at 0.8: 210 × 0.8 = 168 and 70 × 0.8 = 56.
  EXPECT_EQ(Work()->Picture().Image(), Redrawn(picture, 0.8).Image());
  EXPECT_EQ(Work()->size(), QSize(168, 56));
}

TEST_P(ScreenshotPair, ZoomRedrawsFromTheHiddenCopy) {
  const rtl::TBitmap picture = Gradient(301, 90);
  apptest::PutImageOnClipboard(picture);
  Paste();
  // The rate is 0.3 plus the position divided by 200. For example, 150 gives 0.3 + 0.75 = 1.05,
  // and 101 gives 0.805.
  const std::pair<int, double> positions[] = {{150, 1.05}, {0, 0.3}, {200, 1.3}, {101, 0.805}};
  for (const auto& [p, rate] : positions) {
    Bar()->setValue(p);
    EXPECT_EQ((F().*GetParam().position)->text(), QString::number(p));
    EXPECT_EQ(Work()->Picture().Image(), Redrawn(picture, rate).Image()) << p;
    EXPECT_EQ(Work()->size(), Redrawn(picture, rate).Image().size()) << p;
    // Zooming never touches the hidden copy, so each redraw starts from the pasted picture.
    EXPECT_EQ(Copy()->Picture().Image(), picture.Image());
  }
}

TEST_P(ScreenshotPair, ZoomSizesTruncateTheExtendedProduct) {
  apptest::PutImageOnClipboard(Gradient(300, 100));
  Paste();
  Bar()->setValue(0);  // 300 and 100 times the double nearest 0.3
  // The double nearest 0.3 lies just below it, so the products fall just short of 90 and 30, and
  // truncation gives 89 and 29.
  EXPECT_EQ(Work()->size(), QSize(89, 29));
  EXPECT_EQ(Work()->Picture().Width(), 89);
  EXPECT_EQ(Work()->Picture().Height(), 29);
}

// The pair's label becomes the name of each test.
INSTANTIATE_TEST_SUITE_P(Pairs, ScreenshotPair, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.label); });

// CopyImageTo returns true both when it fills the image and when the clipboard holds only text; in
// the second case it empties the image but keeps its size.
TEST_F(ScreenshotWindow, CopyImageToFillsOneImageOrEmptiesIt) {
  const rtl::TBitmap picture = Gradient(64, 40);
  apptest::PutImageOnClipboard(picture);
  EXPECT_TRUE(F().CopyImageTo(F().Image2));
  EXPECT_EQ(F().Image2->Picture().Image(), picture.Image());
  EXPECT_EQ(F().Image2->size(), QSize(64, 40));
  apptest::PutTextOnClipboard("text only");
  EXPECT_TRUE(F().CopyImageTo(F().Image2));
  EXPECT_FALSE(F().Image2->HasPicture());
  EXPECT_EQ(F().Image2->size(), QSize(64, 40));
}

// Button29 empties only the shown attack image. Slider position 140 means 0.3 + 0.7 = 1.0, so the
// redraw reproduces the kept copy unscaled.
TEST_F(ScreenshotWindow, ClearingTheAttackShotKeepsItsCopyForTheZoom) {
  const rtl::TBitmap picture = Gradient(120, 50);
  F().PasteMikataImage(picture.Image());
  F().Button29->click();
  EXPECT_FALSE(F().Image4->HasPicture());
  EXPECT_EQ(F().Image5->Picture().Image(), picture.Image());
  F().TrackBar2->setValue(140);
  EXPECT_EQ(F().Image4->Picture().Image(), Redrawn(picture, 1.0).Image());
}

// With nothing ever pasted, the redraw leaves an empty picture of size zero, while the label still
// follows the slider.
TEST_F(ScreenshotWindow, FirstZoomWithoutAnyPasteLeavesAnEmptyImageOfSizeZero) {
  F().TrackBar2->setValue(120);
  EXPECT_FALSE(F().Image4->HasPicture());
  EXPECT_EQ(F().Image4->size(), QSize(0, 0));
  EXPECT_EQ(F().Label6->text(), "120");
}

// -------------------------------------------------------- size adjustment

bool IsBlack(const TImageControl* image, int x, int y) {
  // The test pictures hold only grey 250 and grey 60, so a pure black pixel can only be a mark
  // drawn by the adjustment.
  return image->Picture().Pixel(x, y) == Qt::black;
}

// The parameter is d, the distance between the two dark columns the adjustment measures.
class ScreenshotSizeAdjust : public ScreenshotWindow, public ::testing::WithParamInterface<int> {};

TEST_P(ScreenshotSizeAdjust, OpponentShotKeptOnlyInsideTheBand) {
  const int d = GetParam();
  // The opponent band is 309 to 326 inclusive. A width inside it keeps the picture's size and
  // draws marks; a width outside it redraws from the copy at 317 / d. For example, d = 300 gives a
  // rate of about 1.057.
  const bool kept = d >= 309 && d <= 326;
  const rtl::TBitmap picture = StripPicture(d);
  F().PasteTekiImage(picture.Image());
  F().Button34->click();
  ASSERT_TRUE(form.Dialogs->Errors.empty());
  if (kept) {
    EXPECT_EQ(F().Image1->size(), picture.Image().size());
    // Marked: the left pixel of every row, the right pixel of row 30 only.
    for (int y = 30; y <= 40; ++y) EXPECT_TRUE(IsBlack(F().Image1, 10, y)) << y;
    EXPECT_TRUE(IsBlack(F().Image1, 10 + d, 30));
    EXPECT_FALSE(IsBlack(F().Image1, 10 + d, 31));
  } else {
    // The redraw comes from the hidden copy, so it holds no marks.
    EXPECT_EQ(F().Image1->Picture().Image(), Redrawn(picture, 317.0 / d).Image());
    EXPECT_EQ(F().Image1->size(), Redrawn(picture, 317.0 / d).Image().size());
  }
  // Whatever the adjustment does, the hidden copy keeps the paste unchanged.
  EXPECT_EQ(F().Image3->Picture().Image(), picture.Image());
}

INSTANTIATE_TEST_SUITE_P(MeasuredWidths, ScreenshotSizeAdjust,
                         ::testing::Values(300, 308, 309, 317, 326, 327), [](const auto& info) {
                           return std::string("d").append(std::to_string(info.param));
                         });

TEST_F(ScreenshotWindow, OpponentShotSizeIsTruncatedInExtendedPrecision) {
  // 282 x 251, the strip measuring 251: 317 / 251 times 251 is just below 317.
  const rtl::TBitmap picture = apptest::StripPicture(251, 251);
  // The width is 10 + 251 + 1 + 20 = 282.
  ASSERT_EQ(picture.Width(), 282);
  F().PasteTekiImage(picture.Image());
  F().Button34->click();
  ASSERT_TRUE(form.Dialogs->Errors.empty());
  // 282 × 317 / 251 is about 356.2, which truncates to 356. The height lands just under 317 and
  // truncates to 316.
  EXPECT_EQ(F().Image1->size(), QSize(356, 316));
  EXPECT_EQ(F().Image1->Picture().Image().size(), QSize(356, 316));
}

// The attack adjustment aims at 313, so a strip that already measures 313 gives rate 1. The redraw
// from the copy then equals the paste, with no marks.
TEST_F(ScreenshotWindow, AttackShotIsAlwaysRedrawn) {
  const rtl::TBitmap picture = StripPicture(313);
  F().PasteMikataImage(picture.Image());
  F().Button35->click();
  // Scale 1 from the copy: the same picture without the marks.
  EXPECT_EQ(F().Image4->Picture().Image(), picture.Image());
}

// This measures the strip in what the control shows now and limits the scan to the control's
// width, as the adjustment itself does.
qint32 MeasuredWidth(const TImageControl* image) {
  rtl::TBitmap probe(image->Picture());
  return analysis::ScanStripEdges(probe, image->width(), false).Width();
}

TEST_F(ScreenshotWindow, SecondPressOfTheAttackAdjustmentUndoesTheFirst) {
  analysis::TSyntheticScreen screen;
  screen.Scale = 1.1;
  const rtl::TBitmap shot = analysis::SyntheticFormationShot({1, 2, 3, 4, 5}, screen);
  F().PasteMikataImage(shot.Image());
  const qint32 first = MeasuredWidth(F().Image4);
  F().Button35->click();
  // The first press scales the original width by 313 / first, which brings the measured strip to
  // about 313.
  EXPECT_EQ(F().Image4->width(), analysis::ScaledExtent(shot.Width(), 313.0 / first));
  const qint32 second = MeasuredWidth(F().Image4);
  EXPECT_NEAR(second, 313, 2);
  // The second press measures about 313 and scales the original copy again, not the enlarged
  // picture. The width therefore comes back to within 1% of the paste, with no stacked
  // enlargement.
  F().Button35->click();
  EXPECT_EQ(F().Image4->width(), analysis::ScaledExtent(shot.Width(), 313.0 / second));
  EXPECT_NEAR(F().Image4->width(), shot.Width(), 0.01 * shot.Width());

  // The opponent's adjustment stays put once the strip lies in the band.
  F().PasteTekiImage(shot.Image());
  // Once the opponent strip lies in the band, the second press keeps the picture as it is.
  F().Button34->click();
  const QSize once = F().Image1->size();
  EXPECT_NE(once, shot.Image().size());
  EXPECT_TRUE(analysis::WithinTekiBand(MeasuredWidth(F().Image1)));
  F().Button34->click();
  EXPECT_EQ(F().Image1->size(), once);
  EXPECT_TRUE(form.Dialogs->Errors.empty());
}

// A single dark column puts both edges at the same x, so the strip measures zero.
TEST_F(ScreenshotWindow, StripOfWidthZeroEmptiesTheAttackShotWithTheRangeError) {
  rtl::TBitmap picture(100, 60, QColor(250, 250, 250));
  for (int y = 30; y <= 40; ++y) picture.SetPixel(50, y, QColor(60, 60, 60));
  F().PasteMikataImage(picture.Image());
  F().Button35->click();
  // A zero width reports the range error and empties the shown attack image.
  EXPECT_EQ(form.Dialogs->Errors, std::vector<QString>{rtl::msg::RangeError});
  EXPECT_FALSE(F().Image4->HasPicture());
}

TEST_F(ScreenshotWindow, AStripOfAFewPixelsIsNotBlownUpBeyondMemory) {
  F().PasteMikataImage(StripPicture(1).Image());  // scale 313 would need 10016 x 18780 pixels
  F().Button35->click();
  // The error names the scale (拡大率), and the hidden copy is left as it was.
  ASSERT_EQ(form.Dialogs->Errors.size(), 1u);
  EXPECT_TRUE(form.Dialogs->Errors[0].contains(QStringLiteral("拡大率")));
  EXPECT_EQ(F().Image5->Picture().Width(), StripPicture(1).Width());  // the copy is kept
}

TEST_F(ScreenshotWindow, AdjustmentMeasuresWithTheControlsWidth) {
  F().PasteMikataImage(StripPicture(360).Image());  // control and copy 391 wide
  const rtl::TBitmap stored = StripPicture(250);    // 281 wide
  F().ShowStoredScreenshot(stored.SaveToBytes());
  // Showing the stored picture leaves the control at the paste's width, so the scan still reaches
  // columns the stored picture lacks.
  ASSERT_EQ(F().Image4->width(), 391);
  F().Button35->click();
  // Columns 390 down to 341 lie past the stored picture: LRight = 391 - 51.
  // The stored screenshot shown is redrawn from itself, not from the paste.
  const double rate = 313.0 / (340 - 10);
  EXPECT_EQ(F().Image4->Picture().Image(), Redrawn(stored, rate).Image());
  // The result differs in width from a redraw of the hidden paste copy, which shows that the
  // redraw source is the stored picture.
  EXPECT_NE(F().Image4->Picture().Width(), Redrawn(F().Image5->Picture(), rate).Width());
  EXPECT_TRUE(form.Dialogs->Errors.empty());
}

// ----------------------------------------------------- icon parameters

std::vector<qint32> IconValues(quint32 character) {
  // The feature values computed from the synthetic icon of one character.
  return analysis::GetIconFeatures(analysis::SyntheticIcon(character));
}

TEST_F(ScreenshotWindow, ParametersAreStoredOnlyIntoThePickedCharacter) {
  const QString seven = analysis::FormatGazouPara(IconValues(7));
  const QString eight = analysis::FormatGazouPara(IconValues(8));
  records::TRefItem* a = AddChara(F(), "A", seven);
  records::TRefItem* b = AddChara(F(), "B", QString());
  F().Edit2->setText(eight);
  // Button22 stores Edit2's text into the picked character DChara. With none picked, no record
  // changes.
  F().Button22->click();  // nothing picked yet
  EXPECT_EQ(a->GetStringByName("GazouPara"), seven);
  EXPECT_EQ(b->GetStringByName("GazouPara"), "");

  F().DChara = b;
  F().Button22->click();
  EXPECT_EQ(b->GetStringByName("GazouPara"), eight);
  F().DChara = a;
  F().Edit2->setText(" " + eight);  // the integer conversion skips leading spaces
  F().Button22->click();
  // The text is stored exactly as typed, leading space included.
  EXPECT_EQ(a->GetStringByName("GazouPara"), " " + eight);
  EXPECT_TRUE(form.Dialogs->Messages.empty());
}

// Edit2 holds other texts too (the battle count after a start): none of them
// may become a character's parameters.
TEST_F(ScreenshotWindow, StoringAnythingButAParameterTextIsRefused) {
  const std::vector<qint32> values = IconValues(7);
  // The values one short and one too many, and below, a text whose last field starts with a
  // letter.
  const std::vector<qint32> shorter(values.begin(), values.end() - 1);
  std::vector<qint32> longer = values;
  longer.push_back(1);
  QString bad = analysis::FormatGazouPara(values);
  bad[bad.lastIndexOf(u',') + 1] = u'q';
  const QString refused[] = {"",
                             "登録Party数= 10",
                             "Edit2(設計)",
                             analysis::FormatGazouPara(shorter),
                             analysis::FormatGazouPara(longer),
                             bad};
  const QString kept = analysis::FormatGazouPara(IconValues(3));
  records::TRefItem* a = AddChara(F(), "A", kept);
  F().DChara = a;
  for (const QString& text : refused) {
    SCOPED_TRACE(text.toStdString());
    form.Dialogs->Messages.clear();
    F().Edit2->setText(text);
    F().Button22->click();
    EXPECT_EQ(a->GetStringByName("GazouPara"), kept);
    ASSERT_EQ(form.Dialogs->Messages.size(), 1u);
    // Each refusal names the required count, kFeatureCount integers.
    EXPECT_TRUE(form.Dialogs->Messages[0].contains(QString::number(analysis::kFeatureCount) +
                                                   QStringLiteral(" 個の整数")));
  }
  EXPECT_TRUE(form.Dialogs->Errors.empty());
}

struct CompareCase {
  const char* label;
  std::vector<qint32> probe;
  // The line the comparison is expected to append to Memo1.
  QString line;  // empty: no line
};

class AnalysisCompare : public ScreenshotWindow,
                        public ::testing::WithParamInterface<CompareCase> {};

std::vector<qint32> Negated(std::vector<qint32> values) {
  for (qint32& v : values) v = -v;
  return values;
}

// B is A with block 9 in place of block 1: close to A, but not the same.
std::vector<qint32> NearA() {
  std::vector<qint32> values = IconValues(7);
  // The last three values overwrite the first three.
  std::copy(values.end() - 3, values.end(), values.begin());
  return values;
}

double Correl(const std::vector<qint32>& x, const std::vector<qint32>& y) {
  double r = 0;
  util::GetSoukanR(&x, &y, r);
  return r;
}

// A line names the two best matches as "name= r". A and C hold the same values, so a probe equal
// to A scores 1 with both. Probes that match no record closely give two unnamed zeros, and a probe
// with fewer than ten fields adds no line.
std::vector<CompareCase> CompareCases() {
  const std::vector<qint32> a = IconValues(7);
  const std::vector<qint32> b = NearA();
  const QString rAB = rtl::FloatToStr(Correl(a, b));
  return {
      {"own text: best and its duplicate", a, "A= 1, C= 1"},
      {"the second character", b, "B= 1, A= " + rAB},
      {"negative with every record", Negated(a), "= 0, = 0"},
      {"all values equal", std::vector<qint32>(27, 500), "= 0, = 0"},
      {"a count no record has", std::vector<qint32>(a.begin(), a.begin() + 20), "= 0, = 0"},
      {"fewer than ten fields", std::vector<qint32>(a.begin(), a.begin() + 9), ""},
  };
}

TEST_P(AnalysisCompare, PastedProbeAgainstEveryCharacter) {
  // The correlation must lie strictly between 0 and 1 for B's case to rank B first and A second
  // with a value below 1.
  ASSERT_GT(Correl(IconValues(7), NearA()), 0.0);
  ASSERT_LT(Correl(IconValues(7), NearA()), 1.0);
  AddChara(F(), "A", analysis::FormatGazouPara(IconValues(7)));
  AddChara(F(), "B", analysis::FormatGazouPara(NearA()));
  AddChara(F(), "C", analysis::FormatGazouPara(IconValues(7)));
  // D has no parameters to compare with.
  AddChara(F(), "D", QString());
  const QString probe = analysis::FormatGazouPara(GetParam().probe);
  apptest::PutTextOnClipboard(probe);
  // Edit3 is overwritten by the pasted probe.
  F().Edit3->setText("old");
  const QStringList before = MemoLines(F().Memo1);
  F().Button23->click();
  EXPECT_EQ(F().Edit3->text(), probe);
  QStringList expected = before;
  if (!GetParam().line.isEmpty()) expected << GetParam().line;
  EXPECT_EQ(MemoLines(F().Memo1), expected);
  EXPECT_TRUE(form.Dialogs->Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Probes, AnalysisCompare, ::testing::ValuesIn(CompareCases()),
                         apptest::LabelName());

TEST_F(ScreenshotWindow, PastedParameterTextsKeepOnlyTheirFirstLine) {
  AddChara(F(), "A", analysis::FormatGazouPara(IconValues(7)));
  const QString probe = analysis::FormatGazouPara(IconValues(7));
  F().show();
  // Each ending is cut at the first line break, whether it is LF, CRLF or CR.
  for (const char* rest : {"\n", "\r\n", "\r", "\nA,B,C", "\r\n\r\nnext"}) {
    SCOPED_TRACE(testing::PrintToString(QString::fromLatin1(rest)));
    apptest::PutTextOnClipboard(probe + QString::fromLatin1(rest));
    const QStringList before = MemoLines(F().Memo1);
    F().Button23->click();
    EXPECT_EQ(F().Edit3->text(), probe);
    EXPECT_EQ(MemoLines(F().Memo1), before + QStringList{"A= 1, = 0"});
    // The keyboard's paste into the parameter box does the same.
    F().Edit2->clear();
    F().Edit2->setFocus();
    // A Ctrl+V typed into Edit2 keeps only the first line as well.
    QTest::keyClick(F().Edit2, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(F().Edit2->text(), probe);
  }
  EXPECT_TRUE(form.Dialogs->Errors.empty());
}

TEST_F(ScreenshotWindow, CompareSkipsAndNamesABadRecordAndRefusesABadProbe) {
  AddChara(F(), "壊れ", "1,2,,4");
  AddChara(F(), "A", analysis::FormatGazouPara(IconValues(7)));
  const QStringList before = MemoLines(F().Memo1);
  apptest::PutTextOnClipboard(analysis::FormatGazouPara(IconValues(7)));
  F().Button23->click();
  // The broken record is named in the memo and skipped, and the comparison goes on with A.
  const QStringList added = {analysis::RejectedParaMessage("壊れ"), "A= 1, = 0"};
  EXPECT_EQ(MemoLines(F().Memo1), before + added);

  apptest::PutTextOnClipboard("1,2,3,4,5,6,7,8,9,abc");
  F().Button23->click();
  // A probe field that is not an integer shows the conversion error and appends no line.
  const std::vector<QString> conversionError = {rtl::Format(rtl::msg::InvalidInteger, {"abc"})};
  EXPECT_EQ(form.Dialogs->Errors, conversionError);
  // The memo still holds only the two lines from the first comparison.
  EXPECT_EQ(MemoLines(F().Memo1).size(), before.size() + 2);
}

}  // namespace

// Recognition of a pasted opponent screenshot in the window: five names into the
// slots, the coefficients in Label7, the refusal of unreadable screenshots, and
// the accuracy over the scales that screenshots come in.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "AnalysisWindowSupport.h"
#include "analysis/IconFeatures.h"
#include "analysis/Recognition.h"
#include "analysis/TekiShot.h"
#include "rtl/floatformat.h"

namespace {

using app::TForm1;
using apptest::AddChara;
using apptest::MemoLines;
using apptest::SynthName;
using apptest::TAppFolder;
using apptest::TTestForm;

// Size of the synthetic character book; icon numbers at or above it, such as 1000 and 1001, have
// no entry and are expected as "未登録".
constexpr quint32 kBookSize = 60;
const QString kUnknown = QStringLiteral("未登録");

// Fixture with a window form; its helpers read and fill the five slot panels and gather the book's
// candidates.
class RecognitionWindow : public ::testing::Test {
 protected:
  TAppFolder folder;
  TTestForm form{folder};
  TForm1& F() { return *form.Form; }

  QStringList Slots() {
    return {F().Panel1->text(), F().Panel2->text(), F().Panel3->text(), F().Panel4->text(),
            F().Panel5->text()};
  }
  void FillSlots(const QString& text) {
    for (QLabel* panel : {F().Panel1, F().Panel2, F().Panel3, F().Panel4, F().Panel5})
      panel->setText(text);
  }
  // Candidates as the window reads them from its book.
  std::vector<analysis::TParaCandidate> Candidates() {
    std::vector<analysis::TParaCandidate> candidates;
    for (int i = 0; i < F().DBook->Items()->Count(); ++i) {
      const auto* record = static_cast<records::TRefItem*>(F().DBook->Items()->Items(i));
      candidates.push_back(
          {record->GetStringByName("CharaName"), record->GetStringByName("GazouPara")});
    }
    return candidates;
  }
};

// Slot captions Panel1 to Panel5 for icons given left to right.
QStringList ExpectedSlots(const std::array<quint32, 5>& icons) {
  QStringList captions;
  for (int k = 4; k >= 0; --k) captions << (icons[k] < kBookSize ? SynthName(icons[k]) : kUnknown);
  return captions;
}

TEST_F(RecognitionWindow, NamesTheIconsAndShowsTheCoefficients) {
  apptest::AddSyntheticBook(F(), kBookSize);
  const std::array<quint32, 5> icons = {5, 17, 1000, 41, 53};
  // The shot goes to the clipboard and Button25 takes it from there; later tests hand it over with
  // PasteTekiImage instead.
  apptest::PutImageOnClipboard(analysis::SyntheticFormationShot(icons));
  F().Button25->click();
  // Taken after the paste, so only the lines the recognition adds are compared.
  const QStringList memoBefore = MemoLines(F().Memo1);
  F().Button26->click();
  ASSERT_TRUE(form.Dialogs->Errors.empty());

  EXPECT_EQ(Slots(), ExpectedSlots(icons));
  // Label4 holds the same five captions joined by commas.
  EXPECT_EQ(F().Label4->text(), ExpectedSlots(icons).join(u','));

  // The same matches from the marked working image, outside the window.
  rtl::TBitmap working(F().Image1->Picture());
  const analysis::TFormationMatch expected = analysis::RecognizeFormation(working, Candidates());
  QStringList coefficients, lines;
  for (const analysis::TIconMatch& icon : expected.Icons) {
    coefficients << analysis::TruncatedCorrelText(icon.Match.BestCorrel);
    lines << icon.Match.BestName + "= " + rtl::FloatToStr(icon.Match.BestCorrel);
  }
  EXPECT_EQ(working.Image(), F().Image1->Picture().Image());  // marking twice changes nothing
  // Label7 lists the truncated coefficients joined by ten spaces, while Memo1 gets one "name=
  // coefficient" line per icon.
  EXPECT_EQ(F().Label7->text(), coefficients.join(QStringLiteral("          ")));
  EXPECT_EQ(MemoLines(F().Memo1), memoBefore + lines);
  // Image2 shows the square of the icon at index 4, at 53 by 53 pixels.
  EXPECT_EQ(F().Image2->Picture().Image(), expected.Icons[4].Square.Image());
  EXPECT_EQ(F().Image2->size(), QSize(53, 53));
}

// A user whose locale writes decimals with a comma reads the coefficients so.
TEST_F(RecognitionWindow, CoefficientsWithTheUsersDecimalSeparator) {
  const QLocale before;
  // The default locale is switched to German and restored straight after the click, before any
  // assertion can return early and leave it set for later tests.
  QLocale::setDefault(QLocale(QLocale::German));
  apptest::AddSyntheticBook(F(), kBookSize);
  const std::array<quint32, 5> icons = {3, 1000, 9, 1001, 27};
  F().PasteTekiImage(analysis::SyntheticFormationShot(icons).Image());
  const QStringList memoBefore = MemoLines(F().Memo1);
  F().Button26->click();
  QLocale::setDefault(before);
  ASSERT_TRUE(form.Dialogs->Errors.empty());

  rtl::TBitmap working(F().Image1->Picture());
  const analysis::TFormationMatch expected = analysis::RecognizeFormation(working, Candidates());
  QStringList coefficients, lines;
  for (const analysis::TIconMatch& icon : expected.Icons) {
    // The expected texts are built with a comma separator, and the label must hold commas and no
    // points.
    coefficients << analysis::TruncatedCorrelText(icon.Match.BestCorrel, ",");
    lines << icon.Match.BestName + "= " + rtl::FloatToStr(icon.Match.BestCorrel, ",");
  }
  EXPECT_EQ(F().Label7->text(), coefficients.join(QStringLiteral("          ")));
  EXPECT_TRUE(F().Label7->text().contains(u',')) << F().Label7->text().toStdString();
  EXPECT_FALSE(F().Label7->text().contains(u'.')) << F().Label7->text().toStdString();
  EXPECT_EQ(MemoLines(F().Memo1), memoBefore + lines);
}

TEST_F(RecognitionWindow, BadParameterTextIsLoggedOnceAndDoesNotStopRecognition) {
  // A parameter text ending in a comma is rejected; the rejection line must be the first line the
  // recognition logs.
  AddChara(F(), "壊れ", "1,2,3,");
  apptest::AddSyntheticBook(F(), kBookSize);
  const std::array<quint32, 5> icons = {2, 4, 6, 8, 10};
  F().PasteTekiImage(analysis::SyntheticFormationShot(icons).Image());
  const QStringList memoBefore = MemoLines(F().Memo1);
  F().Button26->click();
  ASSERT_TRUE(form.Dialogs->Errors.empty());
  EXPECT_EQ(Slots(), ExpectedSlots(icons));
  const QStringList added = MemoLines(F().Memo1).mid(memoBefore.size());
  // Six added lines: one rejection and five matches, one per icon; the bad character is named only
  // once.
  ASSERT_EQ(added.size(), 6);
  EXPECT_EQ(added[0], analysis::RejectedParaMessage("壊れ"));
  EXPECT_EQ(added.filter("壊れ").size(), 1);
}

// Without the log (outside the management mode) the user hears once per run
// which characters the matching left out.
TEST(RecognitionNotice, SkippedParametersAreToldOncePerRunOutsideTheManagementMode) {
  // Runs the same setup outside and inside the management mode; two recognitions per run check
  // that the notice comes only once.
  for (const bool management : {false, true}) {
    SCOPED_TRACE(management);
    TAppFolder folder;
    TTestForm form(folder, management ? QStringLiteral("kanri_mode") : QString());
    AddChara(*form.Form, "壊れ", "1,x,3");
    apptest::AddSyntheticBook(*form.Form, 12);
    AddChara(*form.Form, "空欄", "1,,3");
    form->PasteTekiImage(analysis::SyntheticFormationShot({1, 2, 3, 4, 5}).Image());
    form->Button26->click();
    form->Button26->click();
    EXPECT_TRUE(form.Dialogs->Errors.empty());
    // The notice names both skipped characters, the one with a letter among its values and the one
    // with an empty value; outside the management mode it is the only message, inside it there is
    // none.
    const std::vector<QString> told = {analysis::RejectedParaNotice({"壊れ", "空欄"})};
    EXPECT_EQ(form.Dialogs->Messages, management ? std::vector<QString>{} : told);
  }
  const QString notice = analysis::RejectedParaNotice({"壊れ", "空欄"});
  EXPECT_TRUE(notice.contains("壊れ、空欄")) << notice.toStdString();
  EXPECT_TRUE(notice.contains("kanri_mode")) << notice.toStdString();
  EXPECT_TRUE(notice.contains("パラメーター保存(設計)")) << notice.toStdString();
}

// Neither character can be matched: one has no parameters, the other a different count of values.
TEST_F(RecognitionWindow, CorrelImageWithoutParametersFindsNobody) {
  AddChara(F(), "A", QString());
  AddChara(F(), "B", "1,2,3");  // another count of values
  const rtl::TBitmap shot = analysis::SyntheticFormationShot({1, 2, 3, 4, 5});
  F().PasteTekiImage(shot.Image());
  // Starting values are set so the test sees that CorrelImage overwrites them.
  double LCorrel = -1;
  QString name = "x";
  // With no candidate the call still returns true, with coefficient 0, an empty name and a "= 0"
  // log line.
  EXPECT_TRUE(F().CorrelImage(16, 18, 65, LCorrel, name));
  EXPECT_EQ(LCorrel, 0.0);
  EXPECT_EQ(name, "");
  EXPECT_EQ(MemoLines(F().Memo1).last(), "= 0");
  // Image2 still shows the cut icon square although nobody matched.
  EXPECT_EQ(F().Image2->Picture().Image(), analysis::CutIconSquare(shot, 81, 18).Image());
}

// ------------------------------------------------------------- refusals

enum class Refusal { None, Short, Small, Enormous };

// The sign of d picks the picture: positive pastes the measured strip, negative a single dark
// column.
struct RefusalCase {
  const char* label;
  int width, height, d;  // d: the strip the size adjustment measures; 0 for no picture
  Refusal refusal;
  int topRow = -1;  // a dark line over the top-edge columns in this row
};

// Each case pairs a picture size and strip width with the outcome; 45 rows are refused unless a
// dark line across row 0 supplies the top edge, as in the 380-wide case.
const RefusalCase kRefusals[] = {
    {"no screenshot", 0, 0, 0, Refusal::Short},
    {"too few rows to measure", 360, 35, 317, Refusal::Short},
    {"45 rows without the top edge", 360, 45, 317, Refusal::Short},
    {"45 rows with the top edge in row 0", 380, 45, 317, Refusal::None, 0},
    {"enlarged to enough rows", 240, 45, 200, Refusal::None},
    {"narrower than the right scan", 45, 60, 30, Refusal::Small},
    {"a strip of width zero", 100, 60, -50, Refusal::Small},
    {"shrunk below 41 rows", 700, 60, 660, Refusal::Short},
    {"enlarged beyond the largest picture", 60, 60, 2, Refusal::Enormous},
};

class RecognitionRefusal : public RecognitionWindow,
                           public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RecognitionRefusal, UnreadableShotIsRefusedBeforeAnyChange) {
  const RefusalCase& c = GetParam();
  apptest::AddSyntheticBook(F(), 5);
  // The strip picture is copied over a light grey background of the full size, then the optional
  // top-edge line runs from x = 20 to 20 pixels short of the right border.
  if (c.d > 0) {
    rtl::TBitmap picture(c.width, c.height, QColor(250, 250, 250));
    picture.CopyRect(0, 0, apptest::StripPicture(c.d, c.height), QRect(0, 0, c.width, c.height));
    if (c.topRow >= 0)
      for (int x = 20; x < c.width - 20; ++x) picture.SetPixel(x, c.topRow, QColor(60, 60, 60));
    F().PasteTekiImage(picture.Image());
  } else if (c.d < 0) {
    // One dark column in the middle: both scans find it.
    rtl::TBitmap picture(c.width, c.height, QColor(250, 250, 250));
    // Eleven dark pixels, rows 30 to 40, in the middle column.
    for (int y = 30; y <= 40; ++y) picture.SetPixel(c.width / 2, y, QColor(60, 60, 60));
    F().PasteTekiImage(picture.Image());
  }
  // Slots set to "x" so any write by a refused recognition shows.
  FillSlots("x");
  const QImage before = F().Image1->Picture().Image();
  const QSize sizeBefore = F().Image1->size();
  const QString memoBefore = F().Memo1->toPlainText();
  F().Button26->click();
  // An accepted shot of strips alone names no one from the five-character book, so all five slots
  // read "未登録".
  if (c.refusal == Refusal::None) {
    EXPECT_TRUE(form.Dialogs->Errors.empty());
    EXPECT_EQ(Slots(), QStringList(5, kUnknown));
    EXPECT_EQ(F().Label4->text(), QStringList(5, kUnknown).join(","));
    return;
  }
  const QString message = c.refusal == Refusal::Enormous ? analysis::EnormousScaleMessage()
                          : c.refusal == Refusal::Short  ? analysis::ShortShotMessage()
                                                         : analysis::TooSmallShotMessage();
  // A refusal shows exactly one error and leaves the working image, its size, the log and the
  // slots as they were.
  EXPECT_EQ(form.Dialogs->Errors, std::vector<QString>{message});
  EXPECT_EQ(F().Image1->Picture().Image(), before);
  EXPECT_EQ(F().Image1->size(), sizeBefore);
  EXPECT_EQ(F().Memo1->toPlainText(), memoBefore);
  EXPECT_EQ(Slots(), QStringList(5, "x"));
}

INSTANTIATE_TEST_SUITE_P(Shots, RecognitionRefusal, ::testing::ValuesIn(kRefusals),
                         apptest::LabelName());

// -------------------------------------------------------------- accuracy

struct Formation {
  std::array<quint32, 5> icons;
  QColor background;
  int noise;
};

// Each formation varies background and noise; two of them include an icon outside the book.
const Formation kFormations[] = {
    {{7, 23, 41, 12, 55}, QColor(240, 244, 236), 0},
    {{3, 30, 18, 49, 26}, QColor(228, 240, 252), 4},
    {{59, 1000, 33, 0, 44}, QColor(240, 244, 236), 8},
    {{14, 8, 52, 1001, 37}, QColor(252, 236, 232), 2},
};

class RecognitionAccuracy : public RecognitionWindow, public ::testing::WithParamInterface<int> {};

TEST_P(RecognitionAccuracy, EveryIconNamedAtThisScale) {
  // Parameters 0 to 10 give scales 0.80, 0.85 and so on up to 1.30.
  const double scale = 0.8 + 0.05 * GetParam();
  apptest::AddSyntheticBook(F(), kBookSize);
  for (const Formation& formation : kFormations) {
    analysis::TSyntheticScreen screen;
    screen.Scale = scale;
    screen.Background = formation.background;
    screen.Noise = formation.noise;
    // The seed differs per scale, so each scale gets its own noise.
    screen.NoiseSeed = GetParam() + 1;
    apptest::PutImageOnClipboard(analysis::SyntheticFormationShot(formation.icons, screen));
    F().Button25->click();
    F().Button26->click();
    // front() is reached only when the assertion fails, so Errors is not empty there.
    ASSERT_TRUE(form.Dialogs->Errors.empty()) << form.Dialogs->Errors.front().toStdString();
    EXPECT_EQ(Slots(), ExpectedSlots(formation.icons))
        << "scale " << scale << ", Label7 " << F().Label7->text().toStdString();
    EXPECT_EQ(F().Label4->text(), ExpectedSlots(formation.icons).join(u','));
  }
}

// Names each instance by its scale in percent, from scale_80 to scale_130.
INSTANTIATE_TEST_SUITE_P(Scales, RecognitionAccuracy, ::testing::Range(0, 11),
                         [](const auto& info) {
                           return "scale_" + std::to_string(80 + 5 * info.param);
                         });

}  // namespace

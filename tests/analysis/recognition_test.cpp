// The window-free recognition: edge scans, icon offsets, the strip measure of the
// size adjustment, the five matches and the coefficient text.
#include "analysis/Recognition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analysis/IconFeatures.h"
#include "analysis/SyntheticScreens.h"
#include "analysis/TekiShot.h"
#include "rtl/errors.h"

namespace {

template <class Info>
std::string CaseName(const Info& info) {
  std::string name;
  for (const char* p = info.param.label; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

using analysis::TBorderList;

// Background colour of every test shot; the tests rely on the scans treating it as not dark, so
// only the pixels a test sets can be found or marked.
const QColor kLight(250, 250, 250);
const QColor kDark(60, 60, 60);  // dark, and told apart from a mark's black

// The scans mark a pixel by painting it pure black, and kDark differs from black, so a set pixel
// that was found can be told apart from one that was not.
bool IsMarked(const rtl::TBitmap& shot, int x, int y) { return shot.Pixel(x, y) == Qt::black; }

// ------------------------------------------------------------------ offsets

struct WakuCase {
  const char* label;
  // Runs of columns as (Starting, Ending) pairs, as GetBorderList produces them.
  TBorderList borders;
  // The four offsets WakuListFromBorders should return: the Ending of each accepted run, or
  // kFallbackWaku.
  std::array<qint32, 4> expected;
};

// As these cases show, a run is accepted only if it starts at index 41 or later and spans at least
// three columns (Ending - Starting >= 2); the first four accepted runs give the offsets, and fewer
// than four give kFallbackWaku. For example, {41, 42} leaves only three accepted runs, so the
// fallback is returned.
const WakuCase kWakuCases[] = {
    {"four gaps of three columns",
     {{41, 43}, {100, 102}, {160, 162}, {220, 222}},
     {43, 102, 162, 222}},
    {"a gap of two columns does not count",
     {{41, 42}, {100, 102}, {160, 162}, {220, 222}},
     analysis::kFallbackWaku},
    {"a gap starting at index 40 does not count",
     {{40, 43}, {100, 102}, {160, 162}, {220, 222}},
     analysis::kFallbackWaku},
    {"runs left of index 41 are skipped",
     {{0, 30}, {41, 44}, {100, 102}, {160, 162}, {220, 222}},
     {44, 102, 162, 222}},
    {"a fifth gap is ignored",
     {{41, 43}, {100, 102}, {160, 162}, {220, 222}, {280, 300}},
     {43, 102, 162, 222}},
    {"no gap at all", {}, analysis::kFallbackWaku},
};

class WakuList : public ::testing::TestWithParam<WakuCase> {};

TEST_P(WakuList, FromBorders) {
  // std::array equality compares all four offsets, so one wrong offset fails the case.
  EXPECT_EQ(analysis::WakuListFromBorders(GetParam().borders), GetParam().expected);
}

// Each instance is named from its label, e.g. "four_gaps_of_three_columns".
INSTANTIATE_TEST_SUITE_P(Recognition, WakuList, ::testing::ValuesIn(kWakuCases),
                         [](const auto& info) { return CaseName(info); });

// --------------------------------------------------------------- edge scans

TEST(RecognitionEdges, LeftEdgeComesFromRow40AndEveryRowIsMarked) {
  // Rows 30 to 40 each get a diagonal pixel at x = 20..30 and a second dark pixel at x = 45.
  rtl::TBitmap shot(200, 60, kLight);
  for (int y = 30; y <= 40; ++y) {
    shot.SetPixel(20 + (y - 30), y, kDark);  // first dark pixel of the row
    shot.SetPixel(45, y, kDark);             // behind it: not marked
  }
  // 30 is the first dark column of row 40 (20 + 10); rows 30 to 39 are scanned and marked but do
  // not decide the result.
  EXPECT_EQ(analysis::ScanLeftEdge(shot), 30);
  // Only the first dark pixel of a row is marked, so the scan of each row stops at its first hit.
  for (int y = 30; y <= 40; ++y) {
    EXPECT_TRUE(IsMarked(shot, 20 + (y - 30), y)) << y;
    EXPECT_FALSE(IsMarked(shot, 45, y)) << y;
  }
}

TEST(RecognitionEdges, RowFortyWithoutDarkPixelGivesLeft55) {
  rtl::TBitmap shot(200, 60, kLight);
  // Dark pixels in rows 30 to 39 do not count; only row 40 decides the left edge.
  for (int y = 30; y < 40; ++y) shot.SetPixel(5, y, kDark);
  shot.SetPixel(51, 40, kDark);  // outside columns 0-50
  analysis::TIconRow row;
  row.Lx = analysis::ScanLeftEdge(shot);
  EXPECT_EQ(row.LLeft(), 55);
}

struct TopCase {
  const char* label;
  std::vector<std::pair<int, int>> dark;  // (row, count of dark columns from 155)
  // The row ScanTopEdge should return.
  qint32 Ly;
};

// A dark-pixel counter over the columns from 155 is kept across rows, and the row where it passes
// ten is returned. In the second case, row 5 adds 6 and row 9 adds 5, so the counter reaches 11 at
// row 9 and row 30 is never read. In the third case, 6 + 4 = 10 never passes ten, which gives 51.
const TopCase kTopCases[] = {
    {"a frame line of eleven columns", {{20, 11}}, 20},
    {"the counter runs across rows", {{5, 6}, {9, 5}, {30, 11}}, 9},
    {"ten dark pixels are not enough", {{5, 6}, {9, 4}}, 51},
    {"no dark pixel", {}, 51},
};

class TopEdge : public ::testing::TestWithParam<TopCase> {};

TEST_P(TopEdge, StopsWhenTheCounterPassesTen) {
  rtl::TBitmap shot(200, 60, kLight);
  for (const auto& [row, count] : GetParam().dark)
    for (int x = 155; x < 155 + count; ++x) shot.SetPixel(x, row, kDark);
  // One column left of the scanned range, so this pixel must neither count nor be marked.
  shot.SetPixel(154, 3, kDark);  // outside the scanned columns
  EXPECT_EQ(analysis::ScanTopEdge(shot), GetParam().Ly);
  for (const auto& [row, count] : GetParam().dark)
    for (int x = 155; x < 155 + count; ++x)
      EXPECT_EQ(IsMarked(shot, x, row), row <= GetParam().Ly) << row << "," << x;
  EXPECT_FALSE(IsMarked(shot, 154, 3));
}

INSTANTIATE_TEST_SUITE_P(Recognition, TopEdge, ::testing::ValuesIn(kTopCases),
                         [](const auto& info) { return CaseName(info); });

TEST(RecognitionEdges, ShotNarrowerThanTheTopEdgeScanIsRefusedBeforeAnyMark) {
  // A 165-column all-dark shot is too narrow for the top-edge scan, so LocateIconRow must throw
  // ERecognitionError carrying TooSmallShotMessage.
  rtl::TBitmap shot(165, 80, kDark);
  const QImage before = shot.Image();
  try {
    analysis::LocateIconRow(shot);
    ADD_FAILURE() << "not refused";
  } catch (const analysis::ERecognitionError& error) {
    EXPECT_EQ(error.Message(), analysis::TooSmallShotMessage());
  }
  // The image equals the copy taken before the call, which shows the refusal happens before any
  // pixel is marked.
  EXPECT_EQ(shot.Image(), before);
}

// Short shots: the scans stop at their first missing row, after marking the
// rows before it, unless the top edge was found earlier.
TEST(RecognitionEdges, ShortShotFailsOnlyAtAMissingRow) {
  // The run x = 150..170 in row 0 holds 16 pixels from column 155 on, which passes ten at once, so
  // Ly is 0 even though the shot has only 45 rows.
  rtl::TBitmap found(380, 45, kLight);
  for (int x = 150; x <= 170; ++x) found.SetPixel(x, 0, kDark);
  EXPECT_EQ(analysis::LocateIconRow(found).Ly, 0);

  rtl::TBitmap missing(380, 45, kLight);
  // Only five dark pixels, so the counter never passes ten and the top scan reads past row 44, the
  // last row, and throws; the five pixels it had read are already marked.
  for (int x = 155; x < 160; ++x) missing.SetPixel(x, 2, kDark);
  try {
    analysis::LocateIconRow(missing);
    ADD_FAILURE() << "not refused";
  } catch (const rtl::EInvalidGraphicOperation& error) {
    EXPECT_EQ(error.Message(), rtl::ScanLineErrorMessage());
  }
  for (int x = 155; x < 160; ++x) EXPECT_TRUE(IsMarked(missing, x, 2)) << x;

  // Even an all-dark shot, whose top edge lies in row 0, is refused when it has only 35 rows,
  // fewer than rows 30 to 40 that the left scan reads.
  rtl::TBitmap tooFew(380, 35, kDark);
  EXPECT_THROW(analysis::LocateIconRow(tooFew), rtl::EInvalidGraphicOperation);
}

// ------------------------------------------------------------ strip measure

struct StripCase {
  const char* label;
  int leftFrom;                            // rows leftFrom..40 have a dark pixel at x = 10
  std::vector<std::pair<int, int>> right;  // (row, x) of the right-hand dark pixels
  // Expected left strip edge.
  qint32 LLeft;
  qint32 LRight;
  int rightRow;  // the row whose pixel gave LRight, -1 for none
};

// W = 400: the right scan looks at columns 399 down to 350.
const StripCase kStripCases[] = {
    {"eleven left hits: the right scan stops after row 30",
     30,
     {{30, 380}, {31, 370}, {40, 360}},
     10,
     380,
     30},
    {"six left hits: the right scan goes on to row 34",
     35,
     {{30, 380}, {31, 370}, {32, 368}, {33, 366}, {34, 365}, {35, 355}},
     10,
     365,
     34},
    {"a right row without a hit gives W - 51", 30, {}, 10, 349, -1},
    {"no left hit in row 40 gives 51", 41, {{30, 380}, {40, 360}}, 51, 360, 40},
};

class StripEdges : public ::testing::TestWithParam<StripCase> {};

// The left and right scans share one counter. In case one, rows 30..40 give 11 left hits, so the
// right scan stops after row 30 with LRight 380. In case two, rows 35..40 give 6 hits, and right
// rows 30..34 add five more to reach 11 at row 34, giving 365. With no right hit, LRight is 400 -
// 51 = 349; with no left hit in row 40, LLeft is 51.
TEST_P(StripEdges, SharedCounterDecidesTheRows) {
  const StripCase& c = GetParam();
  rtl::TBitmap shot(400, 60, kLight);
  for (int y = c.leftFrom; y <= 40; ++y) shot.SetPixel(10, y, kDark);
  for (const auto& [y, x] : c.right) shot.SetPixel(x, y, kDark);

  // A copy is scanned with marking off (third argument false); its image must stay unchanged and
  // its edges must equal those of the marking run.
  rtl::TBitmap unmarked(shot);
  const analysis::TStripEdges dry = analysis::ScanStripEdges(unmarked, 400, false);
  EXPECT_EQ(unmarked.Image(), shot.Image());

  const analysis::TStripEdges edges = analysis::ScanStripEdges(shot, 400, true);
  EXPECT_EQ(edges.LLeft, c.LLeft);
  EXPECT_EQ(edges.LRight, c.LRight);
  // Width() is LRight - LLeft, e.g. 380 - 10 = 370 in the first case.
  EXPECT_EQ(edges.Width(), c.LRight - c.LLeft);
  EXPECT_EQ(dry.LLeft, edges.LLeft);
  EXPECT_EQ(dry.LRight, edges.LRight);
  // Pixels found are marked; those after the scan stopped are not.
  for (const auto& [y, x] : c.right) EXPECT_EQ(IsMarked(shot, x, y), y <= c.rightRow) << y;
  // Every left pixel is marked, even in cases where the right scan stopped early.
  for (int y = c.leftFrom; y <= 40; ++y) EXPECT_TRUE(IsMarked(shot, 10, y)) << y;
}

INSTANTIATE_TEST_SUITE_P(Recognition, StripEdges, ::testing::ValuesIn(kStripCases),
                         [](const auto& info) { return CaseName(info); });

TEST(RecognitionStrip, ColumnsPastTheBitmapAreNotDarkAndBelowZeroFail) {
  rtl::TBitmap shot(120, 60, kLight);
  // A dark column at x = 100 in rows 30 to 40, which is the only thing the right scan can find.
  for (int y = 30; y <= 40; ++y) shot.SetPixel(100, y, kDark);
  // A control wider than its bitmap: columns 120-149 are read as not dark.
  EXPECT_EQ(analysis::ScanStripEdges(shot, 150, true).LRight, 100);
  // With a width of 40, the right scan would run from column 39 down to -10; crossing zero raises
  // ERangeError instead of reading.
  EXPECT_THROW(analysis::ScanStripEdges(shot, 40, true), rtl::ERangeError);
  rtl::TBitmap shortShot(120, 35, kLight);
  // 35 rows lack row 40, so the row read fails with EInvalidGraphicOperation.
  EXPECT_THROW(analysis::ScanStripEdges(shortShot, 120, true), rtl::EInvalidGraphicOperation);
}

struct ScaledCase {
  qint32 extent;
  double rate;
  qint32 scaled;
};

TEST(RecognitionStrip, ScaledExtentTruncatesTheExtendedProduct) {
  // The products just below a whole number are those that a double would round up.
  const ScaledCase cases[] = {
      {300, 317.0 / 300, 316}, {251, 317.0 / 251, 316}, {282, 317.0 / 251, 356},
      {300, 30.0 / 100, 89},   {100, 30.0 / 100, 29},   {341, 0.8, 272},
      {317, 1.0, 317},         {0, 317.0 / 300, 0},     {-300, 317.0 / 300, -316},
  };
  // Truncation goes toward zero, so -300 with the 317/300 rate gives -316, not -317, and 0 stays
  // 0.
  for (const ScaledCase& c : cases)
    EXPECT_EQ(analysis::ScaledExtent(c.extent, c.rate), c.scaled) << c.extent << " * " << c.rate;
}

TEST(RecognitionStrip, ScaledExtentRefusesInfinity) {
  // An infinite rate, a NaN rate, or a product past qint32 (2^30 * 4 = 2^32) raises ERangeError
  // instead of truncating.
  EXPECT_THROW(analysis::ScaledExtent(341, 317.0 / 0.0), rtl::ERangeError);
  EXPECT_THROW(analysis::ScaledExtent(341, std::numeric_limits<double>::quiet_NaN()),
               rtl::ERangeError);
  EXPECT_THROW(analysis::ScaledExtent(1 << 30, 4.0), rtl::ERangeError);
}

struct RateCase {
  int target;
  qint32 d;
  double rate;  // the extended quotient kept as a double
};

TEST(RecognitionStrip, StripRateIsTheExtendedQuotientKeptAsADouble) {
  // The first four divide one step above the double quotient; the last two alike.
  const RateCase cases[] = {
      {317, 3175, 0x1.98f4784cc27acp-4},  {317, 6350, 0x1.98f4784cc27acp-5},
      {313, 13815, 0x1.733462ce18de4p-6}, {313, 27630, 0x1.733462ce18de4p-7},
      {317, 300, 0x1.0e81b4e81b4e8p+0},   {313, 300, 0x1.0b17e4b17e4b1p+0},
  };
  // Exact equality: the returned double must be exactly the rounded extended quotient, not merely
  // close to it.
  for (const RateCase& c : cases)
    EXPECT_EQ(analysis::StripRate(c.target, c.d), c.rate) << c.target << " / " << c.d;
  // This shows the rate differs from plain double division for 317 / 3175.
  EXPECT_NE(analysis::StripRate(317, 3175), 317.0 / 3175);
  // A zero divisor yields +infinity rather than throwing; ScaledExtent is the step that refuses
  // it.
  EXPECT_EQ(analysis::StripRate(317, 0), std::numeric_limits<double>::infinity());
}

// ------------------------------------------------------- coefficient texts

struct CorrelCase {
  double correl;
  const char* text;
};

// Texts are cut after four decimals, not rounded, and trailing zeros are dropped: 0.98765 gives
// 0.9876, 0.99999999 gives 0.9999, and the double for 0.96 lies just below it, so it gives 0.9599.
const CorrelCase kCorrelCases[] = {
    {0.98765, "0.9876"}, {0.5, "0.5"},     {1.0, "1"},       {0.12345, "0.1234"},
    {0.0, "0"},          {0.96, "0.9599"}, {0.9501, "0.95"}, {0.99999999, "0.9999"}};

TEST(RecognitionCorrel, TruncatedToFourDecimals) {
  for (const CorrelCase& c : kCorrelCases)
    EXPECT_EQ(analysis::TruncatedCorrelText(c.correl), QString::fromLatin1(c.text)) << c.correl;
}

TEST(RecognitionCorrel, AcceptsOnlyAboveTheLimit) {
  // The limit is exclusive: exactly 0.95 is refused, and NaN is refused as well.
  EXPECT_FALSE(analysis::AcceptsCorrel(0.95));
  EXPECT_TRUE(analysis::AcceptsCorrel(0.9501));
  EXPECT_FALSE(analysis::AcceptsCorrel(std::nan("")));
}

// ------------------------------------------------ matching a converted book

TEST(RecognitionParaBook, RanksAndReportsLikeMatchingTheTexts) {
  const std::vector<qint32> a = analysis::GetIconFeatures(analysis::SyntheticIcon(1));
  const std::vector<qint32> b = analysis::GetIconFeatures(analysis::SyntheticIcon(2));
  std::vector<qint32> negated = a;
  for (qint32& v : negated) v = -v;
  // Positions 0 ("1,,2") and 7 ("x") cannot be parsed; the book also holds an empty text, a
  // duplicate of a, a three-value text and a flat text.
  const std::vector<analysis::TParaCandidate> book = {
      {"bad", "1,,2"},
      {"A", analysis::FormatGazouPara(a)},
      {"empty", ""},
      {"B", analysis::FormatGazouPara(b)},
      {"A2", analysis::FormatGazouPara(a)},
      {"short", "1,2,4"},
      {"flat", analysis::FormatGazouPara(std::vector<qint32>(27, 7))},
      {"bad2", "x"}};
  // TParaBook parses the texts once, and for every probe its ranking must equal MatchGazouPara run
  // on the raw texts.
  const analysis::TParaBook converted(book);
  for (const std::vector<qint32>& probe :
       {a, b, negated, std::vector<qint32>(27, 3), std::vector<qint32>{1, 2, 3}}) {
    const analysis::TParaMatch expected = analysis::MatchGazouPara(probe, book);
    const analysis::TParaMatch match = converted.Match(probe);
    EXPECT_EQ(match.BestName, expected.BestName);
    EXPECT_EQ(match.BestCorrel, expected.BestCorrel);
    EXPECT_EQ(match.SecondName, expected.SecondName);
    EXPECT_EQ(match.SecondCorrel, expected.SecondCorrel);
    // Only indices 0 and 7 are reported, so the empty text at 2 and the short text at 5 are not
    // counted as rejected.
    EXPECT_EQ(match.Rejected, (std::vector<int>{0, 7}));
  }
  // The duplicate A2 ranks second for probe a, behind A.
  EXPECT_EQ(converted.Match(a).SecondName, "A2");
  // A three-value probe is matched against the three-value "short" text.
  EXPECT_EQ(converted.Match({1, 2, 3}).BestName, "short");
}

// --------------------------------------------------- a whole formation

TEST(RecognitionFormation, SyntheticShotAtScaleOne) {
  const std::array<quint32, 5> characters = {4, 8, 15, 16, 23};
  const std::vector<QString> paras =
      analysis::CaptureSyntheticGazouPara({42, 23, 16, 15, 8, 4, 99});
  const std::vector<analysis::TParaCandidate> book = {
      {"c42", paras[0]}, {"c23", paras[1]}, {"c16", paras[2]}, {"c15", paras[3]},
      {"c8", paras[4]},  {"c4", paras[5]},  {"c99", paras[6]}};
  rtl::TBitmap shot = analysis::SyntheticFormationShot(characters);

  std::vector<int> calls;
  const analysis::TFormationMatch formation = analysis::RecognizeFormation(
      shot, book, [&](int call, const analysis::TIconMatch&) { calls.push_back(call); });

  // The callback runs once per icon, in slot order 0 to 4.
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, 3, 4}));
  const analysis::TSyntheticScreen screen;
  EXPECT_EQ(formation.Row.Lx, screen.MarginLeft);
  EXPECT_EQ(formation.Row.Ly, screen.MarginTop);
  // Each gap ends one column before the next frame.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(formation.Row.WakuList[k], analysis::kSynthSlotOffsets[k + 1] - 1) << k;
  for (int k = 0; k < 5; ++k) {
    const analysis::TIconMatch& icon = formation.Icons[k];
    EXPECT_EQ(icon.Match.BestName, QStringLiteral("c%1").arg(characters[k])) << k;
    EXPECT_GT(icon.Match.BestCorrel, 0.99) << k;
    EXPECT_LT(icon.Match.SecondCorrel, 0.9) << k;
    // Each stored square must equal the square cut at LLeft() + CN and LTop() from the marked
    // shot.
    EXPECT_EQ(icon.Square.Image(),
              analysis::CutIconSquare(shot, formation.Row.LLeft() + icon.CN, formation.Row.LTop())
                  .Image());
  }
  // The left scan marked the frame in rows 30 to 40.
  for (int y = 30; y <= 40; ++y) EXPECT_TRUE(IsMarked(shot, formation.Row.Lx, y)) << y;
}

TEST(RecognitionFormation, BadParameterTextIsSkippedAndReported) {
  const std::vector<QString> paras = analysis::CaptureSyntheticGazouPara({1, 2, 3, 4, 5});
  const std::vector<analysis::TParaCandidate> book = {{"broken", "1,2,,4"}, {"c1", paras[0]},
                                                      {"c2", paras[1]},     {"c3", paras[2]},
                                                      {"c4", paras[3]},     {"c5", paras[4]}};
  // The characters are reversed, so slot k shows character 5 - k.
  rtl::TBitmap shot = analysis::SyntheticFormationShot({5, 4, 3, 2, 1});
  const analysis::TFormationMatch formation = analysis::RecognizeFormation(shot, book);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(formation.Icons[k].Match.BestName, QStringLiteral("c%1").arg(5 - k));
    // The broken text at index 0 is skipped and reported again for each of the five icons.
    EXPECT_EQ(formation.Icons[k].Match.Rejected, std::vector<int>{0});
  }
  // The rejection message names the record.
  EXPECT_TRUE(analysis::RejectedParaMessage("broken").contains("broken"));
}

struct IconRowCase {
  const char* label;
  rtl::TBitmap picture;
  bool shows;
};

// Whether a cut holds the icon row where the edge scans look for it.
TEST(ShowsIconRow, OnlyAPictureTheScansCanReadAndFindNothingInHasNone) {
  // Only the readable light picture, in which the scans find nothing, returns false; a dark
  // picture, one of only 40 rows and one of only 102 columns all return true.
  const IconRowCase cases[] = {
      {"a formation strip", analysis::SyntheticFormationShot({1, 2, 3, 4, 5}), true},
      {"a plain light picture", rtl::TBitmap(400, 100, QColor(232, 236, 240)), false},
      {"a dark picture", rtl::TBitmap(400, 100, QColor(20, 20, 20)), true},
      {"too low to tell", rtl::TBitmap(400, 40, QColor(232, 236, 240)), true},
      {"too narrow to tell", rtl::TBitmap(102, 100, QColor(232, 236, 240)), true},
  };
  for (const IconRowCase& c : cases)
    EXPECT_EQ(analysis::ShowsIconRow(c.picture), c.shows) << c.label;
}

}  // namespace

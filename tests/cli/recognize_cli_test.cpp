// velda-recognize on image files: the demo screenshots named and looked up as
// the window does, the JSON document, and the files and folders it cannot use.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

#include "CliTestSupport.h"
#include "DemoData.h"
#include "ShotReport.h"
#include "analysis/Recognition.h"
#include "analysis/TekiShot.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "rtl/datamodule.h"
#include "rtl/files.h"

namespace {

using cli::TDemoBattle;
using cli::TDemoShot;
using clitest::DemoShotPath;
using clitest::Recognize;

// An icon index counts as known only when it falls inside the demo character list; an index equal
// to or above DemoCharas().size() is treated as a character the database lacks.
bool Known(quint32 icon) { return icon < cli::DemoCharas().size(); }

// True when any icon fails Known; such a shot is expected to get the partial search instead of an
// exact lookup.
bool HasUnknown(const TDemoShot& shot) {
  return !std::all_of(shot.Icons.begin(), shot.Icons.end(), Known);
}

// The battle recorded against exactly this formation, or none.
const TDemoBattle* RecordedBattle(const TDemoShot& shot) {
  // Compares the whole opponent container, so the same characters in another order do not match.
  for (const TDemoBattle& battle : cli::DemoBattles())
    if (battle.Opponent == shot.Icons) return &battle;
  return nullptr;
}

// The battles whose opponents include every known character of the shot.
std::vector<const TDemoBattle*> PartialBattles(const TDemoShot& shot) {
  // Unknown icons are skipped, so a shot whose icons are all unknown lists every demo battle.
  std::vector<const TDemoBattle*> found;
  for (const TDemoBattle& battle : cli::DemoBattles()) {
    const auto& opp = battle.Opponent;
    if (std::all_of(shot.Icons.begin(), shot.Icons.end(), [&](quint32 icon) {
          return !Known(icon) || std::find(opp.begin(), opp.end(), icon) != opp.end();
        }))
      found.push_back(&battle);
  }
  return found;
}

// After an exact miss: the battles sharing five (another order) or four of the
// shot's characters, most first, else those sharing three, each with the count.
std::vector<std::pair<const TDemoBattle*, int>> NearBattles(const TDemoShot& shot) {
  // Buckets indexed by the shared count; only indices 3 to 5 are ever filled.
  std::array<std::vector<std::pair<const TDemoBattle*, int>>, 6> byShared;
  for (const TDemoBattle& battle : cli::DemoBattles()) {
    // Works on a copy so each matched icon can be struck out with ~0u. A duplicate in the shot
    // then counts once per occurrence in the opponent: shot {1,1,2,3,4} against {1,2,3,4,5} gives
    // 4.
    auto left = battle.Opponent;
    int shared = 0;
    for (quint32 icon : shot.Icons)
      if (auto it = std::find(left.begin(), left.end(), icon); it != left.end()) {
        *it = ~0u;
        ++shared;
      }
    if (shared >= 3) byShared[shared].push_back({&battle, shared});
  }
  // Five-shared battles come first, then four-shared. Three-shared battles are returned only when
  // neither of those exists.
  auto near = byShared[5];
  near.insert(near.end(), byShared[4].begin(), byShared[4].end());
  return near.empty() ? byShared[3] : near;
}

// Remarks from the JSON are compared after turning CRLF into LF.
QString Lf(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// Paths in DemoShots order; every test expects the outputs in this same order.
QStringList AllShotPaths() {
  QStringList paths;
  for (const TDemoShot& shot : cli::DemoShots()) paths << DemoShotPath(shot.FileName);
  return paths;
}

// With no argument the data is read from the demo folder.
QStringList DataArgs(const QString& folder = clitest::DemoDir()) {
  return {QStringLiteral("--data"), folder};
}

// Checks that the demo holds at least one exact hit and at least one unknown, so every search
// branch below runs, and that every shot's scale lies between 0.8 and 1.3.
TEST(RecognizeDemo, TheDemoShowsHitsAndUnknowns) {
  const auto& shots = cli::DemoShots();
  EXPECT_TRUE(std::any_of(shots.begin(), shots.end(), RecordedBattle));
  EXPECT_TRUE(std::any_of(shots.begin(), shots.end(), HasUnknown));
  for (const TDemoShot& shot : shots) {
    EXPECT_GE(shot.Scale, 0.8);
    EXPECT_LE(shot.Scale, 1.3);
  }
}

TEST(RecognizeDemo, TextNamesEverySlotAndShowsTheSearch) {
  const clitest::TRun run = Recognize(DataArgs() + AllShotPaths());
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  EXPECT_EQ(run.Err, "");
  // Blocks are separated by a blank line, one block per shot, in argument order.
  const QStringList blocks = run.Out.trimmed().split(QStringLiteral("\n\n"));
  ASSERT_EQ(blocks.size(), qsizetype(cli::DemoShots().size())) << run.Out.toStdString();
  // Captures the slot number, the name and the coefficient in parentheses.
  const QRegularExpression slotLine(QStringLiteral("^  スロット(\\d): (.*) \\((.*)\\)$"));
  for (size_t i = 0; i < cli::DemoShots().size(); ++i) {
    const TDemoShot& shot = cli::DemoShots()[i];
    SCOPED_TRACE(shot.FileName.toStdString());
    const QStringList lines = blocks[i].split(u'\n');
    // Eight lines at least: the path, five slot lines, the formation, and one or more search
    // lines.
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], DemoShotPath(shot.FileName));
    const std::array<QString, 5> names = cli::DemoSlotNames(shot.Icons);
    for (int k = 0; k < 5; ++k) {
      const QRegularExpressionMatch match = slotLine.match(lines[1 + k]);
      ASSERT_TRUE(match.hasMatch()) << lines[1 + k].toStdString();
      EXPECT_EQ(match.captured(1).toInt(), k + 1);
      EXPECT_EQ(match.captured(2), names[k]);
    }
    EXPECT_EQ(lines[6], "  相手編成: " + cli::DemoFormation(shot.Icons));
    // The search starts at the eighth line. The branches follow the expected order: unknown icons
    // give the partial list, otherwise an exact hit gives the remarks, otherwise a miss with near
    // groups.
    const QStringList search = lines.mid(7);
    if (HasUnknown(shot)) {
      EXPECT_EQ(search[0], "  部分的に一致する相手編成");
      // Entries are indented exactly four spaces before a non-space, so the two-space heading is
      // skipped.
      const QStringList entries = search.filter(QRegularExpression(QStringLiteral("^    \\S")));
      const std::vector<const TDemoBattle*> partial = PartialBattles(shot);
      ASSERT_EQ(entries.size(), qsizetype(partial.size()));
      for (size_t j = 0; j < partial.size(); ++j)
        EXPECT_TRUE(
            entries[j].startsWith("    " + cli::DemoFormation(partial[j]->Opponent) + ", "));
    } else if (const TDemoBattle* battle = RecordedBattle(shot)) {
      QStringList remarks{QStringLiteral("  備考:")};
      // Each remark line is indented four spaces under the heading.
      for (const QString& line : battle->Remarks.split(u'\n')) remarks << "    " + line;
      EXPECT_EQ(search, remarks);
    } else {
      QStringList expected{"  該当なし"};
      int group = 0;
      for (const auto& [battle, shared] : NearBattles(shot)) {
        // A heading is added whenever the shared count changes, and `group = shared` records the
        // new count. Two five-shared battles and one four-shared battle give heading 5, two
        // entries, heading 4, one entry.
        if (shared != group)
          expected << QStringLiteral("  近い相手編成（5体中%1体が一致）").arg(group = shared);
        const QStringList remarks = battle->Remarks.split(u'\n');
        // The first remark line goes on the entry line; further lines are indented six spaces.
        expected << "    " + cli::DemoFormation(battle->Opponent) + ", 備考：" + remarks[0];
        for (qsizetype j = 1; j < remarks.size(); ++j) expected << "      " + remarks[j];
      }
      EXPECT_EQ(search, expected);
    }
  }
}

TEST(RecognizeDemo, JsonHasTheDocumentedShapeAndAgreesWithTheText) {
  const clitest::TRun json =
      Recognize(DataArgs() + QStringList{"--json", "--params"} + AllShotPaths());
  ASSERT_EQ(json.ExitCode, 0) << json.Err.toStdString();
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(json.Out.toUtf8(), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  ASSERT_TRUE(document.isObject());
  // QJsonObject::keys() returns keys in sorted order, so the list must be alphabetical.
  EXPECT_EQ(document.object().keys(), (QStringList{"results", "skipped"}));
  EXPECT_EQ(document.object()["skipped"].toArray(), QJsonArray());
  const QJsonArray results = document.object()["results"].toArray();
  ASSERT_EQ(results.size(), qsizetype(cli::DemoShots().size()));

  const clitest::TRun text = Recognize(DataArgs() + AllShotPaths());
  // MultilineOption lets ^ and $ match at each line of the whole output; only the coefficient is
  // captured.
  const QRegularExpression coefficient(QStringLiteral("^  スロット\\d: .* \\((.*)\\)$"),
                                       QRegularExpression::MultilineOption);
  QStringList textCoefficients;
  for (auto it = coefficient.globalMatch(text.Out); it.hasNext();)
    textCoefficients << it.next().captured(1);

  QStringList jsonCoefficients;
  for (qsizetype i = 0; i < results.size(); ++i) {
    const TDemoShot& shot = cli::DemoShots()[i];
    SCOPED_TRACE(shot.FileName.toStdString());
    const QJsonObject result = results[i].toObject();
    QStringList keys = result.keys();
    keys.sort();
    EXPECT_EQ(keys,
              (QStringList{"file", "formation", "iconRowFound", "params", "search", "slots"}));
    EXPECT_TRUE(result["iconRowFound"].toBool());
    EXPECT_EQ(result["file"].toString(), DemoShotPath(shot.FileName));
    EXPECT_EQ(result["formation"].toString(), cli::DemoFormation(shot.Icons));

    const QJsonArray slotArray = result["slots"].toArray();
    ASSERT_EQ(slotArray.size(), 5);
    const std::array<QString, 5> names = cli::DemoSlotNames(shot.Icons);
    for (int k = 0; k < 5; ++k) {
      const QJsonObject slot = slotArray[k].toObject();
      EXPECT_EQ(slot["name"].toString(), names[k]);
      ASSERT_TRUE(slot["coefficient"].isDouble());
      const double r = slot["coefficient"].toDouble();
      // Slots run in reverse icon order: slot k+1 holds Icons[4 - k], so slot 1 is Icons[4]. A
      // coefficient must pass AcceptsCorrel exactly when that icon is known.
      EXPECT_EQ(analysis::AcceptsCorrel(r), Known(shot.Icons[4 - k])) << r;
      // Collected to check after the loop that the truncated JSON numbers print the same as the
      // text output's coefficients.
      jsonCoefficients << analysis::TruncatedCorrelText(r);
    }

    const QJsonObject search = result["search"].toObject();
    const TDemoBattle* battle = RecordedBattle(shot);
    // exact holds only when every icon is known; hit holds only when a recorded battle matches.
    EXPECT_EQ(search["exact"].toBool(), !HasUnknown(shot));
    EXPECT_EQ(search["hit"].toBool(), battle != nullptr);
    EXPECT_EQ(Lf(search["remarks"].toString()), battle ? battle->Remarks : QString());
    const QJsonArray partial = search["partial"].toArray();
    EXPECT_EQ(partial.size(), HasUnknown(shot) ? qsizetype(PartialBattles(shot).size()) : 0);
    const QJsonArray near = search["near"].toArray();
    // Near entries are expected only for an exact miss with all icons known; in every other case
    // the array must be empty.
    const auto nearBattles = HasUnknown(shot) || battle
                                 ? std::vector<std::pair<const TDemoBattle*, int>>()
                                 : NearBattles(shot);
    ASSERT_EQ(near.size(), qsizetype(nearBattles.size()));
    for (qsizetype j = 0; j < near.size(); ++j) {
      const QJsonObject entry = near[j].toObject();
      EXPECT_EQ(entry.keys(), (QStringList{"formation", "remarks", "shared"}));
      EXPECT_EQ(entry["formation"].toString(), cli::DemoFormation(nearBattles[j].first->Opponent));
      EXPECT_EQ(Lf(entry["remarks"].toString()), nearBattles[j].first->Remarks);
      EXPECT_EQ(entry["shared"].toInt(), nearBattles[j].second);
    }

    const QJsonArray params = result["params"].toArray();
    ASSERT_EQ(params.size(), 5);
    // Each parameter string is 27 non-negative integers: one, then 26 more after commas.
    for (const QJsonValue& para : params)
      EXPECT_TRUE(
          QRegularExpression(QStringLiteral("^\\d+(,\\d+){26}$")).match(para.toString()).hasMatch())
          << para.toString().toStdString();
  }
  EXPECT_EQ(textCoefficients, jsonCoefficients);

  // Without --params, the result must carry no params key.
  const clitest::TRun plain = Recognize(DataArgs() + QStringList{"--json", AllShotPaths()[0]});
  const QJsonObject first =
      QJsonDocument::fromJson(plain.Out.toUtf8()).object()["results"].toArray()[0].toObject();
  EXPECT_FALSE(first.contains("params"));
  EXPECT_TRUE(first.contains("slots"));
}

// ------------------------------------------------------ what it cannot use

struct BadFileCase {
  const char* label;
  const char* name;  // in a temporary folder
  QByteArray bytes;  // empty with write false: the file is missing
  bool write;
  // The text expected after the shown path and ": " on stderr.
  QString reason;
};

void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.label; }

QByteArray Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// A plain white 120×40 picture, expected to be rejected as too short.
QByteArray SmallPng() {
  QImage image(120, 40, QImage::Format_RGB888);
  image.fill(Qt::white);
  return Png(image);
}

// Dark pixels in columns 10 and 11 of rows 30 to 40: the strip measures 1 pixel.
QByteArray OnePixelStripPng() {
  QImage image(60, 60, QImage::Format_RGB888);
  image.fill(Qt::white);
  for (int y = 30; y <= 40; ++y)
    for (int x : {10, 11}) image.setPixelColor(x, y, QColor(60, 60, 60));
  return Png(image);
}

class RecognizeBadFile : public ::testing::TestWithParam<BadFileCase> {};

// The bad file is named before a good one. The status becomes 1 and stderr holds exactly one line,
// yet stdout still begins with the good file's block.
TEST_P(RecognizeBadFile, MessageOnStderrStatusOneAndTheOtherFilesStillDone) {
  const BadFileCase& c = GetParam();
  QTemporaryDir dir;
  const QString bad = dir.filePath(QString::fromUtf8(c.name));
  if (c.write) clitest::WriteFile(bad, c.bytes);
  const QString good = AllShotPaths()[0];
  const clitest::TRun run = Recognize(DataArgs() + QStringList{bad, good});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, rtl::ShownPath(bad) + ": " + c.reason + "\n");
  EXPECT_TRUE(run.Out.startsWith(good + "\n  スロット1: ")) << run.Out.toStdString();
}

// An empty file is written (write true), unlike the missing case, which writes nothing.
const BadFileCase kBadFiles[] = {
    {"text_file", "notes.txt", "これは画像ではありません\n", true, "画像として読み込めません"},
    {"text_named_png", "shot.png", "not a picture", true, "画像として読み込めません"},
    {"empty_file", "empty.png", "", true, "画像として読み込めません"},
    {"missing", "absent.png", "", false, "見つかりません"},
    {"too_short", "small.png", SmallPng(), true, analysis::ShortShotMessage()},
    {"strip_of_one_pixel", "strip.png", OnePixelStripPng(), true, analysis::EnormousScaleMessage()},
};

INSTANTIATE_TEST_SUITE_P(Files, RecognizeBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.label); });

// A picture without an icon row near the top is recognised with the fallback
// edges, as in the window: five unknown slots, the search, and a note.
TEST(RecognizeFallback, NoIconRowGivesTheResultWithANote) {
  QTemporaryDir dir;
  const QString light = dir.filePath("light.png");
  // A uniformly light 420×120 picture with no dark pixels to form an icon row.
  QImage image(420, 120, QImage::Format_RGB888);
  image.fill(QColor(250, 250, 250));
  clitest::WriteFile(light, Png(image));

  const clitest::TRun text = Recognize(DataArgs() + QStringList{light});
  ASSERT_EQ(text.ExitCode, 0) << text.Err.toStdString();
  EXPECT_EQ(text.Err, "");
  const QStringList lines = text.Out.split(u'\n');
  for (int k = 0; k < 5; ++k)
    EXPECT_TRUE(lines[1 + k].startsWith(QStringLiteral("  スロット%1: 未登録 (").arg(k + 1)));
  EXPECT_EQ(lines[6], "  相手編成: " + QStringList(5, QStringLiteral("未登録")).join(u','));
  EXPECT_EQ(lines[7], "  部分的に一致する相手編成");
  EXPECT_TRUE(lines.contains("  注意: " + cli::NoIconRowText()));
  // The note's text must begin with the analysis layer's message.
  EXPECT_TRUE(cli::NoIconRowText().startsWith(analysis::NoIconRowMessage()));

  const clitest::TRun json = Recognize(DataArgs() + QStringList{"--json", light});
  ASSERT_EQ(json.ExitCode, 0);
  const QJsonObject result =
      QJsonDocument::fromJson(json.Out.toUtf8()).object()["results"].toArray()[0].toObject();
  // Defaults to true, so a missing key fails instead of reading as false.
  EXPECT_FALSE(result["iconRowFound"].toBool(true));
  EXPECT_EQ(result["note"].toString(), cli::NoIconRowText());
  EXPECT_FALSE(result["search"].toObject()["exact"].toBool(true));
}

struct DataCase {
  const char* label;
  // The source is either a demo file name or "text:" followed by the literal contents to write.
  std::vector<std::pair<const char*, const char*>> files;  // name in the folder, demo file or text
  int exitCode;
  QString expected;  // in stderr for status 1, in stdout otherwise
};

void PrintTo(const DataCase& c, std::ostream* out) { *out << c.label; }

const DataCase kDataCases[] = {
    {"no_databases", {}, 1, "Chara.dfm: キャラクターデータベースが見つかりません"},
    {"unreadable_characters", {{"Chara.dfm", "text:not a database"}}, 1, "Chara.dfm: "},
    {"unreadable_battles",
     {{"Chara.dfm", "Chara.dfm"}, {"Party.dfm", "text:not a database"}},
     1,
     "Party.dfm: "},
    // Names in another letter case are the same files; no battles: nothing found.
    {"characters_only_lower_case", {{"chara.dfm", "Chara.dfm"}}, 0, "  該当なし\n"},
    {"both_databases_upper_case",
     {{"CHARA.DFM", "Chara.dfm"}, {"PARTY.DFM", "Party.dfm"}},
     0,
     "  備考:\n"},
};

class RecognizeDataFolder : public ::testing::TestWithParam<DataCase> {};

TEST_P(RecognizeDataFolder, ReadsBothDatabasesAsTheProgramDoes) {
  const DataCase& c = GetParam();
  QTemporaryDir dir;
  for (const auto& [name, source] : c.files) {
    const QString from = QString::fromUtf8(source);
    // mid(5) strips the prefix: "text:not a database" writes the bytes "not a database".
    clitest::WriteFile(dir.filePath(QString::fromUtf8(name)),
                       from.startsWith("text:")
                           ? from.mid(5).toUtf8()
                           : clitest::ReadFile(clitest::DemoDir() + u'/' + from));
  }
  const clitest::TRun run = Recognize(DataArgs(dir.path()) + QStringList{AllShotPaths()[0]});
  EXPECT_EQ(run.ExitCode, c.exitCode) << run.Err.toStdString();
  // On success the expected text is on stdout and stderr is empty; on failure it is on stderr and
  // stdout is empty.
  if (c.exitCode == 0) {
    EXPECT_TRUE(run.Out.contains(c.expected)) << run.Out.toStdString();
    EXPECT_EQ(run.Err, "");
  } else {
    EXPECT_TRUE(run.Err.contains(c.expected)) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, RecognizeDataFolder, ::testing::ValuesIn(kDataCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(RecognizeDataFolder, CharactersWithBrokenParametersAreNamedOnceOnStderr) {
  QTemporaryDir dir;
  {
    rtl::TDataModule container(nullptr);
    auto* book = new records::TBook(&container);
    book->SetName("Book_ID1");
    // Three records: one with a non-numeric field, one valid, one with an empty field. Two of them
    // are rejected.
    for (const auto& [name, para] :
         {std::pair{"壊れ", "1,x,3"}, std::pair{"良い", "1,2,3"}, std::pair{"空欄", "1,,3"}}) {
      auto* record = new records::TRefItem(&container);
      book->Add(record);
      record->AddDocument("CharaName", QString::fromUtf8(name));
      record->AddDocument("GazouPara", QString::fromUtf8(para));
    }
    persistence::WriteComponentResFile(dir.filePath("Chara.dfm"), &container);
  }
  // One message per rejected record, in database order. It appears only once even though two shots
  // are recognised.
  const QString skipped =
      analysis::RejectedParaMessage("壊れ") + "\n" + analysis::RejectedParaMessage("空欄") + "\n";
  const QStringList shots = AllShotPaths().mid(0, 2);
  const clitest::TRun text = Recognize(DataArgs(dir.path()) + shots);
  EXPECT_EQ(text.ExitCode, 0);
  EXPECT_EQ(text.Err, skipped);
  // Both shots are still recognised with the valid character.
  EXPECT_EQ(text.Out.count("  スロット1: "), 2);
  const clitest::TRun json = Recognize(DataArgs(dir.path()) + QStringList{"--json"} + shots);
  EXPECT_EQ(json.ExitCode, 0);
  EXPECT_EQ(json.Err, skipped);
  const QJsonObject document = QJsonDocument::fromJson(json.Out.toUtf8()).object();
  // The JSON lists the rejected names under skipped, in the same order.
  EXPECT_EQ(document["skipped"].toArray(), QJsonArray({"壊れ", "空欄"}));
  EXPECT_EQ(document["results"].toArray().size(), 2);
}

}  // namespace

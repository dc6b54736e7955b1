/*
 * Builds every demo file from fixed tables: forty characters, ten planned battles and seven
 * screenshot specifications. A character's number is its position in kNames, which is both its
 * index in DemoCharas and the icon drawn for it, and any icon number past the list reads as the
 * unknown name. The accessors build their tables on the first call and return references to them.
 * WriteDemo writes the CSV first, then the character database (built by reading that CSV back),
 * then the battle database, then the screenshots.
 */
#include "DemoData.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <memory>

#include "analysis/SyntheticScreens.h"
#include "battles/BattleEdits.h"
#include "battles/Formation.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "rtl/datamodule.h"
#include "rtl/errors.h"
#include "rtl/files.h"
#include "rtl/textfile.h"
#include "tools/CsvBuilds.h"

namespace cli {

namespace {

// Positions here are the character numbers used by every icon array below, so reordering or
// inserting a name changes which character each battle and screenshot shows.
const char* const kNames[] = {
    "アカネ", "イズミ", "ウララ", "エリカ", "オボロ",   "カエデ", "キララ", "クレハ",
    "ケイト", "コハル", "サクラ", "シズク", "スズネ",   "セツナ", "ソウマ", "タマキ",
    "チトセ", "ツバキ", "テンマ", "トウカ", "ナギサ",   "ニコ",   "ヌイ",   "ネネ",
    "ノゾミ", "ハヤテ", "ヒカリ", "フブキ", "ヘイゾウ", "ホタル", "マドカ", "ミコト",
    "ムツキ", "メイ",   "モミジ", "ヤヨイ", "ユキナ",   "ヨイチ", "ライカ", "リン"};
const char* const kFactions[] = {"王国", "帝国", "森の民", "海の民"};
const char* const kRoles[] = {"前衛", "中衛", "後衛"};
const char* const kElements[] = {"炎", "水", "風", "光"};

// Prefixes a fixed label to the own formation's text; DemoBattles makes this the first line of
// each battle's remarks.
QString Own(const std::array<quint32, 5>& icons) {
  return QStringLiteral("勝ち: ") + DemoFormation(icons);
}

// Encodes to PNG in memory so the file is then written in one atomic step; a failed encode throws
// before anything is written.
QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw rtl::EWriteError(QString::fromUtf8(rtl::msg::WriteError));
  return bytes;
}

void WriteCharaCsv(const QString& path) {
  // Starts with the UTF-8 byte-order mark; each row is the three group columns then the name,
  // joined with bare commas and ended with CR LF.
  QByteArray bytes("\xEF\xBB\xBF");
  for (const TDemoChara& chara : DemoCharas())
    bytes += QStringList{chara.Group1, chara.Group2, chara.Group3, chara.Name}.join(u',').toUtf8() +
             "\r\n";
  rtl::WriteFileAtomically(path, bytes);
}

// Built from the CSV file as the management mode's build does, taking each
// character's parameters from a book that holds the captured ones.
void WriteCharaDatabase(const QString& csv, const QString& path) {
  // Numbers 0..n-1 in list order, so paras[c] belongs to character c and pairs with
  // DemoCharas()[c] in the loop below.
  std::vector<quint32> numbers;
  for (quint32 c = 0; c < DemoCharas().size(); ++c) numbers.push_back(c);
  const std::vector<QString> paras = analysis::CaptureSyntheticGazouPara(numbers);
  rtl::TDataModule captured(nullptr);
  auto* book = new records::TBook(&captured);
  for (quint32 c = 0; c < numbers.size(); ++c) {
    auto* record = new records::TRefItem(&captured);
    book->Add(record);
    record->AddDocument(QStringLiteral("CharaName"), DemoCharas()[c].Name);
    record->AddDocument(QStringLiteral("GazouPara"), paras[c]);
  }
  // BuildCharaDatabase takes this by reference; its value is not used here.
  records::TRefItem* found = nullptr;
  const auto built = tools::BuildCharaDatabase(rtl::ReadCsvFile(csv), book, found);
  persistence::WriteComponentResFile(path, built.get());
}

void WritePartyDatabase(const QString& path) {
  rtl::TDataModule container(nullptr);
  auto* book = new records::TBook(&container);
  // ReadDatabases looks up the battle book of Party.dfm by this same name.
  book->SetName(QStringLiteral("Book_ID2"));
  for (const TDemoBattle& battle : DemoBattles()) {
    const QByteArray screenshot = analysis::SyntheticFormationShot(battle.Own).SaveToBytes();
    battles::RecordBattle(*book, container, DemoFormation(battle.Opponent), battle.Remarks,
                          screenshot);
  }
  persistence::WriteComponentResFile(path, &container);
}

void WriteScreenshots(const QString& folder) {
  QDir(folder).removeRecursively();  // no screenshot of an earlier list stays behind
  rtl::ForceDirectories(folder);
  const QColor backgrounds[] = {QColor(240, 244, 236), QColor(228, 240, 252),
                                QColor(252, 236, 232)};
  int k = 0;
  for (const TDemoShot& shot : DemoShots()) {
    analysis::TSyntheticScreen screen;
    screen.Scale = shot.Scale;
    screen.Noise = shot.Noise;
    // Seeds start at 1 and backgrounds cycle by position: the fourth shot (k=3) gets seed 4 and
    // the first background again.
    screen.NoiseSeed = static_cast<quint32>(k + 1);
    screen.Background = backgrounds[k % 3];
    ++k;
    const rtl::TBitmap picture = analysis::SyntheticFormationShot(shot.Icons, screen);
    rtl::WriteFileAtomically(folder + u'/' + shot.FileName, PngBytes(picture.Image()));
  }
}

}  // namespace

const std::vector<TDemoChara>& DemoCharas() {
  static const std::vector<TDemoChara> charas = [] {
    std::vector<TDemoChara> list;
    // Groups follow from the position i: faction i/10, role (i%10)/4, element i%4. For i=25 that
    // is faction 2, role 5/4=1, element 1; with forty names every index stays inside its table.
    for (int i = 0; i < int(std::size(kNames)); ++i)
      list.push_back({QString::fromUtf8(kFactions[i / 10]), QString::fromUtf8(kRoles[i % 10 / 4]),
                      QString::fromUtf8(kElements[i % 4]), QString::fromUtf8(kNames[i])});
    return list;
  }();
  return charas;
}

const std::vector<TDemoBattle>& DemoBattles() {
  using I = std::array<quint32, 5>;
  struct TPlan {
    I opponent;
    const char* tip;
    I own;
  };
  // The last opponent differs from the first only in its last icon (17 instead of 4).
  static const TPlan plans[] = {
      {{0, 11, 22, 33, 4}, "先手を取って前衛から崩す", {25, 16, 7, 38, 29}},
      {{1, 12, 23, 34, 5}, "回復役を最初に落とす", {26, 17, 8, 39, 30}},
      {{2, 13, 24, 35, 6}, "範囲攻撃でまとめて削る", {27, 18, 9, 0, 31}},
      {{3, 14, 25, 36, 7}, "耐えてから反撃。長期戦向き", {28, 19, 10, 1, 32}},
      {{5, 15, 20, 30, 35}, "速攻。二手目までに一体落とす", {2, 12, 22, 32, 37}},
      {{8, 18, 28, 38, 0}, "弱体化を先に入れる", {3, 13, 23, 33, 6}},
      {{9, 19, 29, 39, 1}, "後衛を守りながら押す", {4, 14, 24, 34, 11}},
      {{10, 21, 6, 27, 37}, "光属性で固めると安定", {5, 15, 25, 35, 20}},
      {{16, 26, 36, 2, 13}, "挑発役を入れて後衛を守る", {7, 17, 27, 37, 0}},
      {{0, 11, 22, 33, 17}, "アカネ入りの編成と同じ対策で勝てる", {8, 18, 28, 38, 3}},
  };
  // Remarks are two lines, the labelled own formation then the tip; the own icons are kept so
  // WritePartyDatabase can draw that formation's screenshot.
  static const std::vector<TDemoBattle> battles = [] {
    std::vector<TDemoBattle> list;
    for (const TPlan& plan : plans)
      list.push_back(
          {plan.opponent, Own(plan.own) + u'\n' + QString::fromUtf8(plan.tip), plan.own});
    return list;
  }();
  return battles;
}

const std::vector<TDemoShot>& DemoShots() {
  // Icons 1000 and above are past the forty characters; shot 07 keeps four of the second plan's
  // opponents and has 17 in place of 5.
  static const std::vector<TDemoShot> shots = {
      {QStringLiteral("01_scale100.png"), {0, 11, 22, 33, 4}, 1.00, 0},
      {QStringLiteral("02_scale085.png"), {3, 14, 25, 36, 7}, 0.85, 3},
      {QStringLiteral("03_scale102.png"), {9, 19, 29, 39, 1}, 1.02, 2},
      {QStringLiteral("04_scale120_unknown.png"), {0, 11, 1000, 22, 33}, 1.20, 2},
      {QStringLiteral("05_scale093.png"), {4, 9, 14, 19, 24}, 0.93, 0},
      {QStringLiteral("06_scale130_unknown.png"), {1001, 5, 15, 1002, 30}, 1.30, 4},
      // Four of a recorded formation: an exact miss with a near match.
      {QStringLiteral("07_scale110_near.png"), {1, 12, 23, 34, 17}, 1.10, 1},
  };
  return shots;
}

std::array<QString, 5> DemoSlotNames(const std::array<quint32, 5>& icons) {
  std::array<QString, 5> names;
  for (int k = 0; k < 5; ++k) {
    // Reverses the row: slot k takes icon 4-k, so {0, 11, 22, 33, 4} puts character 4 in slot 1
    // and character 0 in slot 5.
    const quint32 icon = icons[4 - k];
    names[k] = icon < DemoCharas().size() ? DemoCharas()[icon].Name : battles::UnknownName();
  }
  return names;
}

QString DemoFormation(const std::array<quint32, 5>& icons) {
  return battles::FormationText(DemoSlotNames(icons));
}

void WriteDemo(const QString& folder) {
  rtl::ForceDirectories(folder);
  const QString csv = folder + QStringLiteral("/chara.csv");
  WriteCharaCsv(csv);
  WriteCharaDatabase(csv, folder + QStringLiteral("/Chara.dfm"));
  WritePartyDatabase(folder + QStringLiteral("/Party.dfm"));
  WriteScreenshots(folder + QStringLiteral("/screenshots"));
}

}  // namespace cli

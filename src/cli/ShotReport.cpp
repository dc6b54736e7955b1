/*
 * Runs the window's paste-and-search path on an image file and formats the outcome. ReadDatabases
 * is called once, and its TDatabases is handed to each RecognizeFile call; ResultText or
 * ResultJson then renders the TShotResult. Read and recognition failures are rethrown with
 * FileErrorText, so their messages begin with the file's native path. Results hold slots in
 * formation order, index 0 being slot 1 (the rightmost icon), while recognition reports icons from
 * left to right.
 */
#include "ShotReport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <memory>

#include "analysis/Recognition.h"
#include "analysis/TekiShot.h"
#include "battles/BattleIndex.h"
#include "battles/Formation.h"
#include "battles/NearMatches.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "rtl/bitmap.h"
#include "rtl/datamodule.h"
#include "rtl/errors.h"
#include "rtl/files.h"

namespace cli {

namespace {

// One indentation step: headings sit one step in, their entries two, and an entry's continuation
// lines one step further.
const QString kIndent = QStringLiteral("  ");

// Rewraps any read error so that its message names the file.
std::unique_ptr<rtl::TDataModule> ReadContainer(const QString& path) {
  auto container = std::make_unique<rtl::TDataModule>(nullptr);
  try {
    persistence::ReadComponentResFile(path, container.get());
  } catch (const rtl::Exception& error) {
    throw rtl::EGeneralError(FileErrorText(path, error.Message()));
  }
  return container;
}

rtl::TBitmap ReadScreenshot(const QString& file) {
  QString reason;
  // ReadImageFile gives its reason through the out argument; a null image is the failure signal.
  const QImage image = rtl::ReadImageFile(file, reason);
  if (image.isNull()) throw rtl::EGeneralError(FileErrorText(file, reason));
  return rtl::TBitmap(image);
}

// A remark without line breaks gives a one-element list.
QStringList TextLines(const QString& text) { return battles::MemoText(text).split(u'\n'); }

// A heading, then its entries one level deeper; remarks may run over several
// lines, which go deeper still.
void AppendEntries(QStringList& lines, const QStringList& entries) {
  // Element 0 is the heading. For example, the heading goes at two spaces, an entry's first line
  // at four and its second line at six. An empty list appends nothing, and ResultText relies on
  // that when it flushes before its first group.
  for (qsizetype i = 0; i < entries.size(); ++i) {
    const QStringList entry = TextLines(entries[i]);
    const QString indent = i == 0 ? kIndent : kIndent + kIndent;
    for (qsizetype j = 0; j < entry.size(); ++j)
      lines << (j == 0 ? indent : indent + kIndent) + entry[j];
  }
}

}  // namespace

TDatabases ReadDatabases(const QString& folder) {
  TDatabases databases;
  // Unlike the battle database this one must exist, because without it there are no candidates to
  // match icons against.
  const QString chara = rtl::ResolveFileName(folder, QStringLiteral("Chara.dfm"));
  if (!QFileInfo(chara).isFile())
    throw rtl::EGeneralError(
        FileErrorText(chara, QStringLiteral("キャラクターデータベースが見つかりません")));
  const std::unique_ptr<rtl::TDataModule> charaContainer = ReadContainer(chara);
  databases.Candidates = analysis::CharaCandidates(
      records::FindBook(charaContainer.get(), QStringLiteral("Book_ID1")));
  // Candidates whose parameter text is rejected here are listed by name in Skipped, with each
  // index taken as a position in Candidates.
  const analysis::TParaBook paraBook(databases.Candidates);
  for (const int index : paraBook.Rejected())
    databases.Skipped << databases.Candidates[index].CharaName;

  const QString party = rtl::ResolveFileName(folder, QStringLiteral("Party.dfm"));
  // When Party.dfm is absent, Index stays as default-constructed.
  if (QFileInfo(party).exists()) {
    const std::unique_ptr<rtl::TDataModule> partyContainer = ReadContainer(party);
    databases.Index = battles::BuildBattleIndex(
        records::FindBook(partyContainer.get(), QStringLiteral("Book_ID2")));
  }
  return databases;
}

QString FileErrorText(const QString& file, const QString& reason) {
  return QDir::toNativeSeparators(file) + QStringLiteral(": ") + reason;
}

TShotResult RecognizeFile(const QString& file, const TDatabases& databases) {
  TShotResult result;
  result.File = file;
  // After a paste both images hold the screenshot and the control has its width.
  analysis::TTekiShot shot(ReadScreenshot(file));
  analysis::TFormationMatch formation;
  try {
    // Recognition errors do not name the file, so they are rewrapped; errors from ReadScreenshot
    // already name it.
    formation = analysis::RecognizeTekiShot(shot, databases.Candidates);
  } catch (const rtl::Exception& error) {
    throw rtl::EGeneralError(FileErrorText(file, error.Message()));
  }
  battles::Slots captions;
  // The leftmost icon goes to the last slot.
  for (int call = 0; call < 5; ++call) {
    const analysis::TIconMatch& icon = formation.Icons[call];
    // Call 0 (the leftmost icon) lands at index 4, shown as slot 5; call 4 (the rightmost) lands
    // at index 0, shown as slot 1.
    const int slot = 4 - call;
    captions[slot] = analysis::SlotCaption(icon.Match);
    result.Names[slot] = captions[slot];
    result.Coefficients[slot] = icon.Match.BestCorrel;
    result.Params[slot] = analysis::FormatGazouPara(icon.Features);
  }
  result.NoIconRow = formation.NoIconRow;
  result.Formation = battles::FormationText(captions);
  result.Search = battles::SearchFormation(databases.Index, result.Formation);
  // near.entry indexes DTekiList and DMikataList alike; the first gives Formation and the second
  // gives Remarks.
  for (const battles::NearMatch& near : result.Search.near)
    result.Near.push_back({databases.Index.DTekiList[near.entry],
                           databases.Index.DMikataList[near.entry], near.shared});
  return result;
}

QString NoIconRowText() {
  return analysis::NoIconRowMessage() +
         QStringLiteral("。5つのアイコンの列だけを切り取った画像で試してください");
}

QString ResultText(const TShotResult& result, bool params) {
  QStringList lines{result.File};
  for (int k = 0; k < 5; ++k)
    lines << kIndent +
                 QStringLiteral("スロット%1: %2 (%3)")
                     .arg(k + 1)
                     .arg(result.Names[k], analysis::TruncatedCorrelText(result.Coefficients[k]));
  lines << kIndent + QStringLiteral("相手編成: ") + result.Formation;
  const battles::SearchResult& search = result.Search;
  // An exact search whose hit is below zero found no entry; the near matches are then listed in
  // groups.
  if (search.exact && search.hit < 0) {
    lines << kIndent + QStringLiteral("該当なし");
    QStringList group;
    for (size_t i = 0; i < result.Near.size(); ++i) {
      const TNearEntry& near = result.Near[i];
      // A group starts at the first entry and wherever Shared differs from the previous entry, and
      // the previous group is flushed first. Shared 5, 4, 4 gives a heading for five with one
      // entry, then a heading for four with two.
      if (i == 0 || near.Shared != result.Near[i - 1].Shared) {
        AppendEntries(lines, group);
        group = QStringList{battles::NearMatchHeading(near.Shared)};
      }
      group << battles::PartialLine(near.Formation, near.Remarks);
    }
    // Flushes the last group; with no near matches the group is empty and nothing is added.
    AppendEntries(lines, group);
  } else if (search.exact) {
    lines << kIndent + QStringLiteral("備考:");
    for (const QString& line : TextLines(search.remarks)) lines << kIndent + kIndent + line;
  } else {
    // Partial-search lines begin with their heading, so they are laid out the same way as a
    // near-match group.
    AppendEntries(lines, search.lines);
  }
  if (result.NoIconRow) lines << kIndent + QStringLiteral("注意: ") + NoIconRowText();
  if (params)
    for (int k = 0; k < 5; ++k)
      lines << kIndent + QStringLiteral("パラメータ%1: %2").arg(k + 1).arg(result.Params[k]);
  return lines.join(u'\n') + u'\n';
}

QJsonObject ResultJson(const TShotResult& result, bool params) {
  QJsonArray slotList;
  for (int k = 0; k < 5; ++k)
    slotList.append(QJsonObject{{QStringLiteral("name"), result.Names[k]},
                                {QStringLiteral("coefficient"), result.Coefficients[k]}});
  const battles::SearchResult& search = result.Search;
  // The partial list without its heading.
  const QStringList partial = search.exact ? QStringList() : search.lines.mid(1);
  QJsonArray near;
  for (const TNearEntry& entry : result.Near)
    near.append(QJsonObject{{QStringLiteral("formation"), entry.Formation},
                            {QStringLiteral("remarks"), entry.Remarks},
                            {QStringLiteral("shared"), entry.Shared}});
  QJsonObject json{{QStringLiteral("file"), result.File},
                   {QStringLiteral("slots"), slotList},
                   {QStringLiteral("formation"), result.Formation},
                   {QStringLiteral("search"),
                    QJsonObject{{QStringLiteral("exact"), search.exact},
                                {QStringLiteral("hit"), search.exact && search.hit >= 0},
                                {QStringLiteral("remarks"), search.remarks},
                                {QStringLiteral("partial"), QJsonArray::fromStringList(partial)},
                                {QStringLiteral("near"), near}}},
                   {QStringLiteral("iconRowFound"), !result.NoIconRow}};
  // Present only when iconRowFound is false.
  if (result.NoIconRow) json.insert(QStringLiteral("note"), NoIconRowText());
  if (params) {
    QJsonArray texts;
    for (const QString& text : result.Params) texts.append(text);
    json.insert(QStringLiteral("params"), texts);
  }
  return json;
}

}  // namespace cli

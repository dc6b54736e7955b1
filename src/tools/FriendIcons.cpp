/*
 * Imports a friend's character database into the player's own book in three steps that must run in
 * order. ReadFriendCharaFile first checks the file's first bytes, then reads the whole file into a
 * container of its own. PlanFriendIcons compares the friend's book with the player's by character
 * name and sorts what it finds into taken parameters, conflicts and added characters, changing
 * neither book. ApplyFriendIcons then carries the plan out. The plan holds raw pointers into both
 * books, so the friend's container must outlive the apply step. Two helpers build the conflict
 * question and the closing message from the plan and the counts.
 */
#include "FriendIcons.h"

#include <QFileInfo>

#include "analysis/GazouPara.h"
#include "analysis/TeachIcon.h"
#include "persistence/filehead.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "rtl/errors.h"
#include "rtl/files.h"
#include "rtl/stringhash.h"

namespace tools {

namespace {

// Book names are compared without regard to letter case in CheckHead; the full-read check passes
// this same name to FindBook.
const QString kCharaBook = QStringLiteral("Book_ID1");
const QString kPartyBook = QStringLiteral("Book_ID2");
const QString kName = QStringLiteral("CharaName");
const QString kPara = QStringLiteral("GazouPara");

// Always throws, so every refusal stops the import before either book is touched; that is why the
// message can say nothing was changed.
[[noreturn]] void Refuse(const QString& fileName, const QString& what) {
  throw rtl::EGeneralError(
      QStringLiteral("%1 は友達のキャラDBとして取り込めません。%2\n何も変更していません。")
          .arg(rtl::ShownPath(fileName), what));
}

// The kind of a picture from its first bytes, or an empty text.
QString PictureKind(const QByteArray& head) {
  if (head.startsWith("\x89PNG")) return QStringLiteral("PNG");
  if (head.startsWith("\xFF\xD8\xFF")) return QStringLiteral("JPEG");
  if (head.startsWith("GIF8")) return QStringLiteral("GIF");
  if (head.startsWith("BM")) return QStringLiteral("BMP");
  return {};
}

// Refuses a file that is no character database from its first bytes only.
void CheckHead(const QString& fileName) {
  // An empty file gets its own message. A path that is not a regular file skips this test and is
  // left for the read below to report.
  if (QFileInfo(fileName).isFile() && QFileInfo(fileName).size() == 0)
    Refuse(fileName, QStringLiteral("空のファイルです。"));
  persistence::TFileHead head;
  try {
    // Only the first 8 bytes are read, so a picture is refused by its signature before any attempt
    // to parse it as a resource file.
    const QString picture = PictureKind(rtl::ReadFilePart(fileName, 0, 8));
    if (!picture.isEmpty())
      Refuse(fileName, QStringLiteral("%1 画像のファイルです。友達からもらった Chara.dfm "
                                      "を選んでください。")
                           .arg(picture));
    head = persistence::ReadResourceFileHead(fileName);
  } catch (const rtl::EFOpenError& error) {
    Refuse(fileName, error.Message());
  } catch (const rtl::EFileReadError& error) {
    Refuse(fileName, QStringLiteral("ファイルを読み取れませんでした（%1）。").arg(error.Message()));
  } catch (const rtl::EGeneralError&) {
    throw;
  } catch (const rtl::Exception& error) {
    Refuse(fileName,
           QStringLiteral("データベースのファイルではありません（%1）。").arg(error.Message()));
  }
  // The party book is tested first so that a battle database gets its own message. The next test
  // also catches a head that carries no book name at all.
  if (head.BookName && head.BookName->compare(kPartyBook, Qt::CaseInsensitive) == 0)
    Refuse(fileName, QStringLiteral("編成データベース（Party.dfm）です。対戦の記録は"
                                    "「別DBファイルから追加」で取り込めます。"));
  if (!head.BookName || head.BookName->compare(kCharaBook, Qt::CaseInsensitive) != 0)
    Refuse(fileName, QStringLiteral("キャラクターデータベースが入っていません。"));
}

// The record's parameter text when matching can use it, else an empty text.
QString ValidPara(const records::TDataItem& record) {
  // An unusable parameter text comes back as an empty text, so callers treat it exactly like a
  // missing one.
  const QString text = record.GetStringByName(kPara);
  return analysis::IsTaughtPara(text) ? text : QString();
}

// Texts that differ only in how they write the same values teach the same.
bool SameValues(const QString& a, const QString& b) {
  // Both texts are parsed into integer lists, so two texts that write the same numbers in
  // different ways compare equal.
  std::vector<qint32> left, right;
  analysis::ParseGazouPara(a, left);
  analysis::ParseGazouPara(b, right);
  return left == right;
}

}  // namespace

std::unique_ptr<rtl::TDataModule> ReadFriendCharaFile(const QString& fileName,
                                                      const rtl::TProgressReport& bytesRead) {
  // The cheap head check runs before any container is built or any full read starts. bytesRead
  // only hears of the full read.
  CheckHead(fileName);
  auto container = std::make_unique<rtl::TDataModule>(nullptr);
  try {
    persistence::ReadComponentResFile(fileName, container.get(), bytesRead);
  } catch (const rtl::EFOpenError& error) {
    Refuse(fileName, error.Message());
  } catch (const rtl::EFileReadError& error) {
    Refuse(fileName, QStringLiteral("ファイルを読み取れませんでした（%1）。").arg(error.Message()));
  } catch (const rtl::Exception& error) {
    Refuse(fileName, QStringLiteral("ファイルが壊れています（%1）。").arg(error.Message()));
  }
  // A head naming the right book does not prove the book is there, so the container read from the
  // file is searched for it as well.
  if (!records::FindBook(container.get(), kCharaBook))
    Refuse(fileName, QStringLiteral("キャラクターデータベースが入っていません。"));
  return container;
}

TFriendIconsPlan PlanFriendIcons(const records::TBook& own, const records::TBook& friendBook) {
  TFriendIconsPlan plan;
  // Player records are looked up by CharaName through this index, and names match exactly.
  const rtl::TStringMap<records::TDataItem*> ownByName = own.IndexByText(kName);
  rtl::TStringSet seen;
  records::TKSNode* top = friendBook.Items();
  // Only top-level items of the friend's book are visited. An item that is not a TDataItem is
  // skipped.
  for (int i = 0; i < top->GetCount(); ++i) {
    const auto* record = dynamic_cast<const records::TDataItem*>(top->GetItem(i));
    if (!record) continue;
    const QString name = record->GetStringByName(kName);
    // A nameless record cannot be told apart; a later record of a name is
    // hidden by the first, as the book's find hides it.
    if (name.isEmpty() || !seen.insert(name).second) continue;
    const auto mine = ownByName.find(name);
    if (mine == ownByName.end()) {
      plan.Added.push_back(record);
      continue;
    }
    // A friend record without a usable parameter adds nothing, even when the player's record lacks
    // one too. If both are valid and equal, the record lands in no list.
    const QString theirs = ValidPara(*record);
    if (theirs.isEmpty()) continue;
    const QString ours = ValidPara(*mine->second);
    if (ours.isEmpty())
      plan.Taken.push_back({mine->second, record});
    else if (!SameValues(ours, theirs))
      plan.Conflicts.push_back({mine->second, record});
  }
  return plan;
}

TFriendIconsCounts ApplyFriendIcons(const TFriendIconsPlan& plan, records::TBook& own,
                                    rtl::TComponent& container, bool takeFriends) {
  TFriendIconsCounts counts;
  // Taken entries are always written, whatever takeFriends says. The friend's text is validated
  // again as it is copied.
  for (const TFriendIconsPlan::TTake& take : plan.Taken) {
    take.Own->SetTextByName(kPara, ValidPara(*take.Friend));
    ++counts.Taken;
  }
  for (const TFriendIconsPlan::TTake& take : plan.Conflicts) {
    // With takeFriends false, every conflict is only counted as kept, and the player's text is
    // left untouched.
    if (!takeFriends) {
      ++counts.Kept;
      continue;
    }
    take.Own->SetTextByName(kPara, ValidPara(*take.Friend));
    ++counts.Replaced;
  }
  // Only these four texts are copied, as the source holds them, plus the parameter text when it is
  // valid; no other field of the friend's record is copied.
  static const QString kTexts[] = {QStringLiteral("CharaIdx1"), QStringLiteral("CharaIdx2"),
                                   QStringLiteral("CharaIdx3"), kName};
  for (const records::TDataItem* source : plan.Added) {
    // The new record is created with container as its owner, then appended to the player's book,
    // so it keeps the friend's book order.
    auto* record = new records::TRefItem(&container);
    own.Add(record);
    for (const QString& name : kTexts) record->AddDocument(name, source->GetStringByName(name));
    if (const QString para = ValidPara(*source); !para.isEmpty()) {
      record->AddDocument(kPara, para);
      ++counts.AddedWithParams;
    }
    record->SetSelected(true);
    ++counts.Added;
  }
  return counts;
}

QString FriendConflictQuestion(const TFriendIconsPlan& plan) {
  // At most ten names are listed. For example, 13 conflicts show ten names followed by " ほか 3 体",
  // and the count at the top still says 13.
  constexpr qsizetype kShown = 10;
  QStringList names;
  for (const TFriendIconsPlan::TTake& take : plan.Conflicts)
    if (names.size() < kShown) names << take.Own->GetStringByName(kName);
  QString list = names.join(QStringLiteral("、"));
  if (plan.Conflicts.size() > static_cast<size_t>(kShown))
    list += QStringLiteral(" ほか %1 体").arg(plan.Conflicts.size() - kShown);
  return QStringLiteral(
             "次の %1 体は、自分と友達でアイコンのパラメーターが違います:\n%2\n\n"
             "友達のパラメーターで置き換えますか？\n"
             "「いいえ」を選ぶと、自分のパラメーターをそのまま残します。")
      .arg(plan.Conflicts.size())
      .arg(list);
}

QString FriendIconsMessage(const QString& fileName, const TFriendIconsCounts& counts) {
  QString text = QStringLiteral(
                     "友達のキャラDB %1 から取り込みました。\n"
                     "パラメーターを取り込んだキャラ: %2 体\n"
                     "追加したキャラ: %3 体（うちアイコン登録済み %4 体）\n"
                     "自分のパラメーターを残したキャラ: %5 体")
                     .arg(rtl::ShownPath(fileName))
                     .arg(counts.Taken)
                     .arg(counts.Added)
                     .arg(counts.AddedWithParams)
                     .arg(counts.Kept);
  // The replaced line appears only when a conflict was replaced. The save note appears only when
  // something changed: kept conflicts alone change nothing.
  if (counts.Replaced > 0)
    text += QStringLiteral("\n友達のパラメーターで置き換えたキャラ: %1 体").arg(counts.Replaced);
  if (counts.Taken + counts.Added + counts.Replaced > 0)
    text += QStringLiteral("\nデータベースはウィンドウを閉じるときに保存します。");
  return text;
}

}  // namespace tools

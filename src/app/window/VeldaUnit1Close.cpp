// Closing with the databases safe: the user's choices when the writes fail,
// and the close for a signal with its rescue folder.
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "app/lifecycle/Rescue.h"
#include "app/lifecycle/Work.h"
#include "app/window/VeldaUnit1.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "rtl/datamodule.h"
#include "rtl/files.h"

namespace app {

namespace {

// Rethrows the stored exception only to read it: anything not derived from std::exception gets the
// generic text instead of a message.
QString ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return rtl::MessageOf(e);
  } catch (...) {
    return QStringLiteral("不明なエラー");
  }
}

// The paragraph about a new folder is added only when TakeSaveFolder had to create one instead of
// using the chosen folder.
QString SavedElsewhereMessage(const TSaveFolder& target) {
  QString text = QStringLiteral("データベース（Chara.dfm、Party.dfm）を %1 に保存しました。")
                     .arg(QDir::toNativeSeparators(target.Folder));
  if (target.Fresh)
    text += QStringLiteral(
        "\n選んだフォルダーには VeldaProject1 のファイルがあるか、別の VeldaProject1 が"
        "使っているため、上書きしないように新しいフォルダーを作りました。");
  return text + QStringLiteral(
                    "\n元のフォルダーへ戻すときは、VeldaProject1 を終了してから、この 2 つの"
                    "ファイルをコピーしてください。");
}

// Flushes at once, because callers often return an exit code right after printing.
void PrintError(const QString& text) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
}

}  // namespace

// Repeats the close until the databases are written, saved elsewhere, knowingly dropped, or the
// user keeps the window open; true means the window may close, false that it stays.
bool TForm1::CloseWithChoices() {
  for (;;) {
    std::exception_ptr failure;
    try {
      FormClose(this);
      return true;
    } catch (...) {
      failure = std::current_exception();
    }
    QString message =
        QStringLiteral("データベースを保存できませんでした。\n%1").arg(ErrorText(failure));
    if (!FBackupFailures.isEmpty())
      message +=
          QStringLiteral("\n作成できなかったバックアップ：\n%1").arg(FBackupFailures.join(u'\n'));
    switch (Dialogs().AskSaveFailure(this, message)) {
      // Leaving the switch lets the loop call FormClose again.
      case TSaveFailureChoice::Retry:
        break;
      case TSaveFailureChoice::SaveElsewhere:
        if (const std::optional<QString> chosen =
                Dialogs().ChooseFolder(this, QStringLiteral("データベースの保存先"))) {
          TSaveFolder target;
          // Guard reports whether the lambda ran without raising. Only a folder made fresh for
          // this save is removed on a failed write, so a folder the user already had is never
          // deleted.
          const bool saved = Guard([&] {
            target = TakeSaveFolder(*chosen, AppPath);
            try {
              WriteDatabasesTo(target.Folder);
            } catch (...) {
              if (target.Fresh) QDir(target.Folder).removeRecursively();
              throw;
            }
          });
          if (saved) {
            // The containers go once they are on disk elsewhere; the message follows so that it
            // reports a finished save.
            ReleaseDatabases();
            Tell(SavedElsewhereMessage(target));
            return true;
          }
        }
        // A cancelled folder choice or a failed save elsewhere ends here and the loop asks again.
        break;
      case TSaveFailureChoice::CloseWithoutSaving: {
        const QString loss =
            QStringLiteral(
                "保存せずに終了すると、前回の終了後に記録・変更した内容がすべて失われます"
                "（キャラクターDB %1 件、対戦DB %2 件のうちの変更分）。\n"
                "本当に保存せずに終了しますか？")
                .arg(records::RecordCount(DBook))
                .arg(records::RecordCount(BBook));
        // The counts are the whole record totals of both books, not the number of changed records.
        if (Dialogs().Confirm(this, loss)) {
          ReleaseDatabases();
          return true;
        }
        break;
      }
      case TSaveFailureChoice::KeepOpen:
        return false;
    }
  }
}

// The rescue folders under the configured bases that are newer than this folder's databases; the
// caller offers the first and only lists the rest.
QStringList TForm1::PendingRescues() const {
  return FindPendingRescues(FEnvironment.RescueBases, AppPath,
                            {kCharaFiles.Main, kPartyFiles.Main});
}

void TForm1::OfferRescue() {
  const QStringList rescues = PendingRescues();
  if (rescues.isEmpty()) return;
  // Until the user has answered, a close would write the old databases as if
  // they were this session's: it waits.
  TWork asking(TWork::TOnClose::Finish);
  // A signal meanwhile ends the program writing nothing (CloseForSignal).
  FAskingAboutRescue = true;
  const QString folder = rescues.front();
  const QString shown = QDir::toNativeSeparators(folder);
  const bool load = Dialogs().Confirm(
      this,
      QStringLiteral("前回の終了時にこのフォルダーへ保存できなかったデータベースが、%1 "
                     "に残っています。これは、このフォルダーのデータベースより新しいものです。\n\n"
                     "読み込みますか？ 読み込むと、次に終了するときにこのフォルダーへ保存します"
                     "（今のファイルはバックアップに残ります）。")
              .arg(shown) +
          (rescues.size() > 1
               ? QStringLiteral("\n\nほかにも、このフォルダーより新しいものが残っています：\n%1")
                     .arg(QDir::toNativeSeparators(rescues.mid(1).join(u'\n')))
               : QString()));
  FAskingAboutRescue = false;
  // CloseForSignal sets FWriteNothing while the dialog is open; the rescue must then stay
  // untouched for the next start.
  if (FWriteNothing) return;  // the program ends: an end was asked for meanwhile
  if (!load) {
    Tell(QStringLiteral("%1 はそのまま残します。手で戻すときは、このプログラムを終了してから、"
                        "中の Chara.dfm と Party.dfm をこのフォルダーへコピーしてください。")
             .arg(shown));
    return;
  }
  // Each database of the rescue replaces the one in memory only once it has read.
  const std::pair<rtl::TDataModule**, const TDatabaseFiles*> databases[] = {
      {&CharaContainer, &kCharaFiles}, {&PartyContainer, &kPartyFiles}};
  QStringList failed;
  // Each container pointer is reached by its address so that it can be swapped; a rescue without
  // that file keeps the database already in memory.
  for (const auto& [container, files] : databases) {
    const QString path = rtl::ResolveFileName(folder, files->Main);
    if (!QFileInfo(path).isFile()) continue;
    auto read = std::make_unique<rtl::TDataModule>(this);
    try {
      persistence::ReadComponentResFile(path, read.get());
    } catch (const std::exception& error) {
      failed << QStringLiteral("%1（%2）").arg(files->Main, rtl::MessageOf(error));
      continue;
    }
    // The old container is deleted only after the new one has read, so a failed read leaves the
    // current database in place.
    delete *container;
    *container = read.release();
  }
  // DChara may point into a deleted container, and both books are looked up again in whichever
  // containers now hold them.
  DChara = nullptr;
  DBook = records::FindBook(CharaContainer, QStringLiteral("Book_ID1"));
  BBook = records::FindBook(PartyContainer, QStringLiteral("Book_ID2"));
  // Marked even when one file failed, since the other may already have replaced its database.
  MarkRescueLoaded(folder);
  if (!failed.isEmpty())
    Tell(QStringLiteral("次のファイルは読み込めませんでした：\n%1").arg(failed.join(u'\n')));
}

// During a signal close no dialog may block the exit, so the text goes to stderr.
void TForm1::Tell(const QString& text) {
  if (FClosingForSignal)
    PrintError(text);
  else
    Dialogs().ShowMessage(this, text);
}

// Returns the exit code, or nothing when running work must end first: 0 when the databases were
// written to this folder or nothing was written, 1 when they went to a rescue folder or nowhere.
std::optional<int> TForm1::CloseForSignal() noexcept {
  if (FAskingAboutRescue) {
    // Nothing has changed yet, and a write now would make this folder's
    // databases newer than the rescue, which no start would offer then.
    FWriteNothing = true;
    PrintError(
        QStringLiteral("終了の要求を受けたため、何も保存せずに終了します。"
                       "退避したデータベースは、次の起動時にもう一度確認します。"));
    return 0;
  }
  if (TWork::Busy()) {
    TWork::CloseIsWaiting();
    return std::nullopt;
  }
  // Set before FormClose so that anything it reports through Tell is printed rather than shown.
  FClosingForSignal = true;
  std::exception_ptr failure;
  try {
    FormClose(this);
    return 0;
  } catch (...) {
    failure = std::current_exception();
  }
  QStringList refused{
      QStringLiteral("%1（%2）").arg(QDir::toNativeSeparators(AppPath), ErrorText(failure))};
  // Bases are tried in order and the first success ends the loop. With two bases where the first
  // cannot even make its folder, the refusal names the base itself, and the final message lists
  // the app folder and that base before the second base's rescue folder.
  for (const QString& base : FEnvironment.RescueBases) {
    QString folder;
    try {
      folder = MakeRescueFolder(base);
      WriteDatabasesTo(folder);
      MarkRescueOrigin(folder, AppPath);
      // Promised only when the next start of this folder will find it.
      const QString next = PendingRescues().contains(folder)
                               ? QStringLiteral("次の起動時に読み込めます。")
                               : QStringLiteral(
                                     "このフォルダーのデータベースのほうが新しいため、"
                                     "次の起動時には読み込みません。");
      PrintError(
          QStringLiteral("データベースを保存できませんでした：%1。%2 に保存しました。%3")
              .arg(refused.join(QStringLiteral("、")), QDir::toNativeSeparators(folder), next));
      ReleaseDatabases();
      return 1;
    } catch (...) {
      refused << QStringLiteral("%1（%2）")
                     .arg(QDir::toNativeSeparators(folder.isEmpty() ? base : folder),
                          ErrorText(std::current_exception()));
      // A rescue that failed leaves nothing that a start could take for one.
      if (!folder.isEmpty()) QDir(folder).removeRecursively();
    }
  }
  // A demo's lost records are expected, so its message says only that they are not kept.
  if (FEnvironment.Demo)
    PrintError(QStringLiteral("デモのデータベースを保存できませんでした：%1。"
                              "デモの記録は残りません。")
                   .arg(refused.join(QStringLiteral("、"))));
  else
    PrintError(QStringLiteral("データベースをどこにも保存できませんでした：%1")
                   .arg(refused.join(QStringLiteral("、"))));
  return 1;
}

}  // namespace app

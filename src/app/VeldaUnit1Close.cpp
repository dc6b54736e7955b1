// Closing with the databases safe: the user's choices when the writes fail,
// and the close for a signal with its rescue folder.
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <cstdio>

#include "app/VeldaUnit1.h"
#include "records/Book.h"

namespace app {

namespace {

// Rethrows the captured exception to reach its message; anything not derived from std::exception
// gets a fixed text.
QString ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return rtl::MessageOf(e);
  } catch (...) {
    return QStringLiteral("不明なエラー");
  }
}

// A missing book counts as zero records, so the loss warning can still be built.
int RecordCount(const records::TBook* book) { return book ? book->Items()->GetCount() : 0; }

void PrintError(const QString& text) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
}

}  // namespace

// Loops until FormClose succeeds or the user settles the outcome: true lets the window close,
// false keeps it open. Retry, a cancelled folder choice, a failed write elsewhere and a declined
// confirmation all go round again and retry FormClose.
bool TForm1::CloseWithChoices() {
  for (;;) {
    std::exception_ptr failure;
    try {
      FormClose(this);
      return true;
    } catch (...) {
      failure = std::current_exception();
    }
    const QString message =
        QStringLiteral("データベースを保存できませんでした。\n%1").arg(ErrorText(failure));
    switch (Dialogs().AskSaveFailure(this, message)) {
      case TSaveFailureChoice::Retry:
        break;
      case TSaveFailureChoice::SaveElsewhere:
        if (const std::optional<QString> folder =
                Dialogs().ChooseFolder(this, QStringLiteral("データベースの保存先"))) {
          if (Guard([&] { WriteDatabasesTo(*folder); })) {
            // Containers are released only after both files were written elsewhere.
            ReleaseDatabases();
            return true;
          }
        }
        break;
      case TSaveFailureChoice::CloseWithoutSaving: {
        const QString loss =
            QStringLiteral(
                "保存せずに終了すると、前回の終了後に記録・変更した内容がすべて失われます"
                "（キャラクターDB %1 件、対戦DB %2 件のうちの変更分）。\n"
                "本当に保存せずに終了しますか？")
                .arg(RecordCount(DBook))
                .arg(RecordCount(BBook));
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

QString TForm1::RescueFolder() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  // Falls back to the temporary folder when no per-application data location is available.
  if (base.isEmpty()) base = QDir::tempPath();
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  return base + QStringLiteral("/rescue-") + stamp;
}

std::optional<int> TForm1::CloseForSignal() noexcept {
  // A load replaces the containers: what is half read must never be written.
  if (FLoadDepth > 0) return std::nullopt;
  std::exception_ptr failure;
  try {
    FormClose(this);
    return 0;
  } catch (...) {
    failure = std::current_exception();
  }
  // The normal save failed: the databases go to a timestamped rescue folder, and the outcome is
  // printed to stderr because no dialog may be shown during a signal close.
  const QString folder = RescueFolder();
  try {
    WriteDatabasesTo(folder);
    PrintError(QStringLiteral("データベースを %1 に保存できませんでした（%2）。%3 に保存しました。")
                   .arg(AppPath, ErrorText(failure), folder));
    ReleaseDatabases();
  } catch (...) {
    PrintError(QStringLiteral("データベースを %1 にも %2 にも保存できませんでした（%3）。")
                   .arg(AppPath, folder, ErrorText(std::current_exception())));
  }
  // Both rescue outcomes exit with status 1, marking that the normal save failed.
  return 1;
}

}  // namespace app

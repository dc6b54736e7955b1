// Closing with the databases safe: the user's choices when the writes fail,
// and the close for a signal with its rescue folder.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>

#include "app/lifecycle/Work.h"
#include "app/window/VeldaUnit1.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "rtl/datamodule.h"
#include "rtl/files.h"

namespace app {

namespace {

QString ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return rtl::MessageOf(e);
  } catch (...) {
    return QStringLiteral("不明なエラー");
  }
}

int RecordCount(const records::TBook* book) { return book ? book->Items()->GetCount() : 0; }

void PrintError(const QString& text) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
}

}  // namespace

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
      case TSaveFailureChoice::Retry:
        break;
      case TSaveFailureChoice::SaveElsewhere:
        if (const std::optional<QString> folder =
                Dialogs().ChooseFolder(this, QStringLiteral("データベースの保存先"))) {
          if (Guard([&] { WriteDatabasesTo(*folder); })) {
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

namespace {

constexpr char kRescuePrefix[] = "VeldaProject1-rescue-";
// Inside a rescue folder: the folder whose databases it holds.
constexpr char kRescueOrigin[] = "rescued-from.txt";

QDateTime NewestChange(const QString& folder, const QStringList& names) {
  QDateTime newest;
  for (const QString& name : names) {
    const QFileInfo info(rtl::ResolveFileName(folder, name));
    if (info.exists() && (!newest.isValid() || info.lastModified() > newest))
      newest = info.lastModified();
  }
  return newest;
}

}  // namespace

QStringList TForm1::RescueFolders() const {
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QStringList folders;
  for (const QString& base : FEnvironment.RescueBases)
    folders << QDir(base).filePath(QLatin1String(kRescuePrefix) + stamp);
  return folders;
}

QStringList TForm1::PendingRescues() const {
  const QStringList databases{kCharaFiles.Main, kPartyFiles.Main};
  const QDateTime saved = NewestChange(AppPath, databases);
  QStringList found;
  for (const QString& base : FEnvironment.RescueBases) {
    const QDir dir(base);
    for (const QString& name :
         dir.entryList({QLatin1String(kRescuePrefix) + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot)) {
      const QString folder = dir.filePath(name);
      QFile origin(QDir(folder).filePath(QLatin1String(kRescueOrigin)));
      if (!origin.open(QIODevice::ReadOnly)) continue;
      if (QDir(QString::fromUtf8(origin.readAll()).trimmed()) != QDir(AppPath)) continue;
      const QDateTime rescued = NewestChange(folder, databases);
      if (rescued.isValid() && (!saved.isValid() || rescued > saved)) found << folder;
    }
  }
  std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
    return QFileInfo(a).fileName() > QFileInfo(b).fileName();
  });
  return found;
}

void TForm1::OfferRescue() {
  const QStringList rescues = PendingRescues();
  if (rescues.isEmpty()) return;
  // Until the user has answered, a close would write the old databases as if
  // they were this session's: it waits.
  TWork asking(TWork::TOnClose::Finish);
  const QString folder = rescues.front();
  const QString shown = QDir::toNativeSeparators(folder);
  if (!Dialogs().Confirm(
          this, QStringLiteral(
                    "前回の終了時にこのフォルダーへ保存できなかったデータベースが、%1 "
                    "に残っています。これは、このフォルダーのデータベースより新しいものです。\n\n"
                    "読み込みますか？ 読み込むと、次に終了するときにこのフォルダーへ保存します"
                    "（今のファイルはバックアップに残ります）。")
                        .arg(shown) +
                    (rescues.size() > 1
                         ? QStringLiteral(
                               "\n\nほかにも、このフォルダーより新しいものが残っています：\n%1")
                               .arg(QDir::toNativeSeparators(rescues.mid(1).join(u'\n')))
                         : QString()))) {
    Tell(QStringLiteral("%1 はそのまま残します。手で戻すときは、このプログラムを終了してから、"
                        "中の Chara.dfm と Party.dfm をこのフォルダーへコピーしてください。")
             .arg(shown));
    return;
  }
  // Each database of the rescue replaces the one in memory only once it has read.
  const std::pair<rtl::TDataModule**, const TDatabaseFiles*> databases[] = {
      {&CharaContainer, &kCharaFiles}, {&PartyContainer, &kPartyFiles}};
  QStringList failed;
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
    delete *container;
    *container = read.release();
  }
  DChara = nullptr;
  DBook = records::FindBook(CharaContainer, QStringLiteral("Book_ID1"));
  BBook = records::FindBook(PartyContainer, QStringLiteral("Book_ID2"));
  QFile::rename(QDir(folder).filePath(QLatin1String(kRescueOrigin)),
                QDir(folder).filePath(QStringLiteral("loaded-") + QLatin1String(kRescueOrigin)));
  if (!failed.isEmpty())
    Tell(QStringLiteral("次のファイルは読み込めませんでした：\n%1").arg(failed.join(u'\n')));
}

void TForm1::Tell(const QString& text) {
  if (FClosingForSignal)
    PrintError(text);
  else
    Dialogs().ShowMessage(this, text);
}

std::optional<int> TForm1::CloseForSignal() noexcept {
  if (TWork::Busy()) {
    TWork::CloseIsWaiting();
    return std::nullopt;
  }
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
  for (const QString& folder : RescueFolders()) {
    try {
      WriteDatabasesTo(folder);
      QFile origin(QDir(folder).filePath(QLatin1String(kRescueOrigin)));
      if (!origin.open(QIODevice::WriteOnly) || origin.write(AppPath.toUtf8()) < 0)
        throw rtl::Exception(origin.errorString());
      origin.close();
      PrintError(QStringLiteral("データベースを保存できませんでした：%1。%2 に保存しました。"
                                "次の起動時に読み込めます。")
                     .arg(refused.join(QStringLiteral("、")), QDir::toNativeSeparators(folder)));
      ReleaseDatabases();
      return 1;
    } catch (...) {
      refused << QStringLiteral("%1（%2）")
                     .arg(QDir::toNativeSeparators(folder), ErrorText(std::current_exception()));
    }
  }
  PrintError(QStringLiteral("データベースをどこにも保存できませんでした：%1")
                 .arg(refused.join(QStringLiteral("、"))));
  return 1;
}

}  // namespace app

/*
 * Decides, before any window opens, which folder the program works in, and holds that folder's
 * lock. PrepareStart locks the program's folder unless the demo argument is given. It asks the
 * first-start question only when no data file is present and a demo exists. It then either points
 * the start at the program's folder, or copies the demo to a temporary folder and moves the lock
 * onto that copy. Configure hands the decided folders to the window's environment, and Finish
 * releases the lock before the copy is removed.
 */
#include "FirstStart.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/dialogs/Dialogs.h"
#include "app/window/VeldaUnit1.h"
#include "rtl/errors.h"

namespace app {

namespace {

// IsFirstStart compares against these names ignoring case: a single match means the folder already
// holds data.
constexpr const char* kDataFiles[] = {"chara.dfm",         "party.dfm", "chara.csv", "battle.csv",
                                      "veldaproject1.ini", "chara.bak", "chara.ba1", "chara.ba2",
                                      "party.bak",         "party.ba1", "party.ba2", "party.ba3"};

QString DemoSource(const QString& programFolder) {
  return QDir(programFolder).filePath(QStringLiteral("demo"));
}

bool HasDemo(const QString& programFolder) {
  // The demo counts as present only when its Chara.dfm exists. A demo folder without that file is
  // treated as absent, and no question is asked.
  return QFileInfo::exists(DemoSource(programFolder) + QStringLiteral("/Chara.dfm"));
}

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// A fresh copy of the folder "demo" in the temporary folder.
std::unique_ptr<QTemporaryDir> CopyDemo(const QString& programFolder) {
  // Every failure here throws rtl::Exception. PrepareStart catches it, shows it and ends with exit
  // code 1.
  const QDir source(DemoSource(programFolder));
  if (!HasDemo(programFolder))
    throw rtl::Exception(
        QStringLiteral("デモデータが見つかりません: %1").arg(Native(source.absolutePath())));
  // QTemporaryDir replaces the X's with a unique suffix and removes the folder when the returned
  // object is destroyed.
  auto copy = std::make_unique<QTemporaryDir>(
      QDir::temp().filePath(QStringLiteral("VeldaProject1-demo-XXXXXX")));
  if (!copy->isValid())
    throw rtl::Exception(QStringLiteral("デモ用のフォルダーを %1 に作れません（%2）")
                             .arg(Native(QDir::tempPath()), copy->errorString()));
  const QDir target(copy->path());
  // Only files are copied, through all subfolders, each keeping its path relative to the demo
  // folder: demo/screenshots/a.png becomes <copy>/screenshots/a.png. The parent folder is made
  // first because QFile::copy makes no folders.
  QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString from = it.next();
    const QString to = target.filePath(source.relativeFilePath(from));
    if (!target.mkpath(QFileInfo(to).absolutePath()) || !QFile::copy(from, to))
      throw rtl::Exception(QStringLiteral("デモデータを %1 にコピーできません: %2")
                               .arg(Native(target.path()), Native(from)));
  }
  return copy;
}

QString UserPictures() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // Falls back to the home folder when the platform's pictures location is not an existing folder.
  return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

}  // namespace

bool IsFirstStart(const QString& folder) {
  // Hidden and system entries are listed too, so a hidden data file still counts as data.
  for (const QString& entry :
       QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System))
    for (const char* name : kDataFiles)
      if (entry.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0) return false;
  return true;
}

QString FirstStartQuestion() {
  return QStringLiteral(
      "VeldaProject1 へようこそ。このフォルダーにはまだデータベースがありません。\n\n"
      "「デモを試す」: 架空のキャラクターと対戦のデモデータで、スクリーンショットの認識と"
      "検索をすぐに試せます。デモは別のフォルダーに置いたコピーで動き、ウィンドウを閉じると"
      "消えます。このフォルダーには何も書き込みません。\n\n"
      "「自分のデータで始める」: 空のデータベースで始めます。ウィンドウを閉じると、"
      "データベースと設定ファイルをこのフォルダーに保存します。\n\n"
      "デモは、あとからでもコマンドラインに --demo を付けて起動すれば試せます。");
}

void TStart::Configure(TFormEnvironment& environment) const {
  environment.DataFolder = DataFolder;
  environment.Demo = Demo;
  // The demo's records go with its copy: none is ever rescued into the player's folders.
  if (Demo) environment.RescueBases.clear();
  environment.PicturesFolder = PicturesFolder;
}

void TStart::Finish() {
  // The lock goes first, so its lock file inside the demo copy is released before QTemporaryDir
  // deletes that folder.
  Lock.reset();
  DemoCopy.reset();
}

void PrepareStart(TStart& start, const QString& programFolder, const QStringList& arguments,
                  TDialogs& dialogs) {
  TFirstStartChoice choice = TFirstStartChoice::OwnData;
  // mid(1) skips the program's own path, so only real arguments are searched for the demo word.
  if (arguments.mid(1).contains(QLatin1StringView(kDemoArgument))) {
    // The demo only reads the program's folder: it runs beside the player's own window.
    choice = TFirstStartChoice::Demo;
  } else {
    // Before anything is written: a second copy ends without touching a file.
    start.Lock = LockDataFolder(programFolder, dialogs);
    if (!start.Lock) {
      // Exit code 3: another copy holds the folder, or the player declined, and nothing was
      // written.
      start.ExitCode = 3;
      return;
    }
    if (IsFirstStart(programFolder) && HasDemo(programFolder))
      choice = dialogs.AskFirstStart(nullptr, FirstStartQuestion());
  }

  switch (choice) {
    case TFirstStartChoice::Quit:
      // Quit leaves DataFolder empty, so OpensWindow is false, with exit code 0.
      start.Lock.reset();
      return;
    case TFirstStartChoice::OwnData:
      start.DataFolder = programFolder;
      start.PicturesFolder = UserPictures();
      return;
    case TFirstStartChoice::Demo:
      break;
  }
  try {
    std::unique_ptr<QTemporaryDir> copy = CopyDemo(programFolder);
    // The copy gets its own lock. If that fails, leaving this scope destroys the copy and its
    // folder.
    std::unique_ptr<TFolderLock> lock = LockDataFolder(copy->path(), dialogs);
    if (!lock) {
      start.Lock.reset();
      start.ExitCode = 3;
      return;
    }
    start.DataFolder = copy->path();
    start.Demo = true;
    start.PicturesFolder = QDir(copy->path()).filePath(QStringLiteral("screenshots"));
    start.DemoCopy = std::move(copy);
    // The demo never touches the program's folder: a start with own data may take it.
    start.Lock = std::move(lock);
  } catch (const rtl::Exception& error) {
    dialogs.ShowError(nullptr, error.Message());
    start.Lock.reset();
    // Any copy made before the throw has already been destroyed by unwinding.
    start.ExitCode = 1;
  }
}

}  // namespace app

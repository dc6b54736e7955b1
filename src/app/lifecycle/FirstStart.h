#pragma once
// The start of the program: the folder its window works in. A folder that holds
// none of the program's data files is asked whether to try the demo; the demo
// runs on a working copy of its own and never writes beside the program.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "app/lifecycle/FolderLock.h"

namespace app {

class TDialogs;
struct TFormEnvironment;

// The command-line word that opens the demo without asking.
inline constexpr const char* kDemoArgument = "--demo";

// True when the folder holds none of the program's data files (databases,
// backups, CSV files, settings file), whatever their letter case.
bool IsFirstStart(const QString& folder);

// What the start decided, and the folder it holds for this process.
struct TStart {
  int ExitCode = 0;    // the program's exit status when no window opens
  QString DataFolder;  // where the window's databases live; empty: no window
  bool Demo = false;
  QString PicturesFolder;                   // where the screenshot dialogs open the first time
  std::unique_ptr<QTemporaryDir> DemoCopy;  // the demo's working copy, removed at the end
  std::unique_ptr<TFolderLock> Lock;        // declared last: released before the copy goes

  bool OpensWindow() const { return !DataFolder.isEmpty(); }
  // Gives the window the decided folder.
  void Configure(TFormEnvironment& environment) const;
  // Releases the folder and removes the demo's copy: the program ends.
  void Finish();
};

// Takes the program's folder (a second copy is told and ends, having written
// nothing) and decides where the window works: the program's folder, or, when
// the player asks for the demo (on a first start, or with kDemoArgument), a
// fresh working copy of the folder "demo" in the temporary folder, which then
// holds the lock instead. arguments: the program's, its path first. Fills an
// empty start step by step, so that an end requested meanwhile can finish it.
void PrepareStart(TStart& start, const QString& programFolder, const QStringList& arguments,
                  TDialogs& dialogs);

// The first start's question.
QString FirstStartQuestion();

}  // namespace app

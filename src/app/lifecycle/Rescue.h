#pragma once
// Where databases go when their data folder refuses them. Rescue folders
// take them at a close for a signal, and the next start of that folder finds
// them: keyed by the data folder alone, never by the program's name, so that
// every copy of the program that works on a folder finds its rescues. A
// folder the player chooses takes them at a close that asks.
#include <QString>
#include <QStringList>
#include <memory>

#include "app/lifecycle/FolderLock.h"

namespace app {

// A new, empty folder in base named prefix, the time, the process number and,
// when needed, a counter: made exclusively, so that it is no other's. Throws
// rtl::Exception when none can be made.
QString MakeFreshFolder(const QString& base, const QString& prefix);

// The folder that a save into the chosen folder writes into, held for this
// process while it writes.
struct TSaveFolder {
  QString Folder;
  bool Fresh = false;  // a sub-folder made for it: the chosen one held databases or was taken
  std::unique_ptr<TFolderLock> Lock;
};
// The chosen folder itself when it holds none of the program's files and no
// copy of the program uses it; otherwise a fresh sub-folder of it, so that no
// database there is ever replaced. Throws rtl::Exception.
TSaveFolder TakeSaveFolder(const QString& chosen, const QString& dataFolder);

// Where rescues go, in the order they are tried: the user's data folder, the
// system's temporary folder, the home folder.
QStringList UserRescueBases();

// A new rescue folder in base (MakeFreshFolder).
QString MakeRescueFolder(const QString& base);

// Records in the rescue folder which data folder its databases belong to.
void MarkRescueOrigin(const QString& rescue, const QString& dataFolder);

// The rescue has been loaded: no start offers it again. The files stay.
void MarkRescueLoaded(const QString& rescue);

// The rescue folders under bases that hold databases of dataFolder newer
// than dataFolder's own files (databases: their names), newest first.
QStringList FindPendingRescues(const QStringList& bases, const QString& dataFolder,
                               const QStringList& databases);

}  // namespace app

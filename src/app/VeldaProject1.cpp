// VeldaProject1: the program. Creates the main window and runs the event loop
// until the window closes.
#include <QApplication>
#include <cstdio>

#include "app/Dialogs.h"
#include "app/FirstStart.h"
#include "app/FolderLock.h"
#include "app/SignalClose.h"
#include "app/VeldaUnit1.h"
#include "records/Registration.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  records::RegisterRecordClasses();
  const QString folder = QCoreApplication::applicationDirPath();
  app::TQtDialogs dialogs;
  // Before anything is written: a second copy ends without touching a file.
  std::unique_ptr<app::TFolderLock> lock = app::LockDataFolder(folder, dialogs);
  if (!lock) return 3;
  const QString seeded = app::SeedDemo(folder);
  if (!seeded.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(seeded));
  app::TForm1 window;
  app::TSignalCloser closer([&window] { return window.CloseForSignal(); },
                            [&lock](int status) {
                              lock.reset();  // the process ends without its destructors
                              app::TSignalCloser::EndProcess(status);
                            });
  window.show();
  return application.exec();
}

// VeldaProject1: the program. Decides the folder the window works in, creates
// the main window and runs the event loop until the window closes.
#include <QApplication>

#include "app/Dialogs.h"
#include "app/FirstStart.h"
#include "app/ProgramIcon.h"
#include "app/SignalClose.h"
#include "app/Translations.h"
#include "app/VeldaUnit1.h"
#include "records/Registration.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  app::InstallToolkitTranslation(application);
  QApplication::setWindowIcon(app::ProgramIcon());
  // Matches the window to the desktop entry that `make run` installs.
  QGuiApplication::setDesktopFileName(QStringLiteral("velda-project1"));
  records::RegisterRecordClasses();
  app::TFormEnvironment environment = app::TFormEnvironment::FromProcess();
  const app::TStart start = app::PrepareStart(QCoreApplication::applicationDirPath(),
                                              QCoreApplication::arguments(), *environment.Dialogs);
  if (!start.OpensWindow()) return start.ExitCode;
  start.Configure(environment);
  app::TForm1 window(std::move(environment));
  app::TSignalCloser closer([&window] { return window.CloseForSignal(); });
  window.show();
  return application.exec();
}

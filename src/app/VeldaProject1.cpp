// VeldaProject1: the program. Decides the folder the window works in, creates
// the main window and runs the event loop until the window closes.
#include <QApplication>

#include "app/dialogs/Dialogs.h"
#include "app/lifecycle/FirstStart.h"
#include "app/lifecycle/SignalClose.h"
#include "app/window/ProgramIcon.h"
#include "app/window/Translations.h"
#include "app/window/VeldaUnit1.h"
#include "records/Registration.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  app::InstallToolkitTranslation(application);
  QApplication::setWindowIcon(app::ProgramIcon());
  // Matches the window to the desktop entry that `make run` installs.
  QGuiApplication::setDesktopFileName(QStringLiteral("velda-project1"));
  records::RegisterRecordClasses();
  app::TFormEnvironment environment = app::TFormEnvironment::FromProcess();
  app::TStart start;
  {
    // An end requested while the start asks something ends the program, having written nothing.
    const app::TSignalCloser closer([&start] {
      start.Finish();
      return std::optional<int>(0);
    });
    app::PrepareStart(start, QCoreApplication::applicationDirPath(), QCoreApplication::arguments(),
                      *environment.Dialogs);
  }
  if (!start.OpensWindow()) return start.ExitCode;
  start.Configure(environment);
  app::TForm1 window(std::move(environment));
  // The end of the process skips every destructor: the folder and the demo's copy go here.
  app::TSignalCloser closer([&window, &start] {
    const std::optional<int> status = window.CloseForSignal();
    if (status) start.Finish();
    return status;
  });
  window.show();
  return application.exec();
}

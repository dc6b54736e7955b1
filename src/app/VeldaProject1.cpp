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
  app::TForm1* window = nullptr;
  // An end requested at any moment: while the start asks something, or before
  // the window exists, the program ends having written nothing; then through
  // the window's close steps. The end of the process skips every destructor:
  // the folder and the demo's copy go here.
  const app::TSignalCloser closer([&start, &window] {
    const std::optional<int> status = window ? window->CloseForSignal() : std::optional<int>(0);
    if (status) start.Finish();
    return status;
  });
  app::PrepareStart(start, QCoreApplication::applicationDirPath(), QCoreApplication::arguments(),
                    *environment.Dialogs);
  if (!start.OpensWindow()) return start.ExitCode;
  start.Configure(environment);
  app::TForm1 form(std::move(environment));
  window = &form;
  form.show();
  const int status = application.exec();
  window = nullptr;
  return status;
}

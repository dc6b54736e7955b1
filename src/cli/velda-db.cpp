// velda-db: looks into database files the way the program reads them.
//   velda-db dump FILE      one JSON document describing the file's container
//   velda-db check FILE...  exit 0 when every file reads, else the errors
//   velda-db --help         this usage on standard output
// Exit status 0 when done, 1 when a file could not be read, 2 for a wrong command line.
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <cstdio>
#include <memory>

#include "persistence/dump.h"
#include "persistence/resfile.h"
#include "records/Registration.h"
#include "rtl/console.h"
#include "rtl/datamodule.h"
#include "rtl/errors.h"

namespace {

void PrintError(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, bytes.size(), stderr);
  std::fputc('\n', stderr);
}

// Reads the file into a new unnamed container, as the program loads a database.
std::unique_ptr<rtl::TDataModule> ReadDatabase(const QString& path) {
  auto container = std::make_unique<rtl::TDataModule>(nullptr);
  persistence::ReadComponentResFile(path, container.get());
  return container;
}

// The process ends right after its last file: taking a large tree apart record
// by record would cost as much as a good part of reading it, and the system
// takes the memory back at once.
void LeaveToExit(std::unique_ptr<rtl::TDataModule> container) { (void)container.release(); }

int Dump(const QString& path) {
  try {
    auto container = ReadDatabase(path);
    const QByteArray json = persistence::DumpContainerJson(container.get());
    std::fwrite(json.constData(), 1, json.size(), stdout);
    LeaveToExit(std::move(container));
    return 0;
  } catch (const rtl::Exception& error) {
    PrintError(QDir::toNativeSeparators(path) + QStringLiteral(": ") + error.Message());
    return 1;
  }
}

int Check(const QStringList& paths) {
  int status = 0;
  for (const QString& path : paths) {
    try {
      auto container = ReadDatabase(path);
      if (&path == &paths.back()) LeaveToExit(std::move(container));
    } catch (const rtl::Exception& error) {
      PrintError(QDir::toNativeSeparators(path) + QStringLiteral(": ") + error.Message());
      status = 1;
    }
  }
  return status;
}

const QString kUsage = QStringLiteral(
    "usage: velda-db dump FILE\n"
    "       velda-db check FILE...\n"
    "       velda-db --help\n"
    "\n"
    "  dump FILE      print the database file's container as one JSON document\n"
    "  check FILE...  read every file as the program does; errors go to standard error\n"
    "  --help         print this text\n"
    "\n"
    "exit status: 0 done, 1 a file could not be read, 2 a wrong command line");

// A wrong command line: what is wrong, then the usage, on standard error.
int WrongCommandLine(const QString& what) {
  PrintError(QStringLiteral("velda-db: ") + what + u'\n' + kUsage);
  return 2;
}

int Help() {
  const QByteArray bytes = (kUsage + u'\n').toUtf8();
  std::fwrite(bytes.constData(), 1, bytes.size(), stdout);
  return 0;
}

// What is wrong with a command line that does not fit the usage.
QString CommandLineFault(const QStringList& args) {
  if (args.isEmpty()) return QStringLiteral("no command given");
  for (const QString& arg : args)
    if (arg.startsWith(u'-') && arg != QLatin1String("--help"))
      return QStringLiteral("unknown option ") + arg;
  if (args[0] == QLatin1String("dump")) return QStringLiteral("dump takes one FILE");
  if (args[0] == QLatin1String("check")) return QStringLiteral("check takes at least one FILE");
  if (args[0] == QLatin1String("--help")) return QStringLiteral("--help takes nothing more");
  return QStringLiteral("unknown command ") + args[0];
}

}  // namespace

int main(int argc, char* argv[]) {
#ifdef _WIN32
  // Qt reads the wide command line through the application object.
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
#else
  // The application object would only decode the arguments, as this does, at
  // a good part of a short run's start-up.
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
#endif
  const rtl::TUtf8Console console;
  records::RegisterRecordClasses();
  rtl::RegisterClasses({&rtl::TDataModule::StaticClassInfo(), &rtl::TImageList::StaticClassInfo()});
  if (args == QStringList{QStringLiteral("--help")}) return Help();
  if (args.size() == 2 && args[0] == QLatin1String("dump")) return Dump(args[1]);
  if (args.size() >= 2 && args[0] == QLatin1String("check")) return Check(args.mid(1));
  return WrongCommandLine(CommandLineFault(args));
}

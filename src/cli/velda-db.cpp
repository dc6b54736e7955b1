// velda-db: looks into database files the way the program reads them.
//   velda-db dump FILE      one JSON document describing the file's container
//   velda-db check FILE...  exit 0 when every file reads, else the errors
//   velda-db --help         this usage on standard output
#include <QCoreApplication>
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
    PrintError(error.Message());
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
      PrintError(path + QStringLiteral(": ") + error.Message());
      status = 1;
    }
  }
  return status;
}

const QString kUsage =
    QStringLiteral("usage: velda-db dump FILE\n       velda-db check FILE...\n       velda-db --help");

int Usage() {
  PrintError(kUsage);
  return 2;
}

int Help() {
  const QByteArray bytes = (kUsage + u'\n').toUtf8();
  std::fwrite(bytes.constData(), 1, bytes.size(), stdout);
  return 0;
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
  return Usage();
}

// velda-recognize: recognises opponent screenshots from image files and looks
// the formations up, as the window does after a paste, without showing one.
//   velda-recognize [--data FOLDER] [--params] [--json] SCREENSHOT...
// The databases are read from FOLDER, by default the program's own folder.
// Exit status 0 when every screenshot was recognised, 1 when a file or a
// database could not be used, 2 for a wrong command line.
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <cstdio>

#include "ShotReport.h"
#include "records/Registration.h"
#include "rtl/console.h"
#include "rtl/datamodule.h"
#include "rtl/errors.h"

namespace {

void Write(std::FILE* stream, const QByteArray& bytes) {
  std::fwrite(bytes.constData(), 1, bytes.size(), stream);
}

void Write(std::FILE* stream, const QString& text) { Write(stream, text.toUtf8()); }

void PrintError(const QString& text) { Write(stderr, text + u'\n'); }

int Usage() {
  PrintError(
      QStringLiteral("usage: velda-recognize [--data FOLDER] [--params] [--json] SCREENSHOT..."));
  return 2;
}

struct TOptions {
  QString Data;
  bool Params = false;
  bool Json = false;
  QStringList Files;
};

bool ParseOptions(const QStringList& args, TOptions& options) {
  bool optionsDone = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (optionsDone || !arg.startsWith(QLatin1String("--"))) {
      options.Files << arg;
    } else if (arg == QLatin1String("--")) {
      optionsDone = true;
    } else if (arg == QLatin1String("--params")) {
      options.Params = true;
    } else if (arg == QLatin1String("--json")) {
      options.Json = true;
    } else if (arg == QLatin1String("--data") && i + 1 < args.size()) {
      options.Data = args[++i];
    } else if (arg.startsWith(QLatin1String("--data="))) {
      options.Data = arg.mid(7);
    } else {
      return false;
    }
  }
  return !options.Files.isEmpty();
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const rtl::TUtf8Console console;
  TOptions options;
  if (!ParseOptions(QCoreApplication::arguments().mid(1), options)) return Usage();
  if (options.Data.isEmpty()) options.Data = QCoreApplication::applicationDirPath();

  records::RegisterRecordClasses();
  rtl::RegisterClasses({&rtl::TDataModule::StaticClassInfo(), &rtl::TImageList::StaticClassInfo()});
  cli::TDatabases databases;
  try {
    databases = cli::ReadDatabases(options.Data);
  } catch (const rtl::Exception& error) {
    PrintError(error.Message());
    return 1;
  }

  int status = 0;
  QJsonArray results;
  bool first = true;
  for (const QString& file : options.Files) {
    try {
      const cli::TShotResult result = cli::RecognizeFile(file, databases);
      if (options.Json) {
        results.append(cli::ResultJson(result, options.Params));
      } else {
        Write(stdout,
              (first ? QString() : QStringLiteral("\n")) + cli::ResultText(result, options.Params));
        std::fflush(stdout);
        first = false;
      }
    } catch (const rtl::Exception& error) {
      PrintError(error.Message());
      status = 1;
    }
  }
  if (options.Json) {
    const QJsonDocument document(QJsonObject{{QStringLiteral("results"), results}});
    Write(stdout, document.toJson(QJsonDocument::Indented));
  }
  return status;
}

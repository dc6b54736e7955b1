// velda-recognize: recognises opponent screenshots from image files and looks
// the formations up, as the window does after a paste, without showing one.
//   velda-recognize [--data FOLDER] [--params] [--json] SCREENSHOT...
//   velda-recognize --help
// (the usage names them in Japanese, as the output is). The databases are read
// from FOLDER, by default the program's own folder.
// Characters whose parameters are not a list of integers are named once on
// standard error (and under "skipped" in JSON) and left out of every match.
// Exit status 0 when every screenshot was recognised (or with --help), 1 when a
// file or a database could not be used, 2 for a wrong command line.
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <cstdio>

#include "ShotReport.h"
#include "analysis/Recognition.h"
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

const QString kUsage = QStringLiteral(
    "使い方: velda-recognize [--data フォルダー] [--params] [--json] 画像ファイル...\n"
    "        velda-recognize --help\n"
    "\n"
    "相手編成のスクリーンショットの画像ファイルから5体のキャラクターを認識し、\n"
    "戦績データベースで相手編成を検索します（ウィンドウの「攻め編成 検索」と同じ結果）。\n"
    "\n"
    "  --data フォルダー  Chara.dfm と Party.dfm をこのフォルダーから読みます\n"
    "                     （省略時はこのプログラムのフォルダー）\n"
    "  --params           画像ごとに5つのアイコンのパラメーターも出力します\n"
    "  --json             テキストの代わりに JSON 文書を1つ出力します\n"
    "  --help             この説明を表示します\n"
    "  --                 これ以降の引数はすべて画像ファイルとして扱います\n"
    "\n"
    "終了ステータス: 0 すべての画像を認識した、1 使えない画像ファイルまたはデータベースが\n"
    "あった（理由は標準エラー出力へ）、2 コマンドラインの誤り");

struct TOptions {
  QString Data;
  bool Params = false;
  bool Json = false;
  bool Help = false;
  QStringList Files;
};

// Empty when the command line fits the usage, else what is wrong with it.
QString ParseOptions(const QStringList& args, TOptions& options) {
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
    } else if (arg == QLatin1String("--help")) {
      options.Help = true;
    } else if (arg == QLatin1String("--data")) {
      if (i + 1 == args.size()) return QStringLiteral("--data の後にフォルダーを指定してください");
      options.Data = args[++i];
    } else if (arg.startsWith(QLatin1String("--data="))) {
      options.Data = arg.mid(7);
    } else {
      return QStringLiteral("不明なオプションです: ") + arg;
    }
  }
  if (!options.Help && options.Files.isEmpty())
    return QStringLiteral("画像ファイルが指定されていません");
  return {};
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const rtl::TUtf8Console console;
  TOptions options;
  if (const QString fault = ParseOptions(QCoreApplication::arguments().mid(1), options);
      !fault.isEmpty()) {
    PrintError(QStringLiteral("velda-recognize: ") + fault + u'\n' + kUsage);
    return 2;
  }
  if (options.Help) {
    Write(stdout, kUsage + u'\n');
    return 0;
  }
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

  for (const QString& name : databases.Skipped) PrintError(analysis::RejectedParaMessage(name));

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
    const QJsonDocument document(
        QJsonObject{{QStringLiteral("results"), results},
                    {QStringLiteral("skipped"), QJsonArray::fromStringList(databases.Skipped)}});
    Write(stdout, document.toJson(QJsonDocument::Indented));
  }
  return status;
}

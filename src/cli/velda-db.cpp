// velda-db: looks into database files the way the program reads them.
//   velda-db dump FILE      one JSON document describing the file's container
//   velda-db check FILE...  what each file holds when it reads, else the errors
//   velda-db --help         this usage on standard output
// Exit status 0 when done, 1 when a file could not be read, 2 for a wrong command line.
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QString>
#include <cstdio>
#include <memory>

#include "persistence/dump.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "records/Registration.h"
#include "rtl/console.h"
#include "rtl/datamodule.h"
#include "rtl/errors.h"

namespace {

void Print(std::FILE* to, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, bytes.size(), to);
  std::fputc('\n', to);
}

void PrintError(const QString& text) { Print(stderr, text); }
void PrintLine(const QString& text) { Print(stdout, text); }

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

// What a file that read holds, or an empty text when it holds neither book.
QString Contents(const rtl::TDataModule& container) {
  const QLocale locale(QLocale::Japanese, QLocale::Japan);
  QStringList parts;
  const std::pair<const char*, QString> books[] = {{"Book_ID1", QStringLiteral("キャラクター")},
                                                   {"Book_ID2", QStringLiteral("対戦記録")}};
  for (const auto& [name, what] : books)
    if (const records::TBook* book = records::FindBook(&container, QString::fromLatin1(name)))
      parts << QStringLiteral("%1 %2 件").arg(what, locale.toString(book->Items()->GetCount()));
  return parts.join(QStringLiteral("、"));
}

int Check(const QStringList& paths) {
  int status = 0;
  for (const QString& path : paths) {
    const QString shown = QDir::toNativeSeparators(path);
    try {
      auto container = ReadDatabase(path);
      const QString contents = Contents(*container);
      if (contents.isEmpty()) {
        // The program would take such a file for a damaged database.
        PrintError(shown + QStringLiteral(": 読み込めましたが、キャラクターのデータベース"
                                          "（Book_ID1）も対戦記録のデータベース（Book_ID2）も"
                                          "入っていません"));
        status = 1;
      } else {
        PrintLine(shown + QStringLiteral(": 読み込めました（") + contents + u'）');
      }
      if (&path == &paths.back()) LeaveToExit(std::move(container));
    } catch (const rtl::Exception& error) {
      PrintError(shown + QStringLiteral(": ") + error.Message());
      status = 1;
    }
  }
  return status;
}

const QString kUsage = QStringLiteral(
    "使い方: velda-db dump ファイル\n"
    "        velda-db check ファイル...\n"
    "        velda-db --help\n"
    "\n"
    "  dump ファイル      データベースファイルの中身を一つの JSON 文書として表示します\n"
    "  check ファイル...  どのファイルもプログラムと同じように読み、読めたファイルには\n"
    "                     その件数を、読めなかったファイルには理由を表示します\n"
    "                     （理由は標準エラー出力へ）\n"
    "  --help             この説明を表示します\n"
    "\n"
    "終了ステータス: 0 完了、1 読み込めないファイルがあった、2 コマンドラインの誤り");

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
  if (args.isEmpty()) return QStringLiteral("コマンドがありません");
  for (const QString& arg : args)
    if (arg.startsWith(u'-') && arg != QLatin1String("--help"))
      return QStringLiteral("不明なオプションです: ") + arg;
  if (args[0] == QLatin1String("dump"))
    return QStringLiteral("dump にはファイルを一つだけ指定してください");
  if (args[0] == QLatin1String("check"))
    return QStringLiteral("check にはファイルを一つ以上指定してください");
  if (args[0] == QLatin1String("--help"))
    return QStringLiteral("--help のあとには何も指定できません");
  return QStringLiteral("不明なコマンドです: ") + args[0];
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

// The command lines of the programs: the usage with every option and the exit
// statuses, wrong command lines named, and errors that name their file.
#include <gtest/gtest.h>

#include "CliTestSupport.h"
#include "persistence/resfile.h"
#include "records/Book.h"
#include "records/Registration.h"
#include "rtl/datamodule.h"
#include "rtl/files.h"

namespace {

// One wrong command line: which program runs, its arguments, and the first line expected on
// standard error.
struct CommandLineCase {
  const char* label;
  QString program;  // "recognize" or "db"
  QStringList args;
  QString fault;  // the first line on standard error
};

void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.label; }

// Any name but "db" runs velda-recognize.
QString ProgramPath(const QString& which) {
  return which == "db" ? clitest::DbProgram() : clitest::RecognizeProgram();
}

class WrongCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

// A wrong command line exits with 2 and writes nothing to standard output. Standard error holds
// the fault line followed by exactly what --help prints, taken from a separate run.
TEST_P(WrongCommandLine, NamesWhatIsWrongThenShowsTheUsage) {
  const CommandLineCase& c = GetParam();
  const QString program = ProgramPath(c.program);
  const clitest::TRun run = clitest::Run(program, c.args);
  const clitest::TRun help = clitest::Run(program, {"--help"});
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Err, c.fault + "\n" + help.Out);
  EXPECT_EQ(run.Out, "");
}

// An unknown option is named even when --help follows it. For velda-db an option after the command
// is refused too, and dump needs exactly one file while check needs at least one.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrongCommandLine,
    ::testing::Values(
        CommandLineCase{"recognize_nothing",
                        "recognize",
                        {},
                        "velda-recognize: 画像ファイルが指定されていません"},
        CommandLineCase{"recognize_data_only",
                        "recognize",
                        {"--data", "folder"},
                        "velda-recognize: 画像ファイルが指定されていません"},
        CommandLineCase{"recognize_data_without_folder",
                        "recognize",
                        {"x.png", "--data"},
                        "velda-recognize: --data の後にフォルダーを指定してください"},
        CommandLineCase{"recognize_unknown_option",
                        "recognize",
                        {"--frobnicate", "x.png"},
                        "velda-recognize: 不明なオプションです: --frobnicate"},
        CommandLineCase{"recognize_unknown_option_before_help",
                        "recognize",
                        {"--frobnicate", "--help"},
                        "velda-recognize: 不明なオプションです: --frobnicate"},
        CommandLineCase{"db_nothing", "db", {}, "velda-db: コマンドがありません"},
        CommandLineCase{
            "db_unknown_option", "db", {"--json"}, "velda-db: 不明なオプションです: --json"},
        CommandLineCase{"db_option_after_command",
                        "db",
                        {"dump", "--pretty", "a.dfm"},
                        "velda-db: 不明なオプションです: --pretty"},
        CommandLineCase{
            "db_unknown_command", "db", {"show", "a.dfm"}, "velda-db: 不明なコマンドです: show"},
        CommandLineCase{"db_dump_without_file",
                        "db",
                        {"dump"},
                        "velda-db: dump にはファイルを一つだけ指定してください"},
        CommandLineCase{"db_dump_two_files",
                        "db",
                        {"dump", "a.dfm", "b.dfm"},
                        "velda-db: dump にはファイルを一つだけ指定してください"},
        CommandLineCase{"db_check_without_file",
                        "db",
                        {"check"},
                        "velda-db: check にはファイルを一つ以上指定してください"}),
    [](const auto& info) { return std::string(info.param.label); });

struct HelpCase {
  QString which;
  QString usage;   // how the usage begins
  QString status;  // the heading of the exit statuses
  QStringList options;
};

// Every option must be on its own line, indented by two spaces and followed by a space. The part
// from the exit-status heading on must mention the codes 0, 1 and 2.
TEST(CommandLinePrograms, HelpListsEveryOptionAndTheExitStatuses) {
  const HelpCase programs[] = {{"recognize",
                                "使い方: velda-recognize ",
                                "終了ステータス:",
                                {"--data フォルダー", "--params", "--json", "--help", "--"}},
                               {"db",
                                "使い方: velda-db ",
                                "終了ステータス:",
                                {"dump ファイル", "check ファイル...", "--help"}}};
  for (const HelpCase& c : programs) {
    SCOPED_TRACE(c.which.toStdString());
    const clitest::TRun help = clitest::Run(ProgramPath(c.which), {"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_TRUE(help.Out.startsWith(c.usage)) << help.Out.toStdString();
    EXPECT_TRUE(help.Out.endsWith("\n"));
    EXPECT_EQ(help.Err, "");
    for (const QString& option : c.options)
      EXPECT_TRUE(help.Out.contains("\n  " + option + " ")) << option.toStdString();
    const QString status = help.Out.mid(help.Out.indexOf(c.status));
    ASSERT_TRUE(help.Out.contains(c.status));
    for (const char* code : {"0 ", "1 ", "2 "}) EXPECT_TRUE(status.contains(code)) << code;
  }
}

// Every error of velda-db names the file it is about.
TEST(DbProgram, ErrorsNameTheFile) {
  QTemporaryDir dir;
  const QString text = dir.filePath("notes.dfm");
  // A text file and a missing file fail differently, but for both commands each must exit 1 with
  // its shown path first on standard error.
  clitest::WriteFile(text, "not a database");
  const QString missing = dir.filePath("absent.dfm");
  for (const QString& command : {QStringLiteral("dump"), QStringLiteral("check")}) {
    for (const QString& file : {text, missing}) {
      const clitest::TRun run = clitest::Run(clitest::DbProgram(), {command, file});
      EXPECT_EQ(run.ExitCode, 1);
      EXPECT_TRUE(run.Err.startsWith(rtl::ShownPath(file) + ": ")) << run.Err.toStdString();
      EXPECT_EQ(run.Out, "");
    }
  }
  const clitest::TRun dump = clitest::Run(clitest::DbProgram(), {"dump", text});
  // For the text file the whole message is the path and the reader's stream-format message.
  EXPECT_EQ(dump.Err, rtl::ShownPath(text) + ": ストリーム形式が無効です\n");
}

// check says what each file that reads holds, and why one does not.
TEST(DbProgram, CheckCountsTheRecordsOfAFileThatReads) {
  records::RegisterRecordClasses();
  rtl::RegisterClasses({&rtl::TDataModule::StaticClassInfo()});
  QTemporaryDir dir;
  const QString good = dir.filePath("Party.dfm");
  {
    rtl::TDataModule container(nullptr);
    auto* book = new records::TBook(&container);
    book->SetName(QStringLiteral("Book_ID2"));
    // 1,234 records, enough for the count to need a thousands separator and for a cut well inside
    // the book.
    for (int i = 0; i < 1234; ++i) {
      auto* record = new records::TRefItem(&container);
      book->Add(record);
      record->AddDocument(QStringLiteral("party"), QStringLiteral("A,B,C,D,%1").arg(i));
    }
    persistence::WriteComponentResFile(good, &container);
  }
  const QByteArray bytes = clitest::ReadFile(good);
  const QString cut = dir.filePath("party.ba1");
  // Zeros from the start of a record on: the zeros end the book, and only the
  // data left after the stream tells the cut.
  const qsizetype at =
      bytes.indexOf(QByteArray("\x08TRefItem\x0C"
                               "Book_ID2_600"));
  // Greater than 0 rejects a miss (-1) as well as a match at the very start.
  ASSERT_GT(at, 0);
  // The cut file keeps the original size: the bytes before the record, then zeros.
  clitest::WriteFile(cut, bytes.left(at) + QByteArray(bytes.size() - at, '\0'));

  const clitest::TRun fine = clitest::Run(clitest::DbProgram(), {"check", good});
  EXPECT_EQ(fine.ExitCode, 0);
  // The record count is printed with a comma for thousands.
  EXPECT_EQ(fine.Out, rtl::ShownPath(good) + ": 読み込めました（対戦記録 1,234 件）\n");
  EXPECT_EQ(fine.Err, "");

  const clitest::TRun both = clitest::Run(clitest::DbProgram(), {"check", good, cut});
  // One failing file makes the exit status 1; the good file's line still goes to standard output
  // and the cut file's reason to standard error.
  EXPECT_EQ(both.ExitCode, 1);
  EXPECT_EQ(both.Out, fine.Out);
  EXPECT_TRUE(both.Err.startsWith(rtl::ShownPath(cut) + ": データが途中で切れています"))
      << both.Err.toStdString();
}

}  // namespace

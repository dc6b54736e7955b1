/*
 * Runs the command-line programs as child processes, capturing exit code and output as UTF-8, and
 * reads or writes files, folders included, for the tests; failures are reported through gtest
 * instead of being thrown.
 */
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

#include "QtTestApplication.h"

namespace clitest {

TRun Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  TRun run;
  // After 60 seconds the failure is recorded, the process is killed and reaped, and the run keeps
  // exit code -1 with empty output.
  if (!process.waitForFinished(60000)) {
    ADD_FAILURE() << program.toStdString()
                  << " did not finish: " << process.errorString().toStdString();
    process.kill();
    process.waitForFinished();
    return run;
  }
  // A crash has no meaningful exit code, so it is reported as -1.
  run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.Out = QString::fromUtf8(process.readAllStandardOutput());
  run.Err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

TRun Recognize(const QStringList& arguments) { return Run(RecognizeProgram(), arguments); }

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  // A file that cannot be opened reads as empty, the same as an empty file.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  // Parent folders are made first, so a path in a new subfolder can be written.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  // A short write counts as a failure too.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    ADD_FAILURE() << "cannot write " << path.toStdString();
}

TFiles FilesIn(const QString& folder) {
  TFiles files;
  // Hidden files and subfolders are included; keys are paths relative to the folder.
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files[QDir(folder).relativeFilePath(path)] = ReadFile(path);
  }
  return files;
}

}  // namespace clitest

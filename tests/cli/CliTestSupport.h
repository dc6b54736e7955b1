#pragma once
// Support for the tests of the command-line programs: the built programs and
// demo data, temporary folders, and running a program to its end.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
// Sizes and the first bytes: database files are large.
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
  *out << bytes.size() << " bytes \"" << bytes.left(24).toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
  *out << '[' << texts.join(QStringLiteral("|")).toStdString() << ']';
}

namespace clitest {

// Every file under the folder with its bytes, by path relative to it, hidden ones included.
using TFiles = std::map<QString, QByteArray>;
TFiles FilesIn(const QString& folder);

inline QString RecognizeProgram() { return QStringLiteral(VELDA_RECOGNIZE); }
inline QString DbProgram() { return QStringLiteral(VELDA_DB); }
inline QString DemoDir() { return QStringLiteral(VELDA_DEMO_DIR); }
inline QString DemoShotPath(const QString& fileName) {
  return DemoDir() + QStringLiteral("/screenshots/") + fileName;
}

struct TRun {
  int ExitCode = -1;
  QString Out;
  QString Err;
};

// Runs the program to its end (at most a minute) and decodes its output as UTF-8.
TRun Run(const QString& program, const QStringList& arguments);
TRun Recognize(const QStringList& arguments);

QByteArray ReadFile(const QString& path);
void WriteFile(const QString& path, const QByteArray& bytes);

}  // namespace clitest

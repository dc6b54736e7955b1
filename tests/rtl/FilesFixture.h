/*
 * Gives each test a fresh temporary folder: Path builds names inside it, Write creates a file
 * there with the given bytes and returns its path, and Entries lists every entry, hidden ones
 * included, sorted by name.
 */
#pragma once
// A temporary folder for the tests of the file layer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace filestest {

class Files : public testing::Test {
 protected:
  QString Path(const QString& name) const { return FDir.filePath(name); }
  QString Write(const QString& name, const QByteArray& bytes) {
    QFile f(Path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return Path(name);
  }
  QStringList Entries() const {
    return QDir(FDir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
  QTemporaryDir FDir;
};

}  // namespace filestest

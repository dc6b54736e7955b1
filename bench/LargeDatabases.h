#pragma once
// A year or two of use: a battle database of 2,000 records, each with a 24-bit
// BMP screenshot of about 100 KB, and a character database of 5,000 records,
// written once into a temporary application folder together with a full set
// of backups, so that every close rotates them as a long-time user's does.
#include <QString>
#include <QTemporaryDir>

namespace bench {

// Writes a character database of count records with the usual six named texts.
void WriteCharacterFile(const QString& path, int count);

class TLargeDatabases {
 public:
  static const TLargeDatabases& Get();
  // The folder that stands for the executable's folder.
  const QString& AppFolder() const { return FAppFolder; }
  QString File(const QString& name) const { return FAppFolder + u'/' + name; }
  qint64 DatabaseBytes() const { return FDatabaseBytes; }  // both files together

  // The same file work as a load and as a close, done the simplest way in a
  // folder of its own, in seconds (the best of a few runs). durable: every
  // written file is flushed to the disk before the next step, as the
  // program's writes and copies are.
  double PlainLoadSeconds() const;
  double PlainCloseSeconds(bool durable) const;

 private:
  TLargeDatabases();
  QTemporaryDir FDir;
  QString FAppFolder;
  QString FPlainFolder;
  qint64 FDatabaseBytes = 0;
};

}  // namespace bench

/*
 * Builds, once per process, a large character book and a large battle book, writes each through
 * the persistence layer's resource-file writer, and copies each with its full set of backups into
 * two folders of one temporary directory. Get makes the single instance on its first call. The
 * constructor registers the stream classes before any file is written. The plain timings then read
 * and rotate the copies in the second folder with bare file calls, leaving the first folder to the
 * window benchmarks, and report the best of three runs.
 */
#include "LargeDatabases.h"

#include "StreamClasses.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "persistence/resfile.h"
#include "records/Book.h"
#include "rtl/bitmap.h"
#include "rtl/datamodule.h"

namespace bench {

namespace {

constexpr int kBattles = 2000;
constexpr int kCharacters = 5000;

// The backups a long-time user's folder holds, each a copy of its database.
const char* const kCharaBackups[] = {"chara.bak", "chara.ba1", "chara.ba2"};
const char* const kPartyBackups[] = {"Party.bak", "party.ba1", "party.ba2", "party.ba3"};

// The book is made with the module as its owner argument and handed back through the reference, so
// callers keep the returned module alive while they use book.
std::unique_ptr<rtl::TDataModule> NewContainer(const char* bookName, records::TBook*& book) {
  auto container = std::make_unique<rtl::TDataModule>(nullptr);
  book = new records::TBook(container.get());
  book->SetName(QString::fromLatin1(bookName));
  return container;
}

// A 160 x 213 screenshot, 24 bits per pixel: 102,294 bytes as a BMP file image.
QByteArray Screenshot() {
  // 160 pixels at 3 bytes is 480 bytes a row, already a multiple of 4, so there is no padding: 480
  // × 213 = 102,240 pixel bytes plus the 54 bytes of BMP headers.
  rtl::TBitmap bitmap(160, 213, QColor(40, 90, 160));
  return bitmap.SaveToBytes();
}

void WriteBattles(const QString& path) {
  records::TBook* book;
  auto container = NewContainer("Book_ID2", book);
  const QByteArray screenshot = Screenshot();
  for (int i = 0; i < kBattles; ++i) {
    auto* item = new records::TRefItem(container.get());
    book->Add(item);
    QStringList names;
    // The names come from 300 characters; for i = 1 the five are 7, 20, 33, 46 and 59.
    for (int k = 0; k < 5; ++k) names << QStringLiteral("キャラクター%1").arg((i * 7 + k * 13) % 300);
    item->AddDocument(QStringLiteral("party"), names.join(u','));
    item->AddDocument(QStringLiteral("Bikou"),
                      QStringLiteral("勝ち: キャラクター%1 で押し切り\r\n二戦目も同じ").arg(i % 300));
    QByteArray image = screenshot;
    image[image.size() - 1] = static_cast<char>(i);  // every record its own bytes
    // The altered copy is stored as the record's "PartyImage" rich text, so each record carries a
    // full screenshot.
    rtl::TMemoryStream stream(image);
    item->SetRichTextByName(QStringLiteral("PartyImage"), stream, QString());
  }
  persistence::WriteComponentResFile(path, container.get());
}

// The exception leaves the constructor, so Get fails instead of handing out a half-built set.
void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

// A database with its backups in folder, all copies of the file in from.
void PlaceDatabase(const QString& from, const QString& folder, const QString& name,
                   const char* const* backups, int count) {
  // QFile::copy fails when the destination exists; both folders are new, so every placement lands.
  Require(QFile::copy(from, folder + u'/' + name), "cannot place a database");
  for (int i = 0; i < count; ++i)
    Require(QFile::copy(from, folder + u'/' + QString::fromLatin1(backups[i])),
            "cannot place a backup");
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  Require(file.open(QIODevice::ReadOnly), "cannot read a database");
  return file.readAll();
}

// flush moves QFile's buffered bytes into the descriptor first; fsync alone would miss any bytes
// still in that buffer.
void Flush(QFile& file) {
  file.flush();
  Require(::fsync(file.handle()) == 0, "fsync failed");
}

void Write(const QString& path, const QByteArray& bytes, bool durable) {
  QFile file(path);
  Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write");
  Require(file.write(bytes) == bytes.size(), "short write");
  if (durable) Flush(file);
}

// The target is removed first because QFile::copy will not overwrite it. When durable, the copy is
// reopened ReadWrite, which does not truncate, only to get a descriptor to fsync.
void Copy(const QString& from, const QString& to, bool durable) {
  QFile::remove(to);
  Require(QFile::copy(from, to), "copy failed");
  if (!durable) return;
  QFile file(to);
  Require(file.open(QIODevice::ReadWrite), "cannot reopen a copy");
  Flush(file);
}

template <class Work>
double BestSeconds(Work work) {
  // Any first run is shorter than this start value, so it always replaces it; the result is the
  // shortest of the three runs.
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    QElapsedTimer timer;
    timer.start();
    work();
    best = std::min(best, static_cast<double>(timer.nsecsElapsed()) * 1e-9);
  }
  return best;
}

}  // namespace

// Each record gets four short texts and 27 comma-joined numbers in 500..1199; for i = 0 and k = 1
// the number is 500 + 17 = 517.
void WriteCharacterFile(const QString& path, int count) {
  records::TBook* book;
  auto container = NewContainer("Book_ID1", book);
  for (int i = 0; i < count; ++i) {
    auto* item = new records::TRefItem(container.get());
    book->Add(item);
    item->AddDocument(QStringLiteral("CharaIdx1"), QStringLiteral("属性%1").arg(i % 5));
    item->AddDocument(QStringLiteral("CharaIdx2"), QStringLiteral("星%1").arg(i % 6));
    item->AddDocument(QStringLiteral("CharaIdx3"), QStringLiteral("Group %1").arg(i % 40));
    item->AddDocument(QStringLiteral("CharaName"), QStringLiteral("キャラクター%1").arg(i));
    QStringList parameters;
    for (int k = 0; k < 27; ++k) parameters << QString::number(500 + (i * 31 + k * 17) % 700);
    item->AddDocument(QStringLiteral("GazouPara"), parameters.join(u','));
    item->SetSelected(true);
  }
  persistence::WriteComponentResFile(path, container.get());
}

// A function-local static, so the files are written on the first call only and the initialisation
// is thread-safe.
const TLargeDatabases& TLargeDatabases::Get() {
  static const TLargeDatabases databases;
  return databases;
}

TLargeDatabases::TLargeDatabases() {
  RegisterStreamClasses();
  Require(FDir.isValid(), "no temporary folder");
  FAppFolder = FDir.filePath(QStringLiteral("app"));
  FPlainFolder = FDir.filePath(QStringLiteral("plain"));
  Require(QDir().mkpath(FAppFolder) && QDir().mkpath(FPlainFolder), "cannot make folders");
  const QString chara = FDir.filePath(QStringLiteral("Chara.dfm"));
  const QString party = FDir.filePath(QStringLiteral("Party.dfm"));
  WriteCharacterFile(chara, kCharacters);
  WriteBattles(party);
  // Measured before the copies are placed, this is the size of one database pair, the unit of the
  // bytes-processed figures.
  FDatabaseBytes = QFile(chara).size() + QFile(party).size();
  // Both folders get the same files: each database plus three character backups and four battle
  // backups.
  for (const QString& folder : {FAppFolder, FPlainFolder}) {
    PlaceDatabase(chara, folder, QStringLiteral("Chara.dfm"), kCharaBackups, 3);
    PlaceDatabase(party, folder, QStringLiteral("Party.dfm"), kPartyBackups, 4);
  }
  // Only the placed copies remain, so later work touches just the two folders.
  QFile::remove(chara);
  QFile::remove(party);
}

double TLargeDatabases::PlainLoadSeconds() const {
  return BestSeconds([this] {
    for (const char* name : {"Chara.dfm", "Party.dfm"})
      Require(!ReadAll(FPlainFolder + u'/' + QString::fromLatin1(name)).isEmpty(), "empty file");
  });
}

// Each rotation goes from the oldest backup towards the newest: ba1 is copied onto ba2 before the
// database is copied onto ba1, otherwise ba1 would be overwritten before it is shifted. Only then
// are the database and its .bak written from memory.
double TLargeDatabases::PlainCloseSeconds(bool durable) const {
  // The bytes to write are in memory before a close begins.
  const QByteArray chara = ReadAll(FPlainFolder + QStringLiteral("/Chara.dfm"));
  const QByteArray party = ReadAll(FPlainFolder + QStringLiteral("/Party.dfm"));
  return BestSeconds([&] {
    auto file = [this](const char* name) { return FPlainFolder + u'/' + QString::fromLatin1(name); };
    Copy(file("chara.ba1"), file("chara.ba2"), durable);
    Copy(file("Chara.dfm"), file("chara.ba1"), durable);
    Write(file("Chara.dfm"), chara, durable);
    Write(file("chara.bak"), chara, durable);
    Copy(file("party.ba2"), file("party.ba3"), durable);
    Copy(file("party.ba1"), file("party.ba2"), durable);
    Copy(file("Party.dfm"), file("party.ba1"), durable);
    Write(file("Party.dfm"), party, durable);
    Write(file("Party.bak"), party, durable);
  });
}

}  // namespace bench

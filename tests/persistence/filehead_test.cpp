// What a database file holds, told from its first bytes.
#include "persistence/filehead.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "persistence/resfile.h"
#include "records/Book.h"
#include "rtl/datamodule.h"
#include "rtl/errors.h"

namespace {

// Builds a container holding one named book with three records, each carrying one document, and
// returns it in the resource form that ReadResourceFileHead reads.
QByteArray DatabaseBytes(const QString& bookName) {
  rtl::TDataModule container(nullptr);
  auto* book = new records::TBook(&container);
  book->SetName(bookName);
  for (int i = 0; i < 3; ++i) {
    auto* record = new records::TRefItem(&container);
    book->Add(record);
    record->AddDocument("CharaName", QStringLiteral("C%1").arg(i));
  }
  return persistence::ComponentToResource(&container);
}

class FileHead : public ::testing::Test {
 protected:
  // Gives each test its own directory, which QTemporaryDir removes when the fixture is destroyed.
  QTemporaryDir dir;
  // Every call writes the same file name and truncates it first. The QFile closes when it goes out
  // of scope, so the bytes are on disk before the caller opens the path.
  QString Write(const QByteArray& bytes) const {
    const QString path = dir.filePath("file.dfm");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
  }
};

TEST_F(FileHead, NamesTheRootsClassAndItsBook) {
  // Two different book names, so BookName must come from the bytes rather than from a fixed value.
  for (const QString& book : {QStringLiteral("Book_ID1"), QStringLiteral("Book_ID2")}) {
    const persistence::TFileHead head =
        persistence::ReadResourceFileHead(Write(DatabaseBytes(book)));
    EXPECT_EQ(head.RootClass, QStringLiteral("TDataModule"));
    EXPECT_EQ(head.BookName, book);
  }
}

TEST_F(FileHead, AStreamThatGoesOnPastTheWindowIsNoErrorButAFileThatEndsThereIs) {
  const QByteArray bytes = DatabaseBytes("Book_ID1");
  constexpr qint64 kWindow = 10;  // ends inside the root's class name
  // Reading stops after kWindow bytes of the stream, before the book's name, so the head reports
  // no book yet raises no error.
  const persistence::TFileHead head = persistence::ReadResourceFileHead(Write(bytes), kWindow);
  EXPECT_FALSE(head.BookFound());
  // The file is cut at 21 + kWindow bytes, the byte where the window ended above, counting the 21
  // bytes that precede the stream and that mid(21) strips in the next test. Ending there is an
  // EReadError.
  EXPECT_THROW(persistence::ReadResourceFileHead(Write(bytes.left(21 + kWindow))), rtl::EReadError);
}

TEST_F(FileHead, AHeaderOfAnotherKindIsTheInvalidStreamError) {
  // An empty file, a PNG signature, and a stream stripped of the 21 bytes before it: each must
  // fail with the invalid-stream message.
  for (const QByteArray& bytes :
       {QByteArray(), QByteArray("\x89PNG\r\n\x1a\n"), DatabaseBytes("Book_ID1").mid(21)}) {
    try {
      persistence::ReadResourceFileHead(Write(bytes));
      // Reached only when no exception was thrown.
      ADD_FAILURE() << "accepted";
    } catch (const rtl::Exception& error) {
      EXPECT_EQ(error.Message(), QString::fromUtf8(rtl::msg::InvalidStream));
    }
  }
}

}  // namespace

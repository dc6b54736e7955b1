// Resource files on disk and the long header form.
#include "persistence/resfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "records/Book.h"
#include "rtl/files.h"
#include "rtl/memorystream.h"
#include "stream_test_util.h"

using namespace persistence_test;

namespace {

// A component class with nothing of its own but a class name holding a non-ASCII letter, so
// writing one brings out the header form such names take.
class TÜberModule : public rtl::TComponent {
  RTL_DECLARE_CLASS(TÜberModule)
 public:
  using TComponent::TComponent;
};

// Built on the first call and kept in a function-local static, so every call returns the same
// record: the class name, the parent TComponent's record and a factory that creates this class.
const rtl::ClassInfo& TÜberModule::StaticClassInfo() {
  static const rtl::ClassInfo info{U("TÜberModule"),
                                   &rtl::TComponent::StaticClassInfo(),
                                   &rtl::CreateComponent<TÜberModule>,
                                   {}};
  return info;
}

// Each test runs in a fresh temporary folder that is removed with the fixture, and the program's
// classes are registered first.
class ResourceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgramClasses();
    ASSERT_TRUE(dir.isValid());
  }
  QString PathOf(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  // A file that cannot be opened reads as empty bytes instead of failing, so the comparisons below
  // report it as a size or content mismatch.
  static QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QTemporaryDir dir;
};

// A longer file already stands at the path, so the checks below also show that none of its 1000
// bytes survive the write.
TEST_F(ResourceFile, WrittenFileHoldsTheResourceImageAndReadsBack) {
  auto source = NewContainer();
  BuildWorkedExample(*source);
  const QString path = PathOf("Chara.dfm");
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write(QByteArray(1000, 'x'));  // a longer file is replaced, not overwritten in place
  old.close();
  persistence::WriteComponentResFile(path, source.get());
  const QByteArray bytes = Contents(path);
  // 286 bytes are the 21-byte short header followed by the 265-byte worked example stream.
  EXPECT_EQ(bytes.size(), 286);
  EXPECT_EQ(bytes, persistence::ComponentToResource(source.get()));
  // No other file is left in the folder beside the written one.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Chara.dfm"});

  auto target = NewContainer();
  persistence::ReadComponentResFile(path, target.get());
  EXPECT_NE(target->FindComponent(QStringLiteral("Book_ID1_1")), nullptr);
}

TEST_F(ResourceFile, FolderThatDoesNotExistGivesTheCreateError) {
  auto source = NewContainer();
  const QString path = PathOf("missing/Party.dfm");
  const QString error = ErrorOf([&] { persistence::WriteComponentResFile(path, source.get()); });
  // This head quotes the path in double quotes, unlike the open error below.
  const QString head = U("ファイル \"") + rtl::ShownPath(path) + U("\" を作成できません。");
  EXPECT_TRUE(error.startsWith(head)) << error.toStdString();
  EXPECT_GT(error.size(), head.size());  // the system's message follows
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(ResourceFile, MissingFileGivesTheOpenError) {
  auto target = NewContainer();
  const QString path = PathOf("Party.dfm");
  const QString error = ErrorOf([&] { persistence::ReadComponentResFile(path, target.get()); });
  // Here the path is not quoted and the head ends in a space; the message also ends in one, and a
  // size above head plus one means some text lies between them.
  const QString head = U("ファイル ") + rtl::ShownPath(path) + U(" は開けません。 ");
  EXPECT_TRUE(error.startsWith(head)) << error.toStdString();
  EXPECT_TRUE(error.endsWith(u' '));
  EXPECT_GT(error.size(), head.size() + 1);
}

// A zero-byte file opens but holds no header, and the error is the bare invalid-stream text, with
// no path or system text added.
TEST_F(ResourceFile, EmptyFileIsNoResource) {
  const QString path = PathOf("empty.dfm");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  auto target = NewContainer();
  EXPECT_EQ(ErrorOf([&] { persistence::ReadComponentResFile(path, target.get()); }),
            U("ストリーム形式が無効です"));
}

TEST_F(ResourceFile, NonAsciiClassNameTakesTheLongForm) {
  rtl::RegisterClass(TÜberModule::StaticClassInfo());
  TÜberModule source(nullptr);
  const QByteArray image = persistence::ComponentToResource(&source);
  const QString upper = U("TÜBERMODULE");
  // The UTF-16 code units of the upper-cased class name, two bytes for each of its 11 characters,
  // give the 22 name bytes.
  QByteArray name(reinterpret_cast<const char*>(upper.utf16()), upper.size() * 2);
  // An unnamed root of the new class with no properties and no children; its size goes into the
  // expected bytes as one byte and three zeros, which spells the 32-bit length only while the
  // stream stays under 256 bytes.
  const QByteArray stream = QByteArray("TPF0") + Comp("TÜberModule", "");
  // n = 22 name bytes: the header size is 52, the stream starts at 84.
  const QByteArray expected = Hex("00 00 00 00 20 00 00 00 FF FF 00 00 FF FF 00 00") +
                              QByteArray(16, '\0') +
                              QByteArray(1, static_cast<char>(stream.size())) + Hex("00 00 00") +
                              Hex("34 00 00 00 FF FF 0A 00") + name +
                              Hex("00 00 00 00 00 00 00 00 09 04 00 00 00 00 00 00 00 00") + stream;
  EXPECT_EQ(image, expected);
  auto target = NewContainer();
  persistence::ResourceToComponent(image, target.get());
  // The unnamed root read back is named "_1", as after reading a plain stream.
  EXPECT_EQ(target->Name(), QStringLiteral("_1"));
}

}  // namespace

namespace {

// Screenshots around the size from which the writer leaves them in place.
TEST_F(ResourceFile, LargeBinariesLeftInPlaceGiveTheSameBytesAsOneBuffer) {
  auto source = NewContainer();
  records::TRefItem* record = BuildWorkedExample(*source);
  const qsizetype deferred = persistence::TStreamWriter::kDeferredSize;
  int n = 0;
  // The sizes straddle the threshold: empty, small, one byte below, exactly at it and three times
  // over.
  for (qsizetype size : {qsizetype(0), qsizetype(100), deferred - 1, deferred, 3 * deferred}) {
    QByteArray bytes(size, '\0');
    // Adding the shot number n to i * 31 makes each shot's bytes differ from the others', so a
    // piece put in the wrong place changes the result.
    for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 31 + n);
    rtl::TMemoryStream stream(bytes);
    record->SetRichTextByName(QStringLiteral("Shot%1").arg(n++), stream, QString());
  }
  QByteArray stream;
  persistence::AppendComponentStream(source.get(), stream);  // one buffer, nothing left out

  // The image keeps its content as separate pieces; joined in order they must hold the header and
  // then exactly the one-buffer stream.
  const persistence::TResourceImage image = persistence::ComponentToResourceImage(source.get());
  EXPECT_EQ(image.blocks.size(), 2u);
  QByteArray joined;
  for (QByteArrayView piece : image.Pieces()) joined.append(piece);
  const qsizetype offset = persistence::ResourceStreamOffset(joined);
  EXPECT_EQ(joined.mid(offset), stream);
  // The four bytes just before the stream hold its length, little-endian.
  EXPECT_EQ(qFromLittleEndian<quint32>(joined.constData() + offset - 4), quint32(stream.size()));
  // The single-buffer resource and the written file must hold the same joined bytes.
  EXPECT_EQ(persistence::ComponentToResource(source.get()), joined);
  const QString path = PathOf("Party.dfm");
  persistence::WriteComponentResFile(path, source.get());
  EXPECT_EQ(Contents(path), joined);
}

}  // namespace

namespace {

// Files that are no database, some of them large (sparse, so they take no
// disk): the head gives the error that reading the whole file would give, and
// the whole file is never read (its read would report the bytes read).
TEST_F(ResourceFile, AFileThatIsNoDatabaseIsRefusedFromItsHead) {
  // 21 bytes, the length of the short header; the cases below put bytes after it that are no
  // stream, or cut it off.
  const QByteArray shortHead("\xFF\x0A\x00TDATAMODULE\x00\x30\x10\x00\x00\x00\x00", 21);
  QByteArray longHead(48, '\0');
  std::memcpy(longHead.data(), "\x00\x00\x00\x00\x20\x00\x00\x00\xFF\xFF\x00\x00\xFF\xFF", 14);
  qToLittleEndian<quint32>(0x7FFFFFF0, longHead.data() + 36);  // the stream past the end
  qToLittleEndian<quint32>(0x000AFFFF, longHead.data() + 40);
  // Each case writes its head, then resize pads the file with zeros up to size; 1LL << 30 makes
  // the first two cases 1 GiB.
  struct Case {
    const char* name;
    QByteArray head;
    qint64 size;  // the file's size, zeros after the head
  } cases[] = {
      {"zeros.dfm", QByteArray(), 1LL << 30},
      {"other.dfm", shortHead + "XXXX", 1LL << 30},
      {"cut.dfm", shortHead + "TP", 23},
      {"far.dfm", longHead, 64},
      {"tiny.dfm", "\xFF\x0A", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = PathOf(c.name);
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.head);
      ASSERT_TRUE(file.resize(c.size));
    }
    QString expected;
    // Below 4096 bytes (cut, far and tiny at 23, 64 and 2 bytes) the expected message comes from
    // parsing the whole file in memory; the 1 GiB files are not loaded and must give the
    // invalid-stream message.
    if (c.size < 4096) {
      try {
        rtl::TDataModule whole(nullptr);
        persistence::ResourceToComponent(Contents(path), &whole);
      } catch (const rtl::Exception& e) {
        expected = e.Message();
      }
    } else {
      expected = QString::fromUtf8(rtl::msg::InvalidStream);
    }
    ASSERT_FALSE(expected.isEmpty());
    qint64 reported = 0;
    rtl::TDataModule container(nullptr);
    try {
      persistence::ReadComponentResFile(path, &container,
                                        [&](qint64 done, qint64) { reported = done; });
      ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message(), expected);
    }
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(container.ComponentCount(), 0);
  }
}

}  // namespace

namespace {

// A long read reports its bytes while it makes the records, not only while it
// reads the file, so that it can show its progress and give way at any point.
TEST_F(ResourceFile, ReadingTheRecordsReportsProgressAndStopsWhereTheReportThrows) {
  auto source = NewContainer();
  auto* book = new records::TBook(source.get());
  book->SetName(QStringLiteral("Book_ID2"));
  // 20000 records make a file big enough for many progress reports while the records are made.
  for (int i = 0; i < 20000; ++i) {
    auto* record = new records::TRefItem(source.get());
    book->Add(record);
    record->AddDocument(QStringLiteral("party"), QStringLiteral("formation %1").arg(i));
  }
  const QString path = PathOf("Party.dfm");
  persistence::WriteComponentResFile(path, source.get());
  const qint64 size = QFileInfo(path).size();

  std::vector<qint64> reports;
  auto whole = NewContainer();
  persistence::ReadComponentResFile(path, whole.get(), [&](qint64 done, qint64 total) {
    // Every report carries the file's size as its total.
    EXPECT_EQ(total, size);
    reports.push_back(done);
  });
  // The file's read reports once (it is small); the records go on reporting.
  ASSERT_GT(reports.size(), 5u);
  // Counts from the second report on never go down.
  EXPECT_TRUE(std::is_sorted(reports.begin() + 1, reports.end()));
  // The first record report comes before half the file, so reports start early in making the
  // records, not only near the end.
  EXPECT_LT(reports[1], size / 2);

  struct Stop {};
  int calls = 0;
  auto stopped = NewContainer();
  EXPECT_THROW(persistence::ReadComponentResFile(path, stopped.get(),
                                                 [&](qint64, qint64) {
                                                   // The third call throws a type the reader does not
                                                   // know; EXPECT_THROW checks that it comes out
                                                   // unchanged.
                                                   if (++calls == 3) throw Stop{};
                                                 }),
               Stop);
  // The book and the records made before the stop stay in the container: fewer than all 20000.
  const auto* partial =
      dynamic_cast<records::TBook*>(stopped->FindComponent(QStringLiteral("Book_ID2")));
  ASSERT_NE(partial, nullptr);
  EXPECT_LT(partial->Items()->GetCount(), 20000);
}

}  // namespace

// Writes small seeds for every fuzz target, each into its own folder: valid and
// nearly valid database images, CSV and settings files, parameter texts and pictures.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "persistence/resfile.h"
#include "persistence/writer.h"
#include "records/RecordKinds.h"
#include "records/Registration.h"
#include "records/Workbook.h"
#include "rtl/bitmap.h"
#include "rtl/datamodule.h"

namespace {

// Creates the folder first so that each seed can go into a new subfolder. A failed open or a short
// write only prints the name, so the remaining seeds are still written.
void Save(const QString& folder, const char* name, const QByteArray& bytes) {
  QDir().mkpath(folder);
  QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    std::fprintf(stderr, "cannot write %s\n", name);
}

// A book named Book_ID1 with one selected record whose parameter text holds two lines joined by CR
// LF, turned into a resource image.
QByteArray CharacterDatabase() {
  rtl::TDataModule container(nullptr);
  auto* book = new records::TBook(&container);
  book->SetName(QStringLiteral("Book_ID1"));
  auto* item = new records::TRefItem(&container);
  book->Add(item);
  item->AddDocument(QStringLiteral("CharaName"), QStringLiteral("Alpha"));
  item->AddDocument(QStringLiteral("GazouPara"), QStringLiteral("1,2,3\r\n4,5,6"));
  item->SetSelected(true);
  return persistence::ComponentToResource(&container);
}

// Two records with the same party, a remark longer than 300 characters, a stored picture, a
// negative number and image number 300. Only the picture length and the second record's ID tell
// them apart.
QByteArray BattleDatabase() {
  rtl::TDataModule container(nullptr);
  auto* book = new records::TBook(&container);
  book->SetName(QStringLiteral("Book_ID2"));
  for (int i = 0; i < 2; ++i) {
    auto* item = new records::TRefItem(&container);
    book->Add(item);
    item->AddDocument(QStringLiteral("party"), QString::fromUtf8("未登録,A,B,C,D"));
    item->AddDocument(QStringLiteral("Bikou"), QString::fromUtf8("勝ち\r\n") + QString(300, u'x'));
    // 64 bytes for the first record and 65 for the second, all 0x42.
    QByteArray image(64 + i, '\x42');
    rtl::TMemoryStream stream(image);
    item->SetRichTextByName(QStringLiteral("PartyImage"), stream, QString());
    item->SetNumber(-70000);
    item->SetImageNumber(300);
  }
  // The largest value a 32-bit unsigned integer holds.
  dynamic_cast<records::TRefItem*>(book->Items()->Items(1))->SetID(4294967295u);
  return persistence::ComponentToResource(&container);
}

// Every other registered kind, with flags, enumerations and floats.
QByteArray OtherKinds() {
  rtl::TDataModule container(nullptr);
  auto* style = new records::TListStyle(&container);
  style->SetName(QStringLiteral("Style"));
  style->SetAuthorStyle(records::TAuthorStyle::auOnlySecond);
  style->SetCaption(QStringLiteral("c"));
  auto* q = new records::TQnode(&container);
  style->Add(q);
  q->SetLastModified(45000.5);
  q->SetURL(QStringLiteral("http://x"));
  auto* set = new records::TStyleSetItem(&container);
  style->Add(set);
  auto* sub = new records::TListStyleItem(&container);
  q->Add(sub);
  auto* file = new records::TRefFile(&container);
  file->SetName(QStringLiteral("File"));
  file->SetLastStatus(QStringLiteral("ok"));
  container.SetDesignInfo(0x00140010);
  container.SetTag(7);
  // Written as a bare component stream, not as a resource image like the other databases, so the
  // bytes below can be spliced in directly.
  QByteArray stream = persistence::WriteComponentStream(&container);
  // The flags ffChildPos (with position 0) and ffInline on the last record.
  const qsizetype at = stream.indexOf("\x0eTListStyleItem");
  // indexOf returns -1 when the name is absent; the stream is then left as written.
  if (at > 0) stream.insert(at, QByteArray("\xF6\x02\x00", 3));
  return stream;
}

// Cuts the component stream out of the resource image at its first "TPF0" and puts it behind a
// header built from fixed bytes.
QByteArray LongForm(const QByteArray& resource) {
  const QByteArray stream = resource.mid(resource.indexOf("TPF0"));
  QByteArray out = QByteArray::fromHex("0000000020000000FFFF0000FFFF0000") + QByteArray(16, '\0');
  out += QByteArray::fromHex("0000000024000000");          // size, header size 36
  out += QByteArray::fromHex("FFFF0A00540044004D000000");  // RCDATA, "TDM"
  out += QByteArray::fromHex("000000000000090400000000") + QByteArray(4, '\0');
  return out + stream;
}

// Values that only the skipping code reads.
QByteArray SkippedValues() {
  // Explicit lengths are given throughout because the bytes contain zeros, which would end a plain
  // C string early.
  QByteArray stream("TPF0\x0bTDataModule\x00", 17);
  stream += QByteArray(
                "\x03"
                "Odd\x01\x0b\x03"
                "one\x00\x0f\x00\x00\x00\x00\x10",
                17) +
            QByteArray(8, '\0');
  stream +=
      QByteArray("\x11", 1) + QByteArray(8, '\0') + QByteArray("\x15", 1) + QByteArray(8, '\0');
  stream += QByteArray(
      "\x0e\x02\x01\x01\x03"
      "Foo\x07\x03"
      "Bar\x00\x00\x00",
      15);
  stream += QByteArray("\x00\x00", 2);
  return stream;
}

// A small picture with distinct pixels, as a BMP file image and as a PNG.
rtl::TBitmap Picture() {
  // Each pixel gets its own red and green pair with blue fixed at 200; pixel (4, 2), for example,
  // is (160, 160, 200).
  rtl::TBitmap bitmap(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) bitmap.SetPixel(x, y, QColor(40 * x, 80 * y, 200));
  return bitmap;
}

// The PNG encoding goes into bytes through a buffer; if the save fails, bytes stays empty.
QByteArray Png(const rtl::TBitmap& bitmap) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  bitmap.Image().save(&buffer, "PNG");
  return bytes;
}

// Copies up to the first zero byte, so these texts must not contain one.
QByteArray Utf8(const char* text) { return QByteArray(text); }

QByteArray Bom(const QString& text) { return QByteArray("\xEF\xBB\xBF") + text.toUtf8(); }

// After the FF FE mark, each QChar's two bytes are copied in the host's memory order.
QByteArray Utf16Le(const QString& text) {
  QByteArray out("\xFF\xFE", 2);
  for (QChar c : text) out += QByteArray(reinterpret_cast<const char*>(&c), 2);
  return out;
}

// Fills four subfolders of the root: csv, settings, gazoupara and picture.
void TextSeeds(const QString& folder) {
  const QString csvFolder = folder + QStringLiteral("/csv");
  // Mixes CR LF and LF line ends and has a quoted field holding a comma.
  Save(csvFolder, "chara.csv", Utf8("A,X,P,Alpha\r\nA,X,Q,Beta\r\n\"A,B\",X,P,Gamma,memo\n"));
  // A byte order mark, a quoted field with a comma, and a last line ended by a lone CR.
  Save(csvFolder, "battle.csv", Bom(QString::fromUtf8("x,A,B,C,D,E,勝ち,\"a,b\"\nx,A,B,C,D,E\r")));
  // Raw bytes that are not UTF-8, next to fields written with "$" and "0x" prefixes.
  Save(csvFolder, "sjis.csv", QByteArray("\x83\x41,\x83\x43,\x83\x45,\x88\xa2,$1F,0x10\r\n"));
  Save(csvFolder, "utf16.csv", Utf16Le(QStringLiteral("1,2,3,4,5,6\r\n, ,\"\"\"\",-7")));

  const QString ini = folder + QStringLiteral("/settings");
  // Values in hexadecimal, negative and with trailing letters, then a second section.
  Save(ini, "window.ini",
       Utf8("[Ap]\r\nMainForm_left=2000\r\nMainForm_top=0x64\r\nMainForm_Width=-5\r\n"
            "MainForm_Height=12abc\r\n[Other]\r\nkey=value\r\n"));
  // Its first line has the "section,key,value" form that the settings fuzzer writes back. The
  // later lines spell the section and key in other cases and with spaces.
  Save(ini, "names.ini",
       Utf8("Ap,MainForm_left,$7FFFFFFF\n [ ap ] \nmainform_LEFT = -2147483648\n"));
  // A byte order mark, lone CR line ends, and the same section and key given twice with different
  // values.
  Save(ini, "bom.ini", Utf8("\xEF\xBB\xBF[Ap]\rMainForm_top=1920\r[Ap]\rMainForm_top=1"));

  const QString para = folder + QStringLiteral("/gazoupara");
  QStringList values;
  // 27 values, as many as the icon features; i = 3 gives 1000 + 37 × 3 × 3 = 1333, and every
  // multiple of 5 gives 1000.
  for (int i = 0; i < 27; ++i) values << QString::number(1000 + 37 * i * (i % 5));
  const QString stored = values.join(u',');
  // The first line is the probe and the second matches it exactly. "1,2,3" has another count, and
  // the empty lines take no part in the matching.
  Save(para, "match.txt", (stored + u'\n' + stored + u'\n' + QStringLiteral("1,2,3\n\n")).toUtf8());
  // Signs, a quoted field, prefixed forms, the 32-bit limits, empty fields, and two maximum values
  // whose sum overflows 32 bits.
  Save(para, "odd.txt",
       Utf8("+1,-2,\"3\",$10,0x7fffffff,-2147483648\n1,,2,\n2147483647,2147483647"));

  const QString pictures = folder + QStringLiteral("/picture");
  const rtl::TBitmap bitmap = Picture();
  Save(pictures, "picture.bmp", bitmap.SaveToBytes());
  Save(pictures, "picture.png", Png(bitmap));
}

}  // namespace

// Takes exactly the root folder as its argument; anything else exits with 2.
int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
    return 2;
  }
  // The same registrations that the reader fuzzer makes before reading, done here before any
  // database is written.
  records::RegisterRecordClasses();
  rtl::RegisterClasses({&rtl::TDataModule::StaticClassInfo(), &rtl::TImageList::StaticClassInfo()});
  const QString root = QString::fromLocal8Bit(argv[1]);
  const QString folder = root + QStringLiteral("/reader");
  // Kept in a variable because LongForm rewraps the same image.
  const QByteArray chara = CharacterDatabase();
  Save(folder, "chara.dfm", chara);
  Save(folder, "party.dfm", BattleDatabase());
  Save(folder, "kinds.stream", OtherKinds());
  Save(folder, "longform.dfm", LongForm(chara));
  Save(folder, "skipped.stream", SkippedValues());
  TextSeeds(root);
  return 0;
}

/*
 * Builds the inputs the stream tests share: hex decoding, the worked example container and its
 * expected bytes, byte builders for hand-made streams and a catcher for rtl errors. The builders
 * nest: SS puts a length byte before a text, Prop and Str build on SS, Comp joins a class, a name,
 * properties and children with a zero byte after each list, and Stream and BookOf wrap Comp.
 */
#include "stream_test_util.h"

#include "records/Registration.h"
#include "rtl/classinfo.h"

namespace persistence_test {

// The 265 bytes that BuildWorkedExample's container must write, as hex pairs; the write test
// compares against them and the read tests parse them.
const char* const kWorkedExampleHex =
    "54 50 46 30 0B 54 44 61 74 61 4D 6F 64 75 6C 65 00"
    "06 48 65 69 67 68 74 02 00 05 57 69 64 74 68 02 00"
    "0D 50 69 78 65 6C 73 50 65 72 49 6E 63 68 02 00 00"
    "05 54 42 6F 6F 6B 08 42 6F 6F 6B 5F 49 44 31"
    "0B 50 75 62 6C 69 73 68 65 64 49 44 02 01 00"
    "08 54 52 65 66 49 74 65 6D 0A 42 6F 6F 6B 5F 49 44 31 5F 31"
    "07 43 68 65 63 6B 65 64 08 02 49 44 02 01"
    "08 54 65 78 74 4C 69 73 74 0E"
    "01 04 4E 61 6D 65 06 08 54 79 70 65 4E 61 6D 65"
    "0F 53 74 72 69 6E 67 73 2E 53 74 72 69 6E 67 73 01 12 03 00 00 00 2A 67 7A 6C 9A 5B 00 00"
    "01 04 4E 61 6D 65 06 09 43 68 61 72 61 4E 61 6D 65"
    "0F 53 74 72 69 6E 67 73 2E 53 74 72 69 6E 67 73 01 06 05 41 6C 70 68 61 00 00"
    "00 0A 42 69 6E 61 72 79 4C 69 73 74 0E 00"
    "08 53 65 6C 65 63 74 65 64 09 06 4E 75 6D 62 65 72 02 00"
    "0B 49 6D 61 67 65 4E 75 6D 62 65 72 02 00 00 00 00 00";

// Spaces are stripped before decoding; kWorkedExampleHex joins its literal pieces with no space
// between them, which still decodes because each piece holds whole pairs.
QByteArray Hex(const char* text) {
  QByteArray compact(text);
  compact.replace(' ', "");
  return QByteArray::fromHex(compact);
}

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

void RegisterProgramClasses() {
  records::RegisterRecordClasses();
  rtl::RegisterClasses({&rtl::TDataModule::StaticClassInfo(), &rtl::TImageList::StaticClassInfo()});
}

std::unique_ptr<rtl::TDataModule> NewContainer() {
  return std::make_unique<rtl::TDataModule>(nullptr);
}

// Book and record are both owned by the container; the record is also added to the book's list.
records::TRefItem* BuildWorkedExample(rtl::TDataModule& container) {
  auto* book = new records::TBook(&container);
  book->SetName(QStringLiteral("Book_ID1"));
  auto* item = new records::TRefItem(&container);
  book->Add(item);
  item->AddDocument(QStringLiteral("CharaName"), QStringLiteral("Alpha"));
  item->SetSelected(true);
  return item;
}

// One length byte, then the text; the length is cast to a char, so it holds only for texts up to
// 255 bytes.
QByteArray SS(QByteArrayView text) {
  return QByteArray(1, static_cast<char>(text.size())) + text.toByteArray();
}

QByteArray Prop(const char* path, const QByteArray& value) { return SS(path) + value; }

QByteArray Int8(int value) {
  return QByteArray("\x02", 1) + QByteArray(1, static_cast<char>(value));
}

QByteArray Str(QByteArrayView ascii) { return QByteArray("\x06", 1) + SS(ascii); }

// Class and name as short strings, then a zero byte closing the properties and another closing the
// children.
QByteArray Comp(const char* cls, const char* name, const QByteArray& props,
                const QByteArray& children) {
  return SS(cls) + SS(name) + props + QByteArray(1, '\0') + children + QByteArray(1, '\0');
}

QByteArray Stream(const QByteArray& rootProps, const QByteArray& children) {
  return QByteArray("TPF0") + Comp("TDataModule", "", rootProps, children);
}

QByteArray BookOf(const QByteArray& records) {
  return Comp("TBook", "Book_ID1", Prop("PublishedID", Int8(1)), records);
}

// Only rtl::Exception is caught; any other exception passes on to the caller.
QString ErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const rtl::Exception& e) {
    return e.Message();
  }
  return QString();
}

QStringList LinesOf(const records::TDataItem& item, const QString& name) {
  QStringList lines;
  if (records::TTextList* text = item.FindText(name))
    for (int i = 0; i < text->Strings()->Count(); ++i) lines << text->Strings()->Get(i);
  return lines;
}

}  // namespace persistence_test

#include "resfile.h"

#include <QFileInfo>
#include <QLocale>
#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "reader.h"
#include "readerdepth.h"
#include "rtl/files.h"
#include "writer.h"

namespace persistence {

namespace {

// The empty first entry of a 32-bit resource file.
constexpr unsigned char kEmptyEntry[32] = {0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00,
                                           0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00};
constexpr quint32 kRcDataByNumber = 0x000AFFFF;  // FF FF 0A 00
constexpr qsizetype kHeaderWindow = 255;
// The name of the short form lies in a 256-byte buffer: up to 255 bytes and its 00.
constexpr qsizetype kNameBuffer = 256;
constexpr qsizetype kNameAt = 3;
constexpr qsizetype kMaxShortName = 64;
constexpr qsizetype kMaxLongNameChars = 63;
// Resource data is aligned to four bytes by some tools: up to three bytes
// after the stream are no damage.
constexpr qsizetype kAlignmentSlack = 3;

void AppendLE32(QByteArray& out, quint32 value) {
  const quint32 le = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&le), 4);
}

void PatchLE32(QByteArray& out, qsizetype at, quint32 value) {
  qToLittleEndian(value, out.data() + at);
}

}  // namespace

TResourceImage ComponentToResourceImage(rtl::TComponent* container) {
  TResourceImage image;
  QByteArray& out = image.head;
  const QString name = container->ClassName().toUpper();
  const QByteArray utf8 = name.toUtf8();
  out.reserve(4096);
  qsizetype sizeField;
  qsizetype dataStart;
  if (utf8.size() == name.size()) {
    out.append("\xFF\x0A\x00", 3);
    out.append(utf8.left(kMaxShortName));
    out.append('\0');
    out.append("\x30\x10", 2);
    sizeField = out.size();
    AppendLE32(out, 0);
    dataStart = out.size();
  } else {
    const QString cut = name.left(kMaxLongNameChars);
    const quint32 nameBytes = static_cast<quint32>(cut.size() * 2);
    out.append(reinterpret_cast<const char*>(kEmptyEntry), sizeof kEmptyEntry);
    sizeField = out.size();
    AppendLE32(out, 0);
    AppendLE32(out, nameBytes + 30);
    AppendLE32(out, kRcDataByNumber);
    for (QChar c : cut) {
      const quint16 le = qToLittleEndian(c.unicode());
      out.append(reinterpret_cast<const char*>(&le), 2);
    }
    out.append("\0\0", 2);
    AppendLE32(out, 0);             // data version
    out.append("\0\0\x09\x04", 4);  // memory flags, language 0x0409
    AppendLE32(out, 0);             // version
    AppendLE32(out, 0);             // characteristics
    dataStart = out.size();
  }
  AppendComponentStream(container, out, &image.blocks);
  qsizetype dataSize = out.size() - dataStart;
  for (const TDeferredBlock& block : image.blocks) dataSize += block.bytes.size();
  PatchLE32(out, sizeField, static_cast<quint32>(dataSize));
  return image;
}

std::vector<QByteArrayView> TResourceImage::Pieces() const {
  std::vector<QByteArrayView> pieces;
  pieces.reserve(2 * blocks.size() + 1);
  qsizetype done = 0;
  for (const TDeferredBlock& block : blocks) {
    pieces.emplace_back(head.constData() + done, block.at - done);
    pieces.emplace_back(block.bytes);
    done = block.at;
  }
  pieces.emplace_back(head.constData() + done, head.size() - done);
  return pieces;
}

QByteArray ComponentToResource(rtl::TComponent* container) {
  const TResourceImage image = ComponentToResourceImage(container);
  if (image.blocks.empty()) return image.head;
  QByteArray joined;
  for (QByteArrayView piece : image.Pieces()) joined.append(piece);
  return joined;
}

namespace {

struct THeader {
  qsizetype streamAt;  // where the component stream starts
  qsizetype sizeAt;    // where the data size field lies
};

THeader ParseHeader(QByteArrayView resource) {
  // Too short for the type of either form.
  if (resource.size() < kNameAt) RaiseInvalidStream();
  // The header is looked for in the first 255 bytes; missing bytes count as 00.
  unsigned char head[kHeaderWindow] = {};
  const qsizetype got = std::min(resource.size(), kHeaderWindow);
  std::memcpy(head, resource.data(), got);
  if (got > 32 && std::memcmp(head, kEmptyEntry, 32) == 0) {
    if (qFromLittleEndian<quint32>(head + 40) != kRcDataByNumber) RaiseInvalidStream();
    return {32 + static_cast<qsizetype>(qFromLittleEndian<quint32>(head + 36)), 32};
  }
  if (head[0] != 0xFF || head[1] != 0x0A || head[2] != 0x00) RaiseInvalidStream();
  // The name runs to its first 00 byte; a file that ends first ends the name.
  const QByteArrayView name =
      resource.sliced(kNameAt).first(std::min(resource.size() - kNameAt, kNameBuffer));
  qsizetype nameSize = name.indexOf('\0');
  if (nameSize < 0) {
    // A name that does not end within its buffer is no header of ours.
    if (name.size() == kNameBuffer) RaiseInvalidStream();
    nameSize = name.size();
  }
  // Past the 00, the memory flags and the data size.
  return {kNameAt + nameSize + 7, kNameAt + nameSize + 3};
}

bool AllZero(QByteArrayView bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
}

// Refuses a stream that ends well before the resource data does: a file cut
// short and filled up with zeros (a copy or a sync that stopped) reads as a
// shorter, valid database, since zeros end every list.
void CheckStreamReachesDataEnd(QByteArrayView resource, qsizetype streamAt, qsizetype streamEnd) {
  const qsizetype fileEnd = resource.size();
  const QByteArrayView tail = resource.sliced(std::min(streamEnd, fileEnd));
  if (tail.size() <= kAlignmentSlack) return;
  // The size field is believed only as far as the file goes: a wrong one is
  // no damage (other writers leave it 0).
  const THeader header = ParseHeader(resource);
  qint64 dataEnd = streamAt;
  if (header.sizeAt + 4 <= fileEnd)
    dataEnd += qFromLittleEndian<quint32>(resource.data() + header.sizeAt);
  dataEnd = std::min<qint64>(dataEnd, fileEnd);
  const QLocale locale(QLocale::Japanese, QLocale::Japan);
  if (AllZero(tail))
    throw rtl::EReadError(
        QStringLiteral(
            "データが途中で切れています（%1 バイト目から後ろの %2 バイトが 0 で埋まっています）")
            .arg(locale.toString(streamEnd + 1), locale.toString(tail.size())));
  if (dataEnd - streamEnd > kAlignmentSlack)
    throw rtl::EReadError(
        QStringLiteral("データが途中で切れています（記録は %1 バイト目で終わっていますが、"
                       "データは %2 バイト目まであるはずです）")
            .arg(locale.toString(streamEnd), locale.toString(dataEnd)));
}

}  // namespace

qsizetype ResourceStreamOffset(QByteArrayView resource) { return ParseHeader(resource).streamAt; }

void ResourceToComponent(QByteArrayView resource, rtl::TComponent* container,
                         const QByteArray* owner, const rtl::TProgressReport& bytesRead) {
  const qsizetype offset = ResourceStreamOffset(resource);
  // The data size field is not looked at: the stream runs to its own end.
  const QByteArrayView stream =
      offset < resource.size() ? resource.sliced(offset) : QByteArrayView();
  TStreamReader reader(stream, owner);
  if (bytesRead)
    reader.SetProgress([&](qint64 done) { bytesRead(offset + done, resource.size()); });
  reader.ReadRootComponent(container);
  CheckStreamReachesDataEnd(resource, offset, offset + stream.size() - reader.Input().Remaining());
}

void WriteComponentResFile(const QString& fileName, rtl::TComponent* container) {
  rtl::WriteFileAtomically(fileName, ComponentToResourceImage(container).Pieces());
}

void CheckResourceFileHead(const QString& fileName) {
  // A pipe or a device is read as it comes, once.
  if (!QFileInfo(fileName).isFile()) return;
  const QByteArray head = rtl::ReadFilePart(fileName, 0, kNameAt + kNameBuffer);
  const qsizetype offset = ResourceStreamOffset(head);
  CheckStreamSignature(rtl::ReadFilePart(fileName, offset, 4));
}

void ReadComponentResFile(const QString& fileName, rtl::TComponent* container,
                          const rtl::TProgressReport& bytesRead) {
  // Bytes that are no database are refused from their first few, never read whole.
  CheckResourceFileHead(fileName);
  const QByteArray bytes = rtl::ReadWholeFile(fileName, bytesRead);
  ResourceToComponent(bytes, container, &bytes, bytesRead);
}

}  // namespace persistence

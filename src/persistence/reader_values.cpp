// The reader services and the skipping of values and components.
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "extended.h"
#include "readerdepth.h"
#include "rtl/ansi.h"

namespace persistence {

namespace {

// Widens plain ASCII into room; false at the first byte of 0x80 or above.
bool WidenAscii(const char* data, qsizetype size, char16_t* room) {
  // Works in up to three passes: 16 bytes at a time where SSE2 is there, then 8, then one by one.
  // Each byte becomes a code unit with a zero high byte. On false, room holds part of a text, and
  // the callers then decode another way without calling Take.
  qsizetype i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= size; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    // movemask gathers the top bit of each of the 16 bytes, so any set bit means a byte of 0x80 or
    // above.
    if (_mm_movemask_epi8(bytes) != 0) return false;
    // Interleaving with zero bytes turns the low and the high eight bytes into eight 16-bit code
    // units each.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(room + i), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(room + i + 8), _mm_unpackhi_epi8(bytes, zero));
  }
#endif
  for (; i + 8 <= size; i += 8) {
    quint64 word;
    std::memcpy(&word, data + i, 8);
    // One mask tests the top bit of all eight bytes at once.
    if (word & 0x8080808080808080ULL) return false;
    for (int k = 0; k < 8; ++k) room[i + k] = static_cast<unsigned char>(data[i + k]);
  }
  for (; i < size; ++i) {
    const auto c = static_cast<unsigned char>(data[i]);
    if (c >= 0x80) return false;
    room[i] = c;
  }
  return true;
}

// Bytes of vaString and vaLString are in the system's ANSI code page (932);
// text below 0x80 is the same in every code page.
QString DecodeAnsi(const char* data, qsizetype size, TTextBlocks& blocks) {
  if (size == 0) return QString(0, Qt::Uninitialized);
  // Room is null above 256 code units. When a high byte is found, the room is left unused and is
  // handed out again next time, since only Take moves FUsed.
  if (char16_t* room = blocks.Room(size)) {
    if (WidenAscii(data, size, room)) return blocks.Take(room, size);
    return rtl::DecodeAnsi(QByteArrayView(data, size));
  }
  // Eight bytes at a time for a byte of 0x80 or above, then Qt widens plain ASCII.
  quint64 high = 0;
  qsizetype i = 0;
  for (; i + 8 <= size; i += 8) {
    quint64 word;
    std::memcpy(&word, data + i, 8);
    high |= word;
  }
  for (; i < size; ++i) high |= static_cast<unsigned char>(data[i]);
  // high is the OR of every byte, so one test finds any byte of 0x80 or above. A lone 0xE9
  // anywhere sets bit 7 of high.
  if (high & 0x8080808080808080ULL) return rtl::DecodeAnsi(QByteArrayView(data, size));
  // Every byte is below 0x80 here, so Latin-1 widening gives the same text as the code page.
  return QString::fromLatin1(data, size);
}

bool IsIntegerTag(TValueType type) {
  return type == TValueType::vaInt8 || type == TValueType::vaInt16 || type == TValueType::vaInt32;
}

}  // namespace

char16_t* TTextBlocks::Room(qsizetype size) {
  if (size > kMaxShared) return nullptr;
  // A new block starts when there is none or when the text and its zero would pass 8192 units.
  // With FUsed at 8000, a 200-unit text needs 201, and 8201 > 8192. The old block lives on in the
  // texts that point into it.
  if (FBlock.isNull() || FUsed + size + 1 > kBlockSize) {
    FBlock = QString(kBlockSize, Qt::Uninitialized);
    FUsed = 0;
  }
  // Not data(): that would copy a block that texts already share.
  return FBlock.data_ptr().data() + FUsed;
}

QString TTextBlocks::Take(char16_t* at, qsizetype size) {
  at[size] = u'\0';  // strings end in a zero, as Qt's own do
  // at must be the room given last. FUsed moves past the text and its zero, measured from the
  // block's start.
  FUsed = at + size + 1 - FBlock.data_ptr().data();
  // Copying the data pointer adds a holder of the block. Pointing it at the text and setting its
  // size yields a string that views only this text.
  QString::DataPointer text = FBlock.data_ptr();  // one more holder of the block
  text.ptr = at;
  text.size = size;
  return QString(std::move(text));
}

QString TStreamReader::DecodeComponentName(QByteArrayView bytes) {
  // Names are plain ASCII but for a rare few: those share the text blocks.
  if (!bytes.isEmpty()) {
    // An empty name, one longer than 256 bytes or one with a byte of 0x80 or above falls through
    // to UTF-8 decoding.
    if (char16_t* room = FTextBlocks.Room(bytes.size());
        room && WidenAscii(bytes.data(), bytes.size(), room))
      return FTextBlocks.Take(room, bytes.size());
  }
  return QString::fromUtf8(bytes.data(), bytes.size());
}

QByteArrayView TStreamReader::ReadShortBytes() {
  // The length is one byte, so 0 to 255.
  const qsizetype size = FIn.ReadByte();
  return QByteArrayView(FIn.Take(size), size);
}

QByteArrayView TStreamReader::ReadBinaryBytes() {
  if (NextValue() != TValueType::vaBinary) {
    // A value of any other type is first skipped whole, then the invalid-value error is raised.
    SkipValue();
    RaiseInvalidValue();
  }
  ReadValue();
  const qsizetype size = FIn.ReadLE<quint32>();
  return QByteArrayView(FIn.Take(size), size);
}

qint32 TStreamReader::ReadInteger() {
  switch (ReadValue()) {
    case TValueType::vaInt8:
      // Read through qint8, the byte is sign-extended: 0xFF gives -1.
      return static_cast<qint8>(FIn.ReadByte());
    case TValueType::vaInt16:
      return FIn.ReadLE<qint16>();
    case TValueType::vaInt32:
      return FIn.ReadLE<qint32>();
    default:
      // RaiseInvalidValue never returns, so no value follows the switch.
      RaiseInvalidValue();
  }
}

qint64 TStreamReader::ReadInt64() {
  // Any other tag goes to ReadInteger, which takes the three smaller integer tags and raises on
  // the rest.
  if (NextValue() != TValueType::vaInt64) return ReadInteger();
  ReadValue();
  return FIn.ReadLE<qint64>();
}

QString TStreamReader::ReadString() {
  switch (ReadValue()) {
    case TValueType::vaString: {
      const qsizetype size = FIn.ReadByte();
      return DecodeAnsi(FIn.Take(size), size, FTextBlocks);
    }
    case TValueType::vaLString: {
      const qsizetype size = FIn.ReadLE<quint32>();
      return DecodeAnsi(FIn.Take(size), size, FTextBlocks);
    }
    case TValueType::vaUTF8String: {
      const qsizetype size = FIn.ReadLE<quint32>();
      // UTF-8 texts are never put in the text blocks.
      return QString::fromUtf8(FIn.Take(size), size);
    }
    case TValueType::vaWString: {
      const qsizetype count = FIn.ReadLE<quint32>();
      // count is in code units of two bytes each.
      const char* bytes = FIn.Take(2 * count);
      // Little-endian code units: a plain copy on a little-endian machine.
      auto decode = [bytes, count](char16_t* out) {
        qFromLittleEndian<char16_t>(bytes, count, out);
      };
      // An empty text does not use the blocks, and one of more than 256 units gets a string of its
      // own.
      if (char16_t* room = count > 0 ? FTextBlocks.Room(count) : nullptr) {
        decode(room);
        return FTextBlocks.Take(room, count);
      }
      QString text(count, Qt::Uninitialized);
      decode(reinterpret_cast<char16_t*>(text.data()));
      return text;
    }
    default:
      RaiseInvalidValue();
  }
}

const QString& TStreamReader::ReadPropertyText(QString& text) {
  // Only vaString texts are shared. Any other type is read fresh into text.
  if (NextValue() != TValueType::vaString) return text = ReadString();
  ReadValue();
  const QByteArrayView bytes = ReadShortBytes();
  // Records name their texts in the same order: look after the last one found first.
  const size_t count = FSharedTexts.size();
  // The search starts just after the last hit and wraps around. With three kept texts and a last
  // hit of 1, it tries 2, then 0, then 1.
  for (size_t k = 0, i = FLastSharedText + 1; k < count; ++k, ++i) {
    if (i >= count) i = 0;
    if (rtl::SameBytes(FSharedTexts[i].first, bytes)) {
      FLastSharedText = i;
      return FSharedTexts[i].second;
    }
  }
  text = DecodeAnsi(bytes.data(), bytes.size(), FTextBlocks);
  // Only the first 16 distinct texts are kept. A later new one is returned in text and is not
  // kept.
  if (FSharedTexts.size() < kMaxSharedTexts) FSharedTexts.emplace_back(bytes.toByteArray(), text);
  return text;
}

bool TStreamReader::ReadBoolean() {
  switch (ReadValue()) {
    case TValueType::vaTrue:
      return true;
    case TValueType::vaFalse:
      return false;
    default:
      RaiseInvalidValue();
  }
}

QString TStreamReader::ReadIdent() {
  switch (ReadValue()) {
    case TValueType::vaIdent: {
      const QByteArrayView ident = ReadShortBytes();
      return QString::fromUtf8(ident.data(), ident.size());
    }
    case TValueType::vaFalse:
      return QStringLiteral("False");
    case TValueType::vaTrue:
      return QStringLiteral("True");
    case TValueType::vaNil:
      return QStringLiteral("nil");
    case TValueType::vaNull:
      return QStringLiteral("Null");
    default:
      RaiseInvalidValue();
  }
}

long double TStreamReader::ReadFloat() {
  // The tag is only peeked, so an integer tag is left for ReadInt64 to read with its value.
  switch (NextValue()) {
    case TValueType::vaExtended:
      ReadValue();
      return GetExtended(FIn.Take(kExtendedSize));
    case TValueType::vaDouble: {
      ReadValue();
      const quint64 bits = FIn.ReadLE<quint64>();
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64:
      return static_cast<long double>(ReadInt64());
    default:
      // Any other tag is consumed before the error.
      ReadValue();
      RaiseInvalidValue();
  }
}

void TStreamReader::ReadListBegin() {
  if (ReadValue() != TValueType::vaList) RaiseInvalidValue();
}

void TStreamReader::ReadListEnd() {
  if (ReadValue() != TValueType::vaNull) RaiseInvalidValue();
}

// A zero byte ends a list. It is only peeked, and ReadListEnd or ReadValue then consumes it.
bool TStreamReader::EndOfList() { return FIn.Peek() == 0; }

void TStreamReader::SkipValue() {
  // Every nested value adds a level, so lists nested past the limit raise the invalid-stream error
  // instead of recursing without bound.
  DepthGuard depth(*this);
  switch (ReadValue()) {
    case TValueType::vaNull:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil:
      return;
    case TValueType::vaList:
      while (!EndOfList()) SkipValue();
      // Consumes the zero that ended the list.
      ReadValue();
      return;
    case TValueType::vaInt8:
      FIn.Skip(1);
      return;
    case TValueType::vaInt16:
      FIn.Skip(2);
      return;
    case TValueType::vaInt32:
    case TValueType::vaSingle:
      FIn.Skip(4);
      return;
    case TValueType::vaExtended:
      FIn.Skip(kExtendedSize);
      return;
    case TValueType::vaString:
    case TValueType::vaIdent:
      FIn.Skip(FIn.ReadByte());
      return;
    case TValueType::vaBinary:
    case TValueType::vaLString:
    case TValueType::vaUTF8String:
      FIn.Skip(FIn.ReadLE<quint32>());
      return;
    case TValueType::vaWString:
      // The count is widened to 64 bits before doubling, so a count near 2^32 cannot overflow.
      FIn.Skip(2 * static_cast<qint64>(FIn.ReadLE<quint32>()));
      return;
    case TValueType::vaSet:
      // A set is a run of names, each with a one-byte length, ended by a length of zero.
      for (qsizetype size = FIn.ReadByte(); size != 0; size = FIn.ReadByte()) FIn.Skip(size);
      return;
    case TValueType::vaCollection:
      SkipCollection();
      return;
    case TValueType::vaCurrency:
    case TValueType::vaDate:
    case TValueType::vaInt64:
    case TValueType::vaDouble:
      FIn.Skip(8);
      return;
  }
  RaiseInvalidValue();
}

void TStreamReader::SkipCollection() {
  // An item may begin with an integer. Its properties form a list ended by a zero, and one last
  // zero ends the collection.
  while (!EndOfList()) {
    if (IsIntegerTag(NextValue())) ReadInteger();
    ReadListBegin();
    while (!EndOfList()) SkipProperty();
    ReadValue();
  }
  ReadValue();
}

void TStreamReader::SkipProperty() {
  // A property is its name as a short string, followed by its value.
  ReadShortBytes();
  SkipValue();
}

void TStreamReader::SkipComponent(bool header) {
  DepthGuard depth(*this);
  if (header) {
    // A first byte at or above kFlagsMarker is a flags byte and is consumed. When it has
    // ffChildPos, an integer follows it.
    if (FIn.Peek() >= kFlagsMarker && (FIn.ReadByte() & ffChildPos)) ReadInteger();
    // Then come the class name and the component name.
    ReadShortBytes();
    ReadShortBytes();
  }
  while (!EndOfList()) SkipProperty();
  ReadValue();
  while (!EndOfList()) SkipComponent(true);
  ReadValue();
}

}  // namespace persistence

// Value encodings of the writer services, each read back by the reader services.
#include <limits>
#include <optional>
#include <string_view>
#include <variant>

#include "persistence/reader.h"
#include "persistence/writer.h"
#include "stream_test_util.h"

using namespace persistence_test;

namespace {

// Runs the callback on a writer that appends to a fresh byte array and returns that array, so each
// check sees only the bytes its own calls produced.
QByteArray Written(const std::function<void(persistence::TStreamWriter&)>& write) {
  QByteArray out;
  persistence::TStreamWriter writer(out);
  write(writer);
  return out;
}

// Integers by the smallest tag, texts by the text rule: one table.
struct EncodingCase {
  // Becomes the suffix of the parameterised test's name, so every label must be unique and use
  // only letters, digits and underscores.
  const char* label;
  // Picks the branch of WrittenAndReadBack: a qint64 goes through WriteInt64 and, when it fits,
  // WriteInteger; a QString goes through WriteString.
  std::variant<qint64, QString> value;
  // Exact stream bytes, tag first. Integers are little-endian after a tag that fixes their width,
  // as the rows show: 02 is one byte, 03 two, 04 four and 13 eight.
  QByteArray expected;
  // Only the UTF-8 row with a lone surrogate sets this; every other row expects its own text back.
  std::optional<QString> readBack = {};  // when the text does not survive unchanged
};

// UTF-16 code units as they are, lone surrogates included.
QString Units(std::u16string_view units) {
  // Copies the code units unchanged, with no UTF conversion that would replace an unpaired
  // surrogate.
  return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}

// A hex head followed by a raw payload, for rows whose payload is too long or too derived to spell
// out in hex.
QByteArray Tagged(const char* headHex, const QByteArray& payload) { return Hex(headHex) + payload; }

// The text rows expect this rule. Pure ASCII up to 255 bytes takes 06 with a one-byte length, and
// longer ASCII takes 0C with a four-byte length. Other text takes 14 (a four-byte UTF-8 byte
// count) only when UTF-8 is strictly shorter than UTF-16. Otherwise it takes 12 (a four-byte
// code-unit count, then UTF-16LE). "aé" is 3 bytes against 4 and goes to UTF-8, while "é" ties at
// 2 and stays wide.
std::vector<EncodingCase> EncodingCases() {
  // Eleven units make 22 wide bytes against 17 UTF-8 bytes, so this text expects tag 14; the next
  // makes 34 wide bytes against 41, so it expects tag 12.
  const QString mixed = U("未登録,A,B,C,D");                    // 11 code units, 17 UTF-8 bytes
  const QString japanese = U("未登録,未登録,未登録,未登録,A");  // 17 code units, 41 bytes
  // The lone-surrogate rows follow the same comparison. A high surrogate plus A is 4 bytes either
  // way and stays wide. A lone low surrogate is 2 wide bytes against 3. ABCD plus a high surrogate
  // is 7 UTF-8 bytes against 10 wide ones, so it goes out as UTF-8 carrying U+FFFD.
  return {
      {"int0", qint64{0}, Hex("02 00")},
      {"int127", qint64{127}, Hex("02 7F")},
      {"intMinus128", qint64{-128}, Hex("02 80")},
      {"int128", qint64{128}, Hex("03 80 00")},
      {"intMinus129", qint64{-129}, Hex("03 7F FF")},
      {"int32767", qint64{32767}, Hex("03 FF 7F")},
      {"intMinus32768", qint64{-32768}, Hex("03 00 80")},
      {"int32768", qint64{32768}, Hex("04 00 80 00 00")},
      {"intMinus32769", qint64{-32769}, Hex("04 FF 7F FF FF")},
      {"intMax32", qint64{2147483647}, Hex("04 FF FF FF 7F")},
      {"intMin32", qint64{-2147483648LL}, Hex("04 00 00 00 80")},
      {"int64Above", qint64{2147483648LL}, Hex("13 00 00 00 80 00 00 00 00")},
      {"int64Max32Unsigned", qint64{4294967295LL}, Hex("13 FF FF FF FF 00 00 00 00")},
      {"int64Below", qint64{-2147483649LL}, Hex("13 FF FF FF 7F FF FF FF FF")},
      {"textEmpty", QString(), Hex("12 00 00 00 00")},
      {"textAscii", QStringLiteral("Alpha"), Hex("06 05 41 6C 70 68 61")},
      {"textJapanese", U("未決定"), Hex("12 03 00 00 00 2A 67 7A 6C 9A 5B")},
      {"textAscii255", QString(255, u'a'), Tagged("06 FF", QByteArray(255, 'a'))},
      {"textAscii256", QString(256, u'a'), Tagged("0C 00 01 00 00", QByteArray(256, 'a'))},
      {"textMixedUtf8", mixed, Tagged("14 11 00 00 00", mixed.toUtf8())},
      {"textMostlyJapanese", japanese,
       Tagged("12 11 00 00 00", QByteArray(reinterpret_cast<const char*>(japanese.utf16()), 34))},
      {"textTwoByteChar", U("é"), Hex("12 01 00 00 00 E9 00")},
      {"textAsciiAndTwoByte", U("aé"), Hex("14 03 00 00 00 61 C3 A9")},
      {"textSurrogatePair", U("😀"), Hex("12 02 00 00 00 3D D8 00 DE")},
      // A lone surrogate counts as the three bytes of U+FFFD: the wide form keeps it.
      {"textLoneHighSurrogate", Units(u"\xD800" u"A"), Hex("12 02 00 00 00 00 D8 41 00")},
      {"textLoneLowSurrogate", Units(u"\xDC00"), Hex("12 01 00 00 00 00 DC")},
      {"textLoneSurrogateInUtf8", Units(u"ABCD\xD800"), Hex("14 07 00 00 00 41 42 43 44 EF BF BD"),
       Units(u"ABCD\xFFFD")},
  };
}

// Holds no state; each row of EncodingCases becomes one instance.
class Encoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Encoding, WrittenAndReadBack) {
  const EncodingCase& c = GetParam();
  if (const QString* text = std::get_if<QString>(&c.value)) {
    // A text row is checked both ways: first the writer's bytes, then the reader on those same
    // bytes.
    const QByteArray bytes = Written([&](auto& w) { w.WriteString(*text); });
    EXPECT_EQ(bytes, c.expected);
    persistence::TStreamReader reader(bytes);
    EXPECT_EQ(reader.ReadString(), c.readBack.value_or(*text));
    return;
  }
  // An integer row is read twice, each time by a fresh reader. ReadInt64 must take every width,
  // while ReadInteger must take exactly the rows whose value fits qint32.
  const qint64 value = std::get<qint64>(c.value);
  const QByteArray bytes = Written([&](auto& w) { w.WriteInt64(value); });
  EXPECT_EQ(bytes, c.expected);
  persistence::TStreamReader reader64(bytes);
  EXPECT_EQ(reader64.ReadInt64(), value);
  // Created before the range check so either branch reads the same bytes from the start.
  persistence::TStreamReader reader32(bytes);
  if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()) {
    // In range, the 32-bit writer must choose the same smallest tag as the 64-bit one.
    EXPECT_EQ(Written([&](auto& w) { w.WriteInteger(static_cast<qint32>(value)); }), c.expected);
    EXPECT_EQ(reader32.ReadInteger(), value);
  } else {
    // An eight-byte value beyond qint32 makes ReadInteger raise, and ErrorOf must return exactly
    // this message.
    EXPECT_EQ(ErrorOf([&] { reader32.ReadInteger(); }), U("プロパティ値が無効です"));
  }
}

// The label becomes the test name, so a failure names its row, e.g.
// Table/Encoding.WrittenAndReadBack/int128.
INSTANTIATE_TEST_SUITE_P(Table, Encoding, ::testing::ValuesIn(EncodingCases()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ValueEncoding, IdentifiersBooleansAndLists) {
  // Each row holds the spelling written, its expected bytes and the spelling ReadIdent returns.
  struct {
    QString ident;
    const char* hex;
    QString readBack;
  } const cases[] = {
      {QStringLiteral("False"), "08", QStringLiteral("False")},
      {QStringLiteral("true"), "09", QStringLiteral("True")},
      {QStringLiteral("NULL"), "00", QStringLiteral("Null")},
      {QStringLiteral("Nil"), "0D", QStringLiteral("nil")},
      {QStringLiteral("auStand"), "07 07 61 75 53 74 61 6E 64", QStringLiteral("auStand")},
  };
  // False, true, NULL and Nil match whatever their letter case and are written as one tag byte
  // (08, 09, 00, 0D), so reading returns a fixed spelling rather than the one written. Any other
  // identifier is 07, a length byte and its bytes, and comes back unchanged.
  for (const auto& c : cases) {
    const QByteArray bytes = Written([&](auto& w) { w.WriteIdent(c.ident); });
    EXPECT_EQ(bytes, Hex(c.hex)) << c.ident.toStdString();
    persistence::TStreamReader reader(bytes);
    EXPECT_EQ(reader.ReadIdent(), c.readBack);
  }
  // Booleans reuse the 08 and 09 tags, and an empty list is 01 followed at once by 00.
  const QByteArray bools = Written([](auto& w) {
    w.WriteBoolean(true);
    w.WriteBoolean(false);
    w.WriteListBegin();
    w.WriteListEnd();
  });
  EXPECT_EQ(bools, Hex("09 08 01 00"));
  persistence::TStreamReader reader(bools);
  EXPECT_TRUE(reader.ReadBoolean());
  EXPECT_FALSE(reader.ReadBoolean());
  reader.ReadListBegin();
  EXPECT_TRUE(reader.EndOfList());
  reader.ReadListEnd();
}

TEST(ValueEncoding, FloatsAreTenByteExtended) {
  // Tag 05 is followed by the 80-bit extended value, little-endian: eight mantissa bytes with the
  // integer bit explicit, then sign and exponent. For 1.5 the mantissa is C000… and the exponent
  // 3FFF. For -2.0 the mantissa is 8000… and the exponent 4000, with the sign bit giving C0.
  EXPECT_EQ(Written([](auto& w) { w.WriteFloat(1.5L); }), Hex("05 00 00 00 00 00 00 00 C0 FF 3F"));
  EXPECT_EQ(Written([](auto& w) { w.WriteFloat(-2.0L); }), Hex("05 00 00 00 00 00 00 00 80 00 C0"));
  // Round trips span tiny and huge magnitudes and must be exactly equal, not merely close.
  for (long double value : {1.5L, -2.0L, 45000.25L, 1e-300L, 1e300L}) {
    const QByteArray bytes = Written([&](auto& w) { w.WriteFloat(value); });
    persistence::TStreamReader reader(bytes);
    EXPECT_EQ(reader.ReadFloat(), value);
  }
  // Doubles and integers are read as floats too.
  const QByteArray bytes = Hex("15 00 00 00 00 00 00 F8 3F 03 80 00");
  persistence::TStreamReader reader(bytes);
  EXPECT_EQ(reader.ReadFloat(), 1.5L);
  EXPECT_EQ(reader.ReadFloat(), 128.0L);
}

TEST(ValueEncoding, AnsiStringsAreCodePage932) {
  // 82 A0 is the hiragana A in code page 932.
  const QByteArray bytes = Hex("06 02 82 A0 0C 01 00 00 00 41");
  persistence::TStreamReader reader(bytes);
  EXPECT_EQ(reader.ReadString(), U("あ"));
  EXPECT_EQ(reader.ReadString(), QStringLiteral("A"));
}

// Plain ASCII is widened many bytes at a time: runs of every length around
// those steps, with and without one byte of the code page's upper half
// (B1 is the half-width katakana A) at the start, the middle and the end.
TEST(ValueEncoding, AsciiRunsAroundAByteOfTheUpperHalf) {
  // The sizes straddle 8, 16 and 32 and reach 255, the largest a one-byte length can hold.
  for (int size : {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 255}) {
    // -1 leaves the run pure ASCII; any other value marks the index that is replaced.
    for (int at : {-1, 0, size / 2, size - 1}) {
      QByteArray bytes(size, Qt::Uninitialized);
      // The bytes cycle from '!' to 'z' (0x21 to 0x7A), all ASCII, so widening them as Latin-1
      // gives the expected text.
      for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>('!' + i % 90);
      QString expected = QString::fromLatin1(bytes);
      if (at >= 0) {
        // B1 reads as the single code unit U+FF71, so the text keeps its length and only that
        // position changes.
        bytes[at] = '\xB1';
        expected[at] = QChar(0xFF71);
      }
      // For size 255, static_cast<char> yields the byte FF, which is read back as the length 255.
      const QByteArray stream = Tagged("06", QByteArray(1, static_cast<char>(size)) + bytes);
      persistence::TStreamReader reader(stream);
      EXPECT_EQ(reader.ReadString(), expected) << size << " " << at;
    }
  }
}

}  // namespace

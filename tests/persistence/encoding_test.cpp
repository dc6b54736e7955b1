// Value encodings of the writer services, each read back by the reader services.
#include <limits>

#include "persistence/reader.h"
#include "persistence/writer.h"
#include "stream_test_util.h"

using namespace persistence_test;

namespace {

QByteArray Written(const std::function<void(persistence::TStreamWriter&)>& write) {
  QByteArray out;
  persistence::TStreamWriter writer(out);
  write(writer);
  return out;
}

struct IntegerCase {
  qint64 value;
  const char* hex;
};

class IntegerEncoding : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerEncoding, SmallestTagBothWays) {
  const IntegerCase& c = GetParam();
  const bool fits32 = c.value >= std::numeric_limits<qint32>::min() &&
                      c.value <= std::numeric_limits<qint32>::max();
  const QByteArray bytes = Written([&](auto& w) { w.WriteInt64(c.value); });
  EXPECT_EQ(bytes, Hex(c.hex));
  if (fits32) {
    EXPECT_EQ(Written([&](auto& w) { w.WriteInteger(static_cast<qint32>(c.value)); }), Hex(c.hex));
    persistence::TStreamReader reader(bytes);
    EXPECT_EQ(reader.ReadInteger(), c.value);
  } else {
    persistence::TStreamReader reader(bytes);
    EXPECT_EQ(ErrorOf([&] { reader.ReadInteger(); }), U("プロパティ値が無効です"));
  }
  persistence::TStreamReader reader(bytes);
  EXPECT_EQ(reader.ReadInt64(), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntegerEncoding,
    ::testing::Values(IntegerCase{0, "02 00"}, IntegerCase{127, "02 7F"},
                      IntegerCase{-128, "02 80"}, IntegerCase{128, "03 80 00"},
                      IntegerCase{-129, "03 7F FF"}, IntegerCase{32767, "03 FF 7F"},
                      IntegerCase{-32768, "03 00 80"}, IntegerCase{32768, "04 00 80 00 00"},
                      IntegerCase{-32769, "04 FF 7F FF FF"},
                      IntegerCase{2147483647, "04 FF FF FF 7F"},
                      IntegerCase{-2147483648LL, "04 00 00 00 80"},
                      IntegerCase{2147483648LL, "13 00 00 00 80 00 00 00 00"},
                      IntegerCase{4294967295LL, "13 FF FF FF FF 00 00 00 00"},
                      IntegerCase{-2147483649LL, "13 FF FF FF 7F FF FF FF FF"}));

struct TextCase {
  const char* label;
  QString text;
  QByteArray expected;
};

QByteArray Tagged(const char* headHex, const QByteArray& payload) { return Hex(headHex) + payload; }

std::vector<TextCase> TextCases() {
  const QString mixed = U("未登録,A,B,C,D");       // 11 code units, 17 UTF-8 bytes
  const QString japanese = U("未登録,未登録,未登録,未登録,A");  // 17 code units, 41 bytes
  const QString emoji = U("😀");                   // a surrogate pair: 2 units, 4 bytes
  return {
      {"empty", QString(), Hex("12 00 00 00 00")},
      {"ascii", QStringLiteral("Alpha"), Hex("06 05 41 6C 70 68 61")},
      {"japanese", U("未決定"), Hex("12 03 00 00 00 2A 67 7A 6C 9A 5B")},
      {"ascii255", QString(255, u'a'), Tagged("06 FF", QByteArray(255, 'a'))},
      {"ascii256", QString(256, u'a'), Tagged("0C 00 01 00 00", QByteArray(256, 'a'))},
      {"mixedUtf8", mixed, Tagged("14 11 00 00 00", mixed.toUtf8())},
      {"mostlyJapanese", japanese,
       Tagged("12 11 00 00 00",
              QByteArray(reinterpret_cast<const char*>(japanese.utf16()), 34))},
      {"twoByteChar", U("é"), Hex("12 01 00 00 00 E9 00")},
      {"asciiAndTwoByte", U("aé"), Hex("14 03 00 00 00 61 C3 A9")},
      {"surrogatePair", emoji, Hex("12 02 00 00 00 3D D8 00 DE")},
  };
}

class TextEncoding : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextEncoding, TextRuleBothWays) {
  const TextCase& c = GetParam();
  const QByteArray bytes = Written([&](auto& w) { w.WriteString(c.text); });
  EXPECT_EQ(bytes, c.expected) << c.label;
  persistence::TStreamReader reader(bytes);
  EXPECT_EQ(reader.ReadString(), c.text) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Table, TextEncoding, ::testing::ValuesIn(TextCases()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ValueEncoding, IdentifiersBooleansAndLists) {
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
  for (const auto& c : cases) {
    const QByteArray bytes = Written([&](auto& w) { w.WriteIdent(c.ident); });
    EXPECT_EQ(bytes, Hex(c.hex)) << c.ident.toStdString();
    persistence::TStreamReader reader(bytes);
    EXPECT_EQ(reader.ReadIdent(), c.readBack);
  }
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
  EXPECT_EQ(Written([](auto& w) { w.WriteFloat(1.5L); }), Hex("05 00 00 00 00 00 00 00 C0 FF 3F"));
  EXPECT_EQ(Written([](auto& w) { w.WriteFloat(-2.0L); }), Hex("05 00 00 00 00 00 00 00 80 00 C0"));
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

}  // namespace

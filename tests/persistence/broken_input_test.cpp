// Deliberately broken streams, each with the exact error it must end in.
#include "persistence/reader.h"
#include "persistence/resfile.h"
#include "stream_test_util.h"

using namespace persistence_test;

namespace {

// These messages are compared for exact equality with what ErrorOf returns, so any change in the
// reader's wording must be made here too; kCut is only used as a prefix, because the full cut
// messages go on to give byte offsets.
const QString kReadError = U("ストリームからの読み取りエラー");
const QString kInvalidStream = U("ストリーム形式が無効です");
const QString kInvalidValue = U("プロパティ値が無効です");
const QString kCut = U("データが途中で切れています");

// Prefixes the inner message with the component name, a dot, the property path and a separator, so
// nested failures read outermost first, e.g. Wrap("Book_ID1_1", "TextList", Wrap("TTextList",
// "Name", kReadError)).
QString Wrap(const char* object, const char* path, const QString& inner) {
  return U(object) + u'.' + U(path) + U(" の読み取り中のエラー : ") + inner;
}

// Registration comes first because the reader can only build registered classes; an unregistered
// one fails with a class-not-found error, as the unregisteredClass case expects.
class BrokenInput : public ::testing::Test {
 protected:
  void SetUp() override { RegisterProgramClasses(); }
};

// Where the properties of the worked example lie: the path's length byte, the
// first byte of the value, the end of the value; nested ones name their parent.
struct Region {
  // A cut at length L lands inside a value when valueAt <= L < end; a cut between nameAt and
  // valueAt lands inside the property's name and gets no wrap.
  int nameAt, valueAt, end;
  const char* object;
  const char* path;
  // Only the four item properties use it, each pointing at index 6, the TextList collection that
  // holds them.
  int parent;  // index of the enclosing region, or -1
};

// Entries follow stream order, so each nested region comes after its parent and the backward
// search in TruncationError reaches it first.
const Region kRegions[] = {
    {17, 24, 26, "_1", "Height", -1},
    {26, 32, 34, "_1", "Width", -1},
    {34, 48, 50, "_1", "PixelsPerInch", -1},
    {66, 78, 80, "Book_ID1", "PublishedID", -1},
    {101, 109, 110, "Book_ID1_1", "Checked", -1},
    {110, 113, 115, "Book_ID1_1", "ID", -1},
    {115, 124, 215, "Book_ID1_1", "TextList", -1},
    {126, 131, 141, "TTextList", "Name", 6},
    {141, 157, 170, "TTextList", "Strings.Strings", 6},
    {172, 177, 188, "TTextList", "Name", 6},
    {188, 204, 213, "TTextList", "Strings.Strings", 6},
    {215, 226, 228, "Book_ID1_1", "BinaryList", -1},
    {228, 237, 238, "Book_ID1_1", "Selected", -1},
    {238, 245, 247, "Book_ID1_1", "Number", -1},
    {247, 259, 261, "Book_ID1_1", "ImageNumber", -1},
};

// The error of the worked example cut after length bytes; a signature cut
// short is an early end like any other.
QString TruncationError(int length) {
  // A cut outside every value keeps the bare read error; this covers cuts before offset 17 and
  // cuts inside a name, such as at offset 20.
  QString message = kReadError;
  // Searching from the end finds the innermost match: length 160 hits index 8 (157 <= 160 < 170)
  // and, after the parent loop, gives Wrap("Book_ID1_1", "TextList", Wrap("TTextList",
  // "Strings.Strings", kReadError)); length 171 matches only index 6 and gets the TextList wrap
  // alone.
  for (int i = static_cast<int>(std::size(kRegions)) - 1; i >= 0; --i) {
    const Region& r = kRegions[i];
    if (length < r.valueAt || length >= r.end) continue;
    message = Wrap(r.object, r.path, message);
    // Walks outward through the parent chain, so each enclosing property wraps the message once
    // more.
    for (int p = r.parent; p >= 0; p = kRegions[p].parent)
      message = Wrap(kRegions[p].object, kRegions[p].path, message);
    break;
  }
  // Cut between the items of the collection: only the collection wraps it.
  const Region& list = kRegions[6];
  if (message == kReadError && length >= list.valueAt && length < list.end)
    message = Wrap(list.object, list.path, message);
  return message;
}

// Feeds every proper prefix of the worked example, from empty up to one byte short, and checks
// both the exact error and what is left in the container.
TEST_F(BrokenInput, StreamCutAtEveryOffset) {
  const QByteArray full = Hex(kWorkedExampleHex);
  for (int length = 0; length < full.size(); ++length) {
    auto container = NewContainer();
    EXPECT_EQ(
        ErrorOf([&] { persistence::ReadComponentStream(full.left(length), container.get()); }),
        TruncationError(length))
        << "cut at " << length;
    // What was read before the cut stays in the container.
    EXPECT_EQ(container->FindComponent(QStringLiteral("Book_ID1")) != nullptr, length >= 66)
        << length;
    // The book appears from offset 66 and the record from 101, the name offsets of their first
    // properties, so a component stays in the container once the reader reaches its first
    // property, even when that property is cut.
    EXPECT_EQ(container->FindComponent(QStringLiteral("Book_ID1_1")) != nullptr, length >= 101)
        << length;
    // Loading must be switched off on every failure path, not only after a complete read.
    EXPECT_FALSE(container->IsLoading());
  }
}

// A 21-byte short header comes before the stream: three type bytes, a zero-terminated name, two
// further bytes and the four-byte data size that the resource cases vary.
TEST_F(BrokenInput, ResourceCutAtEveryOffset) {
  const QByteArray full = Hex("FF 0A 00 54 44 41 54 41 4D 4F 44 55 4C 45 00 30 10 09 01 00 00") +
                          Hex(kWorkedExampleHex);
  for (int length = 0; length < full.size(); ++length) {
    auto container = NewContainer();
    // Two bytes cannot hold the type; from three on, the header names its end.
    const QString expected = length < 3    ? kInvalidStream
                             : length < 21 ? kReadError
                                           : TruncationError(length - 21);
    // For example, length 21 cuts right after the header, so the expected error is
    // TruncationError(0), the bare read error.
    EXPECT_EQ(
        ErrorOf([&] { persistence::ResourceToComponent(full.left(length), container.get()); }),
        expected)
        << "cut at " << length;
  }
}

// The label becomes the test name; error is the whole expected message, wraps included.
struct BrokenCase {
  const char* label;
  QByteArray stream;
  QString error;
};

// The defaults build a TRefItem named like the worked example's first record, so errors raised
// inside it are wrapped with Book_ID1_1.
QByteArray Record(const QByteArray& props, const char* cls = "TRefItem",
                  const char* name = "Book_ID1_1") {
  return Comp(cls, name, props);
}

std::vector<BrokenCase> BrokenStreams() {
  // A valid minimal set of record properties, reused by the class and duplicate-name cases so that
  // only the fault under test differs.
  const QByteArray item = Prop("Checked", Hex("08")) + Prop("ID", Int8(1));
  // Puts the properties in a single record inside a book, in a stream with no root properties.
  const auto inRecord = [](const QByteArray& props) { return Stream({}, BookOf(Record(props))); };
  const auto inTexts = [&](const QByteArray& items) {
    // Frames the given items with 0E and a closing 00 as the TextList value; collectionAsInteger
    // puts a plain integer in that place instead.
    return inRecord(Prop("TextList", Hex("0E") + items + Hex("00")));
  };
  const auto inBinaries = [&](const QByteArray& items) {
    return inRecord(Prop("BinaryList", Hex("0E") + items + Hex("00")));
  };
  // Shared by every case that breaks the record's ID property.
  const QString recordValue = Wrap("Book_ID1_1", "ID", kInvalidValue);
  // BOOK_ID1_1 differs from Book_ID1_1 only in letter case yet counts as a duplicate, and
  // lowercase ondestroy reaches the event and fails on its value rather than as an unknown
  // property, while TRUE and austand are refused, so names match without case but value
  // identifiers must match exactly; impossible lengths give the read error and wrong value types
  // give kInvalidValue.
  return {
      {"signature", QByteArray("TPF1") + Hex(kWorkedExampleHex).mid(4), kInvalidStream},
      {"resourceHeaderAsStream", Hex("FF 0A 00 54 00 30 10 00 00 00 00"), kInvalidStream},
      {"unregisteredClass", Stream({}, BookOf(Record(item, "TGrpItem"))),
       U("クラス TGrpItem が見つかりません")},
      {"unknownClass", Stream({}, Comp("TNoSuchThing", "X")),
       U("クラス TNoSuchThing が見つかりません")},
      {"invalidName", Stream({}, Comp("TBook", "Book-ID1")),
       U("コンポーネント名に ''Book-ID1'' は使えません")},
      {"nameStartsWithDigit", Stream({}, Comp("TBook", "1Book")),
       U("コンポーネント名に ''1Book'' は使えません")},
      {"duplicateName", Stream({}, BookOf(Record(item) + Record(item, "TRefItem", "BOOK_ID1_1"))),
       U("コンポーネント名 BOOK_ID1_1 はすでに使われています")},
      {"negativeCounter", Stream({}, Comp("TBook", "Book_ID1", Prop("PublishedID", Int8(-1)))),
       Wrap("Book_ID1", "PublishedID", U("範囲チェックエラー"))},
      {"counterAsText", Stream({}, Comp("TBook", "Book_ID1", Prop("PublishedID", Str("1")))),
       Wrap("Book_ID1", "PublishedID", kInvalidValue)},
      {"counterAbove32Bits",
       Stream({},
              Comp("TBook", "Book_ID1", Prop("PublishedID", Hex("13 00 00 00 00 01 00 00 00")))),
       Wrap("Book_ID1", "PublishedID", U("範囲チェックエラー"))},
      {"idAsText", inRecord(Prop("ID", Str("1"))), recordValue},
      {"idAs64Bit", inRecord(Prop("ID", Hex("13 01 00 00 00 00 00 00 00"))), recordValue},
      {"idUnknownTag", inRecord(Prop("ID", Hex("16 00"))), recordValue},
      {"booleanAsInteger", inRecord(Prop("Selected", Int8(1))),
       Wrap("Book_ID1_1", "Selected", kInvalidValue)},
      {"booleanUnknownIdent", inRecord(Prop("Selected", Hex("07 05") + "Maybe")),
       Wrap("Book_ID1_1", "Selected", kInvalidValue)},
      {"booleanInOtherCase", inRecord(Prop("Selected", Hex("07") + SS("TRUE"))),
       Wrap("Book_ID1_1", "Selected", kInvalidValue)},
      {"enumerationInOtherCase",
       Stream({}, Comp("TListStyle", "Style", Prop("AuthorStyle", Hex("07") + SS("austand")))),
       Wrap("Style", "AuthorStyle", kInvalidValue)},
      {"textAsInteger", inRecord(Prop("Caption", Int8(5))),
       Wrap("Book_ID1_1", "Caption", kInvalidValue)},
      {"impossibleTextLength", inRecord(Prop("Caption", Hex("0C FF FF FF FF 41"))),
       Wrap("Book_ID1_1", "Caption", kReadError)},
      {"impossibleWideLength", inRecord(Prop("Caption", Hex("12 00 00 00 80 41 00"))),
       Wrap("Book_ID1_1", "Caption", kReadError)},
      {"unknownProperty", inRecord(Prop("Colour", Int8(1))),
       Wrap("Book_ID1_1", "Colour", U("プロパティ Colour が存在しません"))},
      {"unknownPathHead", inRecord(Prop("Colour.Red", Int8(1))),
       Wrap("Book_ID1_1", "Colour.Red", U("プロパティ Colour.Red が存在しません"))},
      {"pathThroughInteger", inRecord(Prop("ID.Low", Int8(1))),
       Wrap("Book_ID1_1", "ID.Low", U("プロパティのパスが無効です"))},
      {"readOnlyProperty", Stream({}, Comp("TBook", "Book_ID1", Prop("Items", Hex("0D")))),
       Wrap("Book_ID1", "Items", U("プロパティは書き込み禁止です"))},
      {"readOnlyGroupRoot", Stream({}, Comp("TBook", "Book_ID1", Prop("GrpItems", Hex("0D")))),
       Wrap("Book_ID1", "GrpItems", U("プロパティは書き込み禁止です"))},
      {"collectionAsInteger", inRecord(Prop("TextList", Int8(0))),
       Wrap("Book_ID1_1", "TextList", kInvalidValue)},
      {"collectionItemWithoutList", inTexts(Hex("02 05 06 00")),
       Wrap("Book_ID1_1", "TextList", kInvalidValue)},
      {"linesNotAList", inTexts(Hex("01") + Prop("Strings.Strings", Str("A")) + Hex("00")),
       Wrap("Book_ID1_1", "TextList", Wrap("TTextList", "Strings.Strings", kInvalidValue))},
      {"lineAsInteger",
       inTexts(Hex("01") + Prop("Strings.Strings", Hex("01") + Int8(3) + Hex("00")) + Hex("00")),
       Wrap("Book_ID1_1", "TextList", Wrap("TTextList", "Strings.Strings", kInvalidValue))},
      {"unknownItemProperty", inTexts(Hex("01") + Prop("Lines", Int8(3)) + Hex("00")),
       Wrap("Book_ID1_1", "TextList",
            Wrap("TTextList", "Lines", U("プロパティ Lines が存在しません")))},
      {"binaryAsText", inBinaries(Hex("01") + Prop("Binary", Str("AB")) + Hex("00")),
       Wrap("Book_ID1_1", "BinaryList", Wrap("TBinaryList", "Binary", kInvalidValue))},
      {"impossibleBinaryLength",
       inBinaries(Hex("01") + Prop("Binary", Hex("0A FF FF FF 7F 00 00")) + Hex("00")),
       Wrap("Book_ID1_1", "BinaryList", Wrap("TBinaryList", "Binary", kReadError))},
      {"inheritedNotFound", Stream({}, Hex("F1") + Comp("TBook", "Ghost")),
       U("継承元の 'Ghost' が見つかりません")},
      {"childPositionNotInteger", Stream({}, Hex("F2 06 01 30") + Comp("TBook", "B")),
       kInvalidValue},
      {"rootPropertyOfABook", Stream(Prop("PublishedID", Int8(1)), {}),
       Wrap("_1", "PublishedID", U("プロパティ PublishedID が存在しません"))},
      {"containerCreateHandler", Stream(Prop("OnCreate", Hex("07") + SS("DataModuleCreate")), {}),
       Wrap("_1", "OnCreate", kInvalidValue)},
      {"containerDestroyHandler", Stream(Prop("ondestroy", Hex("07") + SS("Done")), {}),
       Wrap("_1", "ondestroy", kInvalidValue)},
      {"containerEventAsText", Stream(Prop("OnCreate", Str("x")), {}),
       Wrap("_1", "OnCreate", kInvalidValue)},
      {"unknownClassInsideCutStream",
       Stream({}, Comp("TGrpItem", "G", Prop("IDs", Str("x")))).chopped(4), kReadError},
  };
}

// Inherits BrokenInput for the class registration and adds the case parameter.
class BrokenStream : public BrokenInput, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenStream, EndsInItsError) {
  auto container = NewContainer();
  EXPECT_EQ(ErrorOf([&] { persistence::ReadComponentStream(GetParam().stream, container.get()); }),
            GetParam().error);
  EXPECT_FALSE(container->IsLoading());
}

// gtest requires test names to be unique identifiers, so every label must be one.
INSTANTIATE_TEST_SUITE_P(Table, BrokenStream, ::testing::ValuesIn(BrokenStreams()),
                         [](const auto& info) { return std::string(info.param.label); });

// The container has no event handlers: events that name none are taken.
TEST_F(BrokenInput, ContainerEventsWithoutAHandlerAreTaken) {
  auto container = NewContainer();
  // These calls are made outside ErrorOf, so any error fails the test; the 0D value accepted here
  // for both events is the same one readOnlyProperty sends to Items.
  persistence::ReadComponentStream(
      Stream(Prop("OnCreate", Hex("0D")) + Prop("OnDestroy", Hex("0D")), BookOf({})),
      container.get());
  // The book follows the root properties, so finding it shows both event values were consumed.
  EXPECT_NE(container->FindComponent(QStringLiteral("Book_ID1")), nullptr);
}

TEST_F(BrokenInput, DuplicateKeepsTheFirstRecord) {
  const QByteArray item = Prop("ID", Int8(1));
  auto container = NewContainer();
  // The second record differs only in letter case; its error is discarded because only the state
  // left behind is checked.
  persistence_test::ErrorOf([&] {
    persistence::ReadComponentStream(
        Stream({}, BookOf(Record(item) + Record(item, "TRefItem", "book_id1_1"))), container.get());
  });
  auto* book = dynamic_cast<records::TBook*>(container->FindComponent(QStringLiteral("Book_ID1")));
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->Items()->Count(), 1);
  EXPECT_EQ(book->Items()->Items(0)->Name(), QStringLiteral("Book_ID1_1"));
  // Two components, the book and the first record, so the refused duplicate is not left in the
  // container.
  EXPECT_EQ(container->ComponentCount(), 2);
}

TEST_F(BrokenInput, NestingBeyondTheLimit) {
  const auto nested = [](int depth) {
    QByteArray inner;
    // Each step wraps the previous bytes as the child of a new unnamed TKSNode, so depth equals
    // the number of nodes.
    for (int i = 0; i < depth; ++i) inner = Comp("TKSNode", "", {}, inner);
    return Stream({}, inner);
  };
  const auto readFresh = [](const QByteArray& stream) {
    auto container = NewContainer();
    return ErrorOf([&] { persistence::ReadComponentStream(stream, container.get()); });
  };
  EXPECT_EQ(readFresh(nested(persistence::kMaxNestingDepth)), QString());
  // One level past the limit is refused with the bare invalid-stream error, wrapped by no
  // component.
  EXPECT_EQ(readFresh(nested(persistence::kMaxNestingDepth + 1)), kInvalidStream);
  // Values nested in skipped lists count as well.
  QByteArray lists(persistence::kMaxNestingDepth + 1, '\x01');
  // kMaxNestingDepth + 1 opening bytes and as many closing zeros, as the value of a property the
  // root lacks; the depth is reported, wrapped by the property, rather than the unknown name.
  lists += QByteArray(persistence::kMaxNestingDepth + 1, '\x00');
  EXPECT_EQ(readFresh(Stream(Prop("Nothing", lists), {})), Wrap("_1", "Nothing", kInvalidStream));
}

struct ResourceCase {
  const char* label;
  QByteArray bytes;
  QString error;  // empty: reads the worked example
};

// Builds a 32-byte leading entry, then a header whose type and name fields are passed whole, then
// the worked example.
QByteArray LongForm(const QByteArray& type, const QByteArray& name) {
  QByteArray entry = Hex("00 00 00 00 20 00 00 00 FF FF 00 00 FF FF 00 00") + QByteArray(16, '\0');
  QByteArray header = Hex("09 01 00 00");
  // The header size counts the name field (with its terminator) and 28 more bytes.
  const quint32 size = static_cast<quint32>(name.size() + 28);
  // For the four-byte name 54 00 00 00 the size is 4 + 28 = 32, exactly the header built here:
  // data size, header size, type and name at four bytes each, plus 16 trailing bytes.
  header += QByteArray(reinterpret_cast<const char*>(&size), 4);
  header += type + name + Hex("00 00 00 00 00 00 09 04 00 00 00 00 00 00 00 00");
  return entry + header + Hex(kWorkedExampleHex);
}

// A short header whose name is size bytes long, then the worked example.
QByteArray NamedShortForm(int size) {
  // The name cases use this with 252 and 255 bytes, which read, and 256, which is refused.
  return Hex("FF 0A 00") + QByteArray(size, 'A') + Hex("00 30 10 09 01 00 00") +
         Hex(kWorkedExampleHex);
}

std::vector<ResourceCase> ResourceCases() {
  const QByteArray stream = Hex(kWorkedExampleHex);
  // shortHead stops before the data size so each case can choose it; the usual 09 01 00 00 gives
  // 265, the stream's length, which puts the stream's end at byte 21 + 265 = 286.
  const QByteArray shortHead = Hex("FF 0A 00 54 44 41 54 41 4D 4F 44 55 4C 45 00 30 10");
  // threeZerosAfterTheStream declares 268 = 265 + 3 and reads, fourZerosAfterTheStream declares
  // 269 and is refused from byte 287, and dataSizeBeyondTheStream declares 273, hence 21 + 273 =
  // 294; the long form's zeros start at byte 32 + 32 + 265 + 1 = 330.
  return {
      {"typeOnly", Hex("FF 0A 00"), kReadError},
      {"headerWithoutStream", shortHead + Hex("09 01 00 00"), kReadError},
      {"headerThenTP", shortHead + Hex("09 01 00 00") + "TP", kReadError},
      {"nameCutByTheEnd", Hex("FF 0A 00 54 44 41"), kReadError},
      {"name252Bytes", NamedShortForm(252), {}},
      {"name255Bytes", NamedShortForm(255), {}},
      {"name256Bytes", NamedShortForm(256), kInvalidStream},
      {"empty", QByteArray(), kInvalidStream},
      {"oneByte", Hex("FF"), kInvalidStream},
      {"twoBytes", Hex("FF 0A"), kInvalidStream},
      {"bareStream", stream, kInvalidStream},
      {"typeNotRcData", Hex("FF 0B 00 41 00 30 10 09 01 00 00") + stream, kInvalidStream},
      {"nameWithoutEnd", Hex("FF 0A 00") + QByteArray(300, 'A'), kInvalidStream},
      {"dataSizeZero", shortHead + Hex("00 00 00 00") + stream, {}},
      {"dataSizeTooLarge", shortHead + Hex("FF FF FF 7F") + stream, {}},
      {"otherName", Hex("FF 0A 00 54 46 4F 52 4D 31 00 30 10 09 01 00 00") + stream, {}},
      {"trailingBytes", shortHead + Hex("09 01 00 00") + stream + "garbage", {}},
      {"longForm", LongForm(Hex("FF FF 0A 00"), Hex("54 00 46 00 00 00")), {}},
      {"longFormNameByNumber", LongForm(Hex("FF FF 0A 00"), Hex("FF FF 07 00")), {}},
      {"longFormOtherType", LongForm(Hex("FF FF 0B 00"), Hex("54 00 00 00")), kInvalidStream},
      {"longFormHeaderBeyondFile", LongForm(Hex("FF FF 0A 00"), Hex("54 00 00 00")).left(44),
       kReadError},
      // Zeros after the stream: up to three align the data, more are a cut file.
      {"threeZerosAfterTheStream",
       shortHead + Hex("0C 01 00 00") + stream + QByteArray(3, '\0'),
       {}},
      {"fourZerosAfterTheStream", shortHead + Hex("0D 01 00 00") + stream + QByteArray(4, '\0'),
       U("データが途中で切れています（287 バイト目から後ろの 4 バイトが 0 で埋まっています）")},
      {"zerosAfterTheStreamWithoutASize",
       shortHead + Hex("00 00 00 00") + stream + QByteArray(9, '\0'),
       U("データが途中で切れています（287 バイト目から後ろの 9 バイトが 0 で埋まっています）")},
      {"dataSizeBeyondTheStream", shortHead + Hex("11 01 00 00") + stream + "garbage!",
       U("データが途中で切れています（記録は 286 バイト目で終わっていますが、データは 294 "
         "バイト目まであるはずです）")},
      {"longFormZerosAfterTheStream",
       LongForm(Hex("FF FF 0A 00"), Hex("54 00 00 00")) + QByteArray(64, '\0'),
       U("データが途中で切れています（330 バイト目から後ろの 64 バイトが 0 で埋まっています）")},
  };
}

class ResourceHeader : public BrokenInput, public ::testing::WithParamInterface<ResourceCase> {};

TEST_P(ResourceHeader, ReadsOrFails) {
  auto container = NewContainer();
  EXPECT_EQ(ErrorOf([&] { persistence::ResourceToComponent(GetParam().bytes, container.get()); }),
            GetParam().error);
  // A cut file is known only once its stream has been read: the records stay
  // in the container, which the callers destroy as after any error.
  const bool cut = GetParam().error.startsWith(kCut);
  // Records remain after success or after a cut error; every other failure leaves none.
  EXPECT_EQ(container->FindComponent(QStringLiteral("Book_ID1_1")) != nullptr,
            GetParam().error.isEmpty() || cut);
}

// A resource cut at any point and filled up with zeros to its length, as a copy
// that stopped leaves it, is refused wherever the zeros change it.
TEST_F(BrokenInput, ResourceZeroFilledFromEveryOffset) {
  // 286 bytes in all: the 21-byte header and the 265-byte stream.
  const QByteArray full = Hex("FF 0A 00 54 44 41 54 41 4D 4F 44 55 4C 45 00 30 10 09 01 00 00") +
                          Hex(kWorkedExampleHex);
  int refused = 0;
  for (int length = 0; length < full.size(); ++length) {
    const QByteArray padded = full.left(length) + QByteArray(full.size() - length, '\0');
    if (padded == full) continue;  // only end markers were cut: nothing is lost
    auto container = NewContainer();
    const QString error =
        ErrorOf([&] { persistence::ResourceToComponent(padded, container.get()); });
    EXPECT_FALSE(error.isEmpty()) << "cut at " << length;
    refused += !error.isEmpty();
  }
  // Every offset that is not skipped must already be refused; this count also guards against the
  // skip taking most of the 286 offsets.
  EXPECT_GT(refused, 250);
}

INSTANTIATE_TEST_SUITE_P(Table, ResourceHeader, ::testing::ValuesIn(ResourceCases()),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace

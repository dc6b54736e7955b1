// The general machinery on small classes of its own: object paths, references,
// floats, enumerations, flags, Loaded, letter case and the container's values.
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "records/RecordKinds.h"
#include "rtl/strings.h"
#include "stream_test_util.h"

using namespace persistence_test;

namespace {

// Records the names of widgets whose Loaded ran, in call order. It is a function-local static
// shared by every test, which is why SetUp clears it.
std::vector<QString>& LoadedLog() {
  static std::vector<QString> log;
  return log;
}

// A plain persistent with two properties, reached only as the Part of TTestWidget, so its values
// travel in the stream as Part.Size and Part.Label.
class TTestPart : public rtl::TPersistent {
  RTL_DECLARE_CLASS(TTestPart)
 public:
  qint32 Size() const { return FSize; }
  void SetSize(qint32 v) { FSize = v; }
  QString Label() const { return FLabel; }
  void SetLabel(const QString& v) { FLabel = v; }

 private:
  qint32 FSize = 0;
  QString FLabel;
};

enum class TShape { shSquare, shCircle };

class TTestWidget : public rtl::TComponent {
  RTL_DECLARE_CLASS(TTestWidget)
 public:
  using TComponent::TComponent;
  // Returns the embedded part, never null; const_cast lets the const getter hand out a pointer
  // that the reader writes through.
  TTestPart* Part() const { return const_cast<TTestPart*>(&FPart); }
  // Copies the two values instead of taking ownership; a null argument resets them to 0 and empty.
  void SetPart(TTestPart* v) {
    FPart.SetSize(v ? v->Size() : 0);
    FPart.SetLabel(v ? v->Label() : QString());
  }
  rtl::TComponent* Buddy() const { return FBuddy; }
  void SetBuddy(rtl::TComponent* v) { FBuddy = v; }
  double Ratio() const { return FRatio; }
  void SetRatio(double v) { FRatio = v; }
  TShape Shape() const { return FShape; }
  void SetShape(TShape v) { FShape = v; }
  qint32 Count() const { return FCount; }
  void SetCount(qint32 v) { FCount = v; }
  // Has a getter only and is registered without a setter, so it is never written and reading it is
  // an error.
  qint32 Fixed() const { return 5; }
  // Runs the base Loaded first, then logs the name, so the log shows the order in which the reader
  // calls Loaded.
  void Loaded() override {
    TComponent::Loaded();
    LoadedLog().push_back(Name());
  }

 private:
  TTestPart FPart;
  rtl::TComponent* FBuddy = nullptr;
  double FRatio = 0;
  TShape FShape = TShape::shSquare;
  // Matches the default given to the Count property, so 7 is left out of the stream and kept on
  // read.
  qint32 FCount = 7;
};

// Gives the name, the parent's class info, no factory (unlike the component classes below) and the
// two properties.
const rtl::ClassInfo& TTestPart::StaticClassInfo() {
  static const rtl::ClassInfo info{
      QStringLiteral("TTestPart"),
      &rtl::TPersistent::StaticClassInfo(),
      nullptr,
      {rtl::IntegerProp<TTestPart>("Size", &TTestPart::Size, &TTestPart::SetSize),
       rtl::StringProp<TTestPart>("Label", &TTestPart::Label, &TTestPart::SetLabel)}};
  return info;
}

// The writer emits properties in this order, as the expected bytes of the first test show:
// Part.Size, Part.Label, Buddy, Ratio, Shape, Count.
const rtl::ClassInfo& TTestWidget::StaticClassInfo() {
  using W = TTestWidget;
  static const rtl::ClassInfo info{
      QStringLiteral("TTestWidget"),
      &rtl::TComponent::StaticClassInfo(),
      &rtl::CreateComponent<W>,
      {rtl::ObjectProp<W, TTestPart>("Part", &W::Part, &W::SetPart),
       rtl::ComponentRefProp<W, rtl::TComponent>("Buddy", &W::Buddy, &W::SetBuddy),
       rtl::FloatProp<W>("Ratio", &W::Ratio, &W::SetRatio),
       rtl::EnumProp<W, TShape>("Shape", {QStringLiteral("shSquare"), QStringLiteral("shCircle")},
                                &W::Shape, &W::SetShape),
       rtl::IntegerProp<W>("Count", &W::Count, &W::SetCount, 7),
       rtl::IntegerProp<W>("Fixed", &W::Fixed, nullptr)}};
  return info;
}

// Lines kept in a plain list: a string list of another kind than TStringList.
class TTestPlainLines : public rtl::TStrings {
 public:
  int GetCount() const override { return static_cast<int>(FLines.size()); }
  QString Get(int index) const override { return FLines.at(index); }
  void Clear() override { FLines.clear(); }
  void Delete(int index) override { FLines.removeAt(index); }
  void Insert(int index, const QString& s) override { FLines.insert(index, s); }

 private:
  QStringList FLines;
};

class TTestLines : public rtl::TComponent {
  RTL_DECLARE_CLASS(TTestLines)
 public:
  using TComponent::TComponent;
  // Both lists are mutable so the const getters can return writable pointers, which the reader
  // fills in place through Lines.Strings and Plain.Strings.
  rtl::TStringList* Lines() const { return &FLines; }
  rtl::TStrings* Plain() const { return &FPlain; }
  // The setters copy with Assign, so the lists themselves are never replaced.
  void SetLines(rtl::TStringList* v) { FLines.Assign(v); }
  void SetPlain(rtl::TStrings* v) { FPlain.Assign(v); }

 private:
  mutable rtl::TStringList FLines;
  mutable TTestPlainLines FPlain;
};

const rtl::ClassInfo& TTestLines::StaticClassInfo() {
  using L = TTestLines;
  static const rtl::ClassInfo info{
      QStringLiteral("TTestLines"),
      &rtl::TComponent::StaticClassInfo(),
      &rtl::CreateComponent<L>,
      {rtl::ObjectProp<L, rtl::TStringList>("Lines", &L::Lines, &L::SetLines),
       rtl::ObjectProp<L, rtl::TStrings>("Plain", &L::Plain, &L::SetPlain)}};
  return info;
}

class Generic : public ::testing::Test {
 protected:
  // Registers the classes before every test so class names in streams resolve, and empties
  // LoadedLog so each test starts clean.
  void SetUp() override {
    RegisterProgramClasses();
    rtl::RegisterClass(TTestWidget::StaticClassInfo());
    rtl::RegisterClass(TTestLines::StaticClassInfo());
    LoadedLog().clear();
  }

  // Returns null when no component has that name or the one found is not a TTestWidget.
  static TTestWidget* Widget(rtl::TComponent& container, const char* name) {
    return dynamic_cast<TTestWidget*>(container.FindComponent(QString::fromUtf8(name)));
  }
};

TEST_F(Generic, ObjectPathsReferencesFloatsAndEnumerations) {
  auto source = NewContainer();
  auto* a = new TTestWidget(source.get());
  a->SetName(QStringLiteral("A"));
  auto* b = new TTestWidget(source.get());
  b->SetName(QStringLiteral("B"));
  a->Part()->SetSize(3);
  a->Part()->SetLabel(QStringLiteral("x"));
  a->SetBuddy(b);
  a->SetRatio(0.25);
  a->SetShape(TShape::shCircle);
  a->SetCount(8);
  b->SetBuddy(source.get());  // the root: written as "Owner" once it has a name
  source->SetName(QStringLiteral("Src"));
  const QByteArray stream = persistence::WriteComponentStream(source.get());

  // Per these bytes, A has Part.Label, Ratio and Count while B has none of them, since B holds an
  // empty label, 0 and the default 7. Shape is written even at shSquare because it has no default.
  // 0.25 in extended form is mantissa 8000… with exponent 3FFD.
  const QByteArray widgetA =
      Comp("TTestWidget", "A",
           Prop("Part.Size", Int8(3)) + Prop("Part.Label", Str("x")) +
               Prop("Buddy", Hex("07") + SS("B")) +
               Prop("Ratio", Hex("05 00 00 00 00 00 00 00 80 FD 3F")) +
               Prop("Shape", Hex("07") + SS("shCircle")) + Prop("Count", Int8(8)));
  const QByteArray widgetB =
      Comp("TTestWidget", "B",
           Prop("Part.Size", Int8(0)) + Prop("Buddy", Hex("07") + SS("Owner")) +
               Prop("Shape", Hex("07") + SS("shSquare")));
  // The container's own Height, Width and PixelsPerInch are written even at 0.
  const QByteArray root =
      Prop("Height", Int8(0)) + Prop("Width", Int8(0)) + Prop("PixelsPerInch", Int8(0));
  EXPECT_EQ(stream, QByteArray("TPF0") + Comp("TDataModule", "Src", root, widgetA + widgetB));

  auto target = NewContainer();
  persistence::ReadComponentStream(stream, target.get());
  TTestWidget* ra = Widget(*target, "A");
  TTestWidget* rb = Widget(*target, "B");
  ASSERT_TRUE(ra && rb);
  // References come back as the newly read components, and Owner resolves to the container read
  // into.
  EXPECT_EQ(ra->Buddy(), rb);
  EXPECT_EQ(rb->Buddy(), target.get());
  EXPECT_EQ(ra->Part()->Size(), 3);
  EXPECT_EQ(ra->Part()->Label(), QStringLiteral("x"));
  EXPECT_EQ(ra->Ratio(), 0.25);
  EXPECT_EQ(ra->Shape(), TShape::shCircle);
  EXPECT_EQ(ra->Count(), 8);
  // B's Count was never written, so it keeps the default 7.
  EXPECT_EQ(rb->Count(), 7);
}

TEST_F(Generic, ReferencesResolveAfterTheWholeTree) {
  // A refers to Later, which comes after it in the stream; Nobody names no component; 0D is nil.
  const QByteArray stream =
      Stream({}, Comp("TTestWidget", "A", Prop("Buddy", Hex("07") + SS("Later"))) +
                     Comp("TTestWidget", "B", Prop("Buddy", Hex("07") + SS("Nobody"))) +
                     Comp("TTestWidget", "Later", Prop("Buddy", Hex("0D"))));
  auto target = NewContainer();
  persistence::ReadComponentStream(stream, target.get());
  EXPECT_EQ(Widget(*target, "A")->Buddy(), Widget(*target, "Later"));
  EXPECT_EQ(Widget(*target, "B")->Buddy(), nullptr);  // finds nothing: stays unset
  EXPECT_EQ(Widget(*target, "Later")->Buddy(), nullptr);
}

TEST_F(Generic, LoadedReachesTheContainerAndEveryComponentInReadOrder) {
  const QByteArray stream =
      Stream({}, Comp("TTestWidget", "First") + Comp("TTestWidget", "Second"));
  auto target = NewContainer();
  target->SetName(QStringLiteral("Box"));
  persistence::ReadComponentStream(stream, target.get());
  // Only the two widgets log, in the order they appear in the stream.
  EXPECT_EQ(LoadedLog(), (std::vector<QString>{"First", "Second"}));
  // Once reading ends, the loading state is cleared on the container and on its children.
  EXPECT_FALSE(target->IsLoading());
  EXPECT_FALSE(Widget(*target, "First")->IsLoading());
}

TEST_F(Generic, ValuesThatNoPropertyTakes) {
  // Each call reads into a new container so that a widget left half-read by one case cannot clash
  // with the next. The result is the error message, empty when the read succeeds.
  const auto readFresh = [](const QByteArray& props) {
    auto target = NewContainer();
    return ErrorOf([&] {
      persistence::ReadComponentStream(Stream({}, Comp("TTestWidget", "W", props)), target.get());
    });
  };
  // Builds the message the reader reports: component name, property path, then the inner message.
  const auto wrap = [](const char* path, const char* inner) {
    return U("W.") + U(path) + U(" の読み取り中のエラー : ") + U(inner);
  };
  // Fixed has no setter.
  EXPECT_EQ(readFresh(Prop("Fixed", Int8(1))), wrap("Fixed", "プロパティは書き込み禁止です"));
  // shTriangle is not among the names listed for Shape.
  EXPECT_EQ(readFresh(Prop("Shape", Hex("07") + SS("shTriangle"))),
            wrap("Shape", "プロパティ値が無効です"));
  // Part is an object property, and an identifier is not a value it takes.
  EXPECT_EQ(readFresh(Prop("Part", Hex("07") + SS("W"))), wrap("Part", "プロパティ値が無効です"));
  // A string where Size takes an integer.
  EXPECT_EQ(readFresh(Prop("Part.Size", Str("3"))), wrap("Part.Size", "プロパティ値が無効です"));
  // Part has no Colour, so the path fails at its last step.
  EXPECT_EQ(readFresh(Prop("Part.Colour", Int8(1))),
            wrap("Part.Colour", "プロパティ Colour が存在しません"));
  // A set is skipped up to its empty name before the error; cut inside, the data ends.
  EXPECT_EQ(readFresh(Prop("Style", Hex("0B") + SS("fsBold") + SS("fsItalic") + Hex("00"))),
            wrap("Style", "プロパティ Style が存在しません"));
  EXPECT_EQ(readFresh(Prop("Style", Hex("0B") + SS("fsBold") + Hex("09"))),
            wrap("Style", "ストリームからの読み取りエラー"));
  // Floats take doubles and integers as well.
  EXPECT_EQ(readFresh(Prop("Ratio", Hex("15 00 00 00 00 00 00 F8 3F")) + Prop("Ratio", Int8(2))),
            QString());
}

TEST_F(Generic, ClassThatIsNoComponentIsNotFound) {
  // TStringList is registered by name, yet because it is not a component the reader reports the
  // class as not found.
  rtl::RegisterClass(rtl::TStringList::StaticClassInfo());
  auto target = NewContainer();
  EXPECT_EQ(ErrorOf([&] {
              persistence::ReadComponentStream(Stream({}, Comp("TStringList", "")), target.get());
            }),
            U("クラス TStringList が見つかりません"));
}

TEST_F(Generic, LetterCaseOfPropertyAndClassNames) {
  // The class names tbook and TREFITEM and the property names publishedid, id and SELECTED differ
  // from the registered spellings only in letter case.
  const QByteArray stream = Stream(
      {}, Comp("tbook", "Book_ID1", Prop("publishedid", Int8(4)),
               Comp("TREFITEM", "Book_ID1_4", Prop("id", Int8(4)) + Prop("SELECTED", Hex("09")))));
  auto target = NewContainer();
  persistence::ReadComponentStream(stream, target.get());
  auto* book = dynamic_cast<records::TBook*>(target->FindComponent(QStringLiteral("Book_ID1")));
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->PublishedID(), 4u);
  auto* item = dynamic_cast<records::TRefItem*>(book->Items()->Items(0));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->ID(), 4u);
  EXPECT_TRUE(item->Selected());
}

// Each record's properties in another order, repeated or in other letter case;
// the records follow one another in one stream, with named texts between.
TEST_F(Generic, PropertiesInAnyOrderRepeatedOrInOtherLetterCase) {
  // The values a record must hold after reading; any field its props leave out keeps its default
  // (false or 0).
  struct Case {
    QByteArray props;
    quint32 id;
    bool checked, selected;
    qint32 number, image;
  };
  // Builds a TextList collection with one text named T holding the line x. 0E opens the collection
  // and 01 the item, the Strings list is bracketed by 01 and 00, and the final 00 00 closes the
  // item and then the collection.
  const QByteArray text = Prop(
      "TextList", Hex("0E 01") + Prop("Name", Str("T")) +
                      Prop("Strings.Strings", Hex("01") + Str("x") + Hex("00")) + Hex("00 00"));
  // When a property repeats, the last value wins: ID 7 then id 8 gives 8, and ImageNumber 1 then
  // imagenumber 2 gives 2.
  const Case cases[] = {
      {Prop("ImageNumber", Int8(3)) + Prop("Number", Int8(2)) + Prop("Selected", Hex("09")) +
           Prop("ID", Int8(5)) + Prop("Checked", Hex("09")),
       5, true, true, 2, 3},
      {Prop("ID", Int8(7)) + Prop("id", Int8(8)) + Prop("NUMBER", Int8(4)), 8, false, false, 4, 0},
      {Prop("Checked", Hex("09")) + Prop("ID", Int8(9)) + text + Prop("BinaryList", Hex("0E 00")) +
           Prop("Selected", Hex("09")) + Prop("Number", Int8(1)) + Prop("ImageNumber", Int8(6)),
       9, true, true, 1, 6},
      {Prop("ImageNumber", Int8(1)) + text + Prop("Number", Int8(1)) +
           Prop("imagenumber", Int8(2)) + Prop("ID", Int8(10)),
       10, false, false, 1, 2},
  };
  QByteArray records;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Names the records Book_ID1_1 to Book_ID1_4.
    const QByteArray name = "Book_ID1_" + QByteArray::number(static_cast<int>(i + 1));
    records += Comp("TRefItem", name.constData(), cases[i].props);
  }
  auto target = NewContainer();
  persistence::ReadComponentStream(Stream({}, BookOf(records)), target.get());
  auto* book = dynamic_cast<records::TBook*>(target->FindComponent(QStringLiteral("Book_ID1")));
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->Items()->GetCount(), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto* item = dynamic_cast<records::TRefItem*>(book->Items()->Items(static_cast<int>(i)));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ID(), cases[i].id) << i;
    EXPECT_EQ(item->Checked(), cases[i].checked) << i;
    EXPECT_EQ(item->Selected(), cases[i].selected) << i;
    EXPECT_EQ(item->Number(), cases[i].number) << i;
    EXPECT_EQ(item->ImageNumber(), cases[i].image) << i;
  }
  // The fourth record, whose TextList came between other properties, still holds the text T.
  EXPECT_EQ(
      LinesOf(*dynamic_cast<records::TDataItem*>(book->Items()->Items(3)), QStringLiteral("T")),
      QStringList{QStringLiteral("x")});
}

// A string list's lines read from a stream replace the lines it held and
// their objects, whatever kind of string list it is.
TEST_F(Generic, StringListsReadReplaceTheirLines) {
  auto target = NewContainer();
  auto* held = new TTestLines(target.get());
  held->SetName(QStringLiteral("L"));
  rtl::TStringList* lines = held->Lines();
  // The first line carries an object, which the read must drop along with the old lines.
  lines->AddObject(QStringLiteral("old 1"), held);
  lines->Add(QStringLiteral("old 2"));
  lines->Add(QStringLiteral("old 3"));
  held->Plain()->Add(QStringLiteral("old"));
  // Kept to check that the read changes the stamp.
  const quint64 before = lines->Stamp();
  // 01 opens the list. The lines are a, a wide one-unit text (12, count 1, code unit 672A) and an
  // empty text, and 00 closes the list.
  const QByteArray list = Hex("01") + Str("a") + Hex("12 01 00 00 00 2A 67") + Str("") + Hex("00");
  const QByteArray stream = Stream(
      {}, Comp("TTestLines", "L", Prop("Lines.Strings", list) + Prop("Plain.Strings", list), {}));
  // The stream's record is made anew: read it into the existing one.
  QByteArray inherited = stream;
  // F1 goes just before the class name's length byte, hence the -1.
  inherited.insert(inherited.indexOf("TTestLines") - 1, '\xF1');
  persistence::ReadComponentStream(inherited, target.get());
  const QStringList expected{QStringLiteral("a"), U("未"), QString()};
  QStringList read;
  for (int i = 0; i < lines->Count(); ++i) read << lines->Get(i);
  EXPECT_EQ(read, expected);
  EXPECT_EQ(lines->GetObject(0), nullptr);
  EXPECT_NE(lines->Stamp(), before);
  QStringList plain;
  for (int i = 0; i < held->Plain()->Count(); ++i) plain << held->Plain()->Get(i);
  EXPECT_EQ(plain, expected);
  // A list cut short ends in the read error, the lines read so far kept.
  const QByteArray cut = inherited.left(inherited.indexOf(Hex("12 01 00 00 00")) + 3);
  EXPECT_EQ(ErrorOf([&] { persistence::ReadComponentStream(cut, target.get()); }),
            U("L.Lines.Strings の読み取り中のエラー : ストリームからの読み取りエラー"));
  // The failed read still replaced the old lines, keeping the one line read before the cut.
  ASSERT_EQ(lines->Count(), 1);
  EXPECT_EQ(lines->Get(0), QStringLiteral("a"));
}

// Names read share memory with other short texts of the read; each must still
// be a name of its own. Names beyond ASCII and the longest names as well.
TEST_F(Generic, ComponentNamesReadStayTheirOwn) {
  const QByteArray longName(255, 'n');  // the longest a name can be
  // Plain ASCII, a six-byte UTF-8 name, an underscore and the 255-byte name.
  const char* const names[] = {"A1", "Second", "\xE5\x90\x8D\xE5\x89\x8D", "B_2",
                               longName.constData()};
  QByteArray children;
  for (const char* name : names) children += Comp("TTestWidget", name);
  auto target = NewContainer();
  persistence::ReadComponentStream(Stream({}, children), target.get());
  ASSERT_EQ(target->ComponentCount(), static_cast<int>(std::size(names)));
  // Renaming A1 and deleting B_2 must change only those two. Lookups ignore letter case, so a1
  // must miss and renamed must hit.
  Widget(*target, "A1")->SetName(QStringLiteral("Renamed"));
  delete Widget(*target, "B_2");
  EXPECT_EQ(Widget(*target, "a1"), nullptr);
  ASSERT_NE(Widget(*target, "renamed"), nullptr);
  EXPECT_EQ(Widget(*target, "renamed")->Name(), QStringLiteral("Renamed"));
  // The remaining names keep the spelling they were read with.
  EXPECT_EQ(Widget(*target, "SECOND")->Name(), QStringLiteral("Second"));
  EXPECT_EQ(Widget(*target, "\xE5\x90\x8D\xE5\x89\x8D")->Name(), U("名前"));
  EXPECT_EQ(Widget(*target, longName.constData())->Name(), QString::fromLatin1(longName));
  EXPECT_EQ(Widget(*target, "B_2"), nullptr);
}

TEST_F(Generic, PathThroughTheGroupRootSetsItsTag) {
  // grpitems reaches the book's group root despite its letter case; the Tag set there and the
  // book's own Tag are separate values.
  const QByteArray stream =
      Stream({}, Comp("TBook", "Book_ID1", Prop("grpitems.Tag", Int8(7)) + Prop("Tag", Int8(2))));
  auto target = NewContainer();
  persistence::ReadComponentStream(stream, target.get());
  auto* book = dynamic_cast<records::TBook*>(target->FindComponent(QStringLiteral("Book_ID1")));
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->GrpItems()->Tag(), 7);
  EXPECT_EQ(book->Tag(), 2);
  // The group root is never written.
  EXPECT_EQ(persistence::WriteComponentStream(target.get()),
            QByteArray("TPF0") +
                Comp("TDataModule", "_1",
                     Prop("Height", Int8(0)) + Prop("Width", Int8(0)) +
                         Prop("PixelsPerInch", Int8(0)),
                     Comp("TBook", "Book_ID1", Prop("Tag", Int8(2)) + Prop("PublishedID", Int8(0)))));
}

TEST_F(Generic, ChildPositionMovesTheRecord) {
  const QByteArray item = Prop("ID", Int8(1));
  // F2 gives R3 a position, here 02 00, the one-byte integer 0, so R3 moves to the front once
  // read.
  const QByteArray stream =
      Stream({}, BookOf(Comp("TRefItem", "R1", item) + Comp("TRefItem", "R2", item) +
                        Hex("F2 02 00") + Comp("TRefItem", "R3", item)));
  auto target = NewContainer();
  persistence::ReadComponentStream(stream, target.get());
  auto* book = dynamic_cast<records::TBook*>(target->FindComponent(QStringLiteral("Book_ID1")));
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->Items()->Count(), 3);
  EXPECT_EQ(book->Items()->Items(0)->Name(), QStringLiteral("R3"));
  EXPECT_EQ(book->Items()->Items(1)->Name(), QStringLiteral("R1"));
  EXPECT_EQ(book->Items()->Items(2)->Name(), QStringLiteral("R2"));
}

TEST_F(Generic, ChildPositionsApplyOneAfterAnother) {
  const QByteArray item = Prop("ID", Int8(1));
  // F2, then the position as an integer, then the record.
  const auto moved = [&](int position, const char* name) {
    return Hex("F2") + Int8(position) + Comp("TRefItem", name, item);
  };
  // R2 to the front, R3 beyond the end (stays last), R4 to 1, R5 below 0 (to the front).
  const QByteArray stream =
      Stream({}, BookOf(Comp("TRefItem", "R1", item) + moved(0, "R2") + moved(7, "R3") +
                        moved(1, "R4") + moved(-3, "R5")));
  // The moves apply in order. R2 at 0 gives R2 R1, and R3 at 7 gives R2 R1 R3. R4 at 1 gives R2 R4
  // R1 R3, and R5 at -3 gives R5 R2 R4 R1 R3.
  auto target = NewContainer();
  persistence::ReadComponentStream(stream, target.get());
  auto* book = dynamic_cast<records::TBook*>(target->FindComponent(QStringLiteral("Book_ID1")));
  ASSERT_NE(book, nullptr);
  QStringList order;
  // GetChildren lists the records in their stored order.
  book->GetChildren([&](rtl::TComponent* c) { order << c->Name(); }, target.get());
  EXPECT_EQ(order, QStringList({"R5", "R2", "R4", "R1", "R3"}));
  // The record's own index follows the moves: R4 sits at 2.
  EXPECT_EQ(book->Items()->Items(2)->GetItemIndex(), 2);
}

TEST_F(Generic, InheritedComponentIsReadIntoTheExistingOne) {
  auto target = NewContainer();
  // The record Book_ID1_1 already exists with two named texts, as the count checked after the
  // first read shows.
  records::TRefItem* item = BuildWorkedExample(*target);
  const int before = target->ComponentCount();
  const QByteArray texts =
      Prop("Name", Str("New")) + Prop("Strings.Strings", Hex("01") + Str("n") + Hex("00"));
  // An empty collection leaves the existing named texts; one with items replaces them.
  persistence::ReadComponentStream(
      Stream({}, Hex("F1") + Comp("TRefItem", "Book_ID1_1",
                                  Prop("TextList", Hex("0E 00")) + Prop("Number", Int8(9)))),
      target.get());
  // No component was added: F1 made the reader find Book_ID1_1 and read into it.
  EXPECT_EQ(target->ComponentCount(), before);
  EXPECT_EQ(item->Number(), 9);
  EXPECT_EQ(item->TextList()->Count(), 2);
  // This collection has an item, so the two old texts give way to the single text New.
  persistence::ReadComponentStream(
      Stream({}, Hex("F1") + Comp("TRefItem", "Book_ID1_1",
                                  Prop("TextList", Hex("0E 02 07 01") + texts + Hex("00 00")))),
      target.get());
  ASSERT_EQ(item->TextList()->Count(), 1);
  EXPECT_EQ(LinesOf(*item, QStringLiteral("New")), QStringList{QStringLiteral("n")});
}

TEST_F(Generic, InlineFlagMarksTheComponent) {
  auto target = NewContainer();
  // F4 is the inline flag placed in front of the component.
  persistence::ReadComponentStream(Stream({}, Hex("F4") + Comp("TTestWidget", "W")), target.get());
  ASSERT_NE(Widget(*target, "W"), nullptr);
  EXPECT_TRUE(Widget(*target, "W")->IsInline());
}

TEST_F(Generic, RootOfAnotherClassReadsIntoTheContainer) {
  auto target = NewContainer();
  // The root carries the flags F2 with a position (02 05) and a class, TKSRoot, other than the
  // container's, and it has one child.
  const QByteArray stream =
      QByteArray("TPF0") + Hex("F2 02 05") + Comp("TKSRoot", "Tree", {}, Comp("TKSNode", "Leaf"));
  persistence::ReadComponentStream(stream, target.get());
  // The container takes the root's name, and the child is owned by the container.
  EXPECT_EQ(target->Name(), QStringLiteral("Tree"));
  ASSERT_NE(target->FindComponent(QStringLiteral("Leaf")), nullptr);
  EXPECT_EQ(target->FindComponent(QStringLiteral("Leaf"))->Owner(), target.get());
}

TEST_F(Generic, ContainerRenameSkipsNamesInUse) {
  auto other = NewContainer();
  other->SetName(QStringLiteral("Data"));
  auto taken = NewContainer();
  taken->SetName(QStringLiteral("DATA_1"));
  const QByteArray stream = QByteArray("TPF0") + Comp("TDataModule", "Data");
  auto target = NewContainer();
  // Data is taken by other and DATA_1 by taken, names being compared without letter case, so the
  // name read becomes Data_2.
  persistence::ReadComponentStream(stream, target.get());
  EXPECT_EQ(target->Name(), QStringLiteral("Data_2"));
  auto fresh = NewContainer();
  // A name not in use is kept as it is.
  persistence::ReadComponentStream(QByteArray("TPF0") + Comp("TDataModule", "Other"), fresh.get());
  EXPECT_EQ(fresh->Name(), QStringLiteral("Other"));
}

TEST_F(Generic, ContainerValuesAreHeldAndWrittenBack) {
  // The values are little-endian: Left 2C 01 is 300, Height C8 00 is 200, Width 40 01 is 320 and
  // PixelsPerInch 60 is 96.
  const QByteArray props = Prop("OldCreateOrder", Hex("08")) + Prop("Left", Hex("03 2C 01")) +
                           Prop("Top", Int8(20)) + Prop("Height", Hex("03 C8 00")) +
                           Prop("HorizontalOffset", Int8(5)) + Prop("Width", Hex("03 40 01")) +
                           Prop("PixelsPerInch", Hex("02 60")) + Prop("Tag", Int8(3));
  auto target = NewContainer();
  persistence::ReadComponentStream(Stream(props, {}), target.get());
  // Written back, Tag comes first, then Left, Top, Height, HorizontalOffset and Width.
  // OldCreateOrder false and PixelsPerInch are left out.
  const QByteArray written = Prop("Tag", Int8(3)) + Prop("Left", Hex("03 2C 01")) +
                             Prop("Top", Int8(20)) + Prop("Height", Hex("03 C8 00")) +
                             Prop("HorizontalOffset", Int8(5)) + Prop("Width", Hex("03 40 01"));
  EXPECT_EQ(persistence::WriteComponentStream(target.get()),
            QByteArray("TPF0") + Comp("TDataModule", "_1", written));
}

TEST_F(Generic, ListStyleWritesItsPropertiesInOrder) {
  auto source = NewContainer();
  auto* style = new records::TListStyle(source.get());
  style->SetName(QStringLiteral("S"));
  style->SetCaption(QStringLiteral("c"));
  style->SetAuthorStyle(records::TAuthorStyle::auOnlyThird);
  QByteArray out;
  {
    persistence::TStreamWriter writer(out);
    writer.WriteComponent(style);
  }
  // AndComma and NoAnd are written even at false (08), and PublishedID even at 0, in the order
  // listed.
  EXPECT_EQ(
      out,
      Comp("TListStyle", "S",
           Prop("Caption", Str("c")) + Prop("AndComma", Hex("08")) + Prop("NoAnd", Hex("08")) +
               Prop("AuthorStyle", Hex("07") + SS("auOnlyThird")) + Prop("PublishedID", Int8(0))));
}

}  // namespace

// The worked example of the character database, byte for byte, both ways.
#include "persistence/reader.h"
#include "persistence/resfile.h"
#include "persistence/writer.h"
#include "stream_test_util.h"

using namespace persistence_test;

namespace {

class WorkedExample : public ::testing::Test {
 protected:
  void SetUp() override { RegisterProgramClasses(); }
};

TEST_F(WorkedExample, WritesThe265Bytes) {
  auto container = NewContainer();
  BuildWorkedExample(*container);
  const QByteArray stream = persistence::WriteComponentStream(container.get());
  // 265 bytes, compared byte for byte with the shared hex table.
  EXPECT_EQ(stream.size(), 265);
  EXPECT_EQ(stream, Hex(kWorkedExampleHex));
}

TEST_F(WorkedExample, ResourceFileIs286Bytes) {
  auto container = NewContainer();
  BuildWorkedExample(*container);
  const QByteArray resource = persistence::ComponentToResource(container.get());
  EXPECT_EQ(resource.size(), 286);
  // The first 21 bytes are the short resource header.
  EXPECT_EQ(resource.left(21),
            Hex("FF 0A 00 54 44 41 54 41 4D 4F 44 55 4C 45 00 30 10 09 01 00 00"));
  // The stream follows unchanged: 21 + 265 = 286.
  EXPECT_EQ(resource.mid(21), Hex(kWorkedExampleHex));
}

TEST_F(WorkedExample, ReadsBackIntoANewContainer) {
  auto container = NewContainer();
  persistence::ReadComponentStream(Hex(kWorkedExampleHex), container.get());

  // The stream gives the root no name; the read names it "_1".
  EXPECT_EQ(container->Name(), QStringLiteral("_1"));
  auto* book = dynamic_cast<records::TBook*>(container->FindComponent(QStringLiteral("Book_ID1")));
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->Owner(), container.get());
  EXPECT_EQ(book->PublishedID(), 1u);
  ASSERT_EQ(book->Items()->Count(), 1);
  auto* item = dynamic_cast<records::TRefItem*>(book->Items()->Items(0));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Name(), QStringLiteral("Book_ID1_1"));
  // The record is owned by the container, like the book, not by the book that lists it.
  EXPECT_EQ(item->Owner(), container.get());
  EXPECT_EQ(item->ID(), 1u);
  EXPECT_TRUE(item->Selected());
  EXPECT_FALSE(item->Checked());
  ASSERT_EQ(item->TextList()->Count(), 2);
  // TypeName comes first, although the example only added CharaName.
  EXPECT_EQ(item->TextList()->Items(0)->Name(), QStringLiteral("TypeName"));
  EXPECT_EQ(LinesOf(*item, QStringLiteral("TypeName")), QStringList{U("未決定")});
  EXPECT_EQ(item->TextList()->Items(1)->Name(), QStringLiteral("CharaName"));
  EXPECT_EQ(LinesOf(*item, QStringLiteral("CharaName")), QStringList{QStringLiteral("Alpha")});
  EXPECT_EQ(item->BinaryList()->Count(), 0);
  // Both loading flags are cleared once the read ends.
  EXPECT_FALSE(container->IsLoading());
  EXPECT_FALSE(item->IsLoading());
}

TEST_F(WorkedExample, RereadContainerWritesItsNewName) {
  auto container = NewContainer();
  persistence::ReadComponentStream(Hex(kWorkedExampleHex), container.get());
  QByteArray expected = Hex(kWorkedExampleHex);
  // Offset 16 = 4 signature bytes + 1 length byte + 11 letters of TDataModule; the one empty-name
  // byte there becomes three.
  expected.replace(16, 1, Hex("02 5F 31"));  // the root's name "_1"
  EXPECT_EQ(persistence::WriteComponentStream(container.get()), expected);
}

TEST_F(WorkedExample, ResourceReadsBackLikeTheStream) {
  auto source = NewContainer();
  BuildWorkedExample(*source);
  auto target = NewContainer();
  // Writing a resource and reading it back gives the same components as the plain stream.
  persistence::ResourceToComponent(persistence::ComponentToResource(source.get()), target.get());
  ASSERT_NE(target->FindComponent(QStringLiteral("Book_ID1")), nullptr);
  EXPECT_NE(target->FindComponent(QStringLiteral("Book_ID1_1")), nullptr);
}

TEST_F(WorkedExample, ContainerAlreadyOwningTheBookFails) {
  auto container = NewContainer();
  (new records::TBook(container.get()))->SetName(QStringLiteral("Book_ID1"));
  // Reading a second Book_ID1 into the container fails with a duplicate-name error.
  EXPECT_EQ(
      ErrorOf([&] { persistence::ReadComponentStream(Hex(kWorkedExampleHex), container.get()); }),
      U("コンポーネント名 Book_ID1 はすでに使われています"));
  // The new book was destroyed: only the old one remains.
  EXPECT_EQ(container->ComponentCount(), 1);
  // The loading flag is cleared even though the read failed.
  EXPECT_FALSE(container->IsLoading());
}

}  // namespace

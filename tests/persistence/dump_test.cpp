// The JSON account of a container that velda-db prints.
#include "persistence/dump.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "stream_test_util.h"

using namespace persistence_test;

namespace {

TEST(Dump, DescribesContainerBookAndRecordsInStreamOrder) {
  RegisterProgramClasses();
  auto container = NewContainer();
  // BuildWorkedExample returns the first record, which then gets a three-byte binary and a
  // document so that both lists appear in the dump.
  records::TRefItem* first = BuildWorkedExample(*container);
  rtl::TMemoryStream abc(QByteArray("abc"));
  first->SetRichTextByName(QStringLiteral("PartyImage"), abc, QString());
  first->AddDocument(QStringLiteral("Bikou"), U("一行目\r\n\"quoted\"\ttab"));
  auto* second = new records::TRefItem(container.get());
  dynamic_cast<records::TBook*>(container->FindComponent(QStringLiteral("Book_ID1")))->Add(second);
  auto* child = new records::TRefItem(container.get());
  second->Add(child);  // numbered from the book: Book_ID1_3
  second->SetNumber(-4);

  QJsonParseError error;
  const QJsonDocument doc =
      QJsonDocument::fromJson(persistence::DumpContainerJson(container.get()), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  const QJsonObject root = doc.object()["root"].toObject();
  EXPECT_EQ(root["class"].toString(), QStringLiteral("TDataModule"));
  // The root is reported with an empty name and only its three size properties, all zero.
  EXPECT_EQ(root["name"].toString(), QString());
  EXPECT_EQ(root["properties"].toObject(),
            (QJsonObject{{"Height", 0}, {"Width", 0}, {"PixelsPerInch", 0}}));

  const QJsonArray components = doc.object()["components"].toArray();
  // Records belong to the container, yet they appear only nested under their book, never as
  // separate components.
  ASSERT_EQ(components.size(), 1);
  const QJsonObject book = components[0].toObject();
  EXPECT_EQ(book["class"].toString(), QStringLiteral("TBook"));
  EXPECT_EQ(book["name"].toString(), QStringLiteral("Book_ID1"));
  // Three record names were handed out (first, second, child), so the book's counter stands at 3.
  EXPECT_EQ(book["publishedID"].toInt(), 3);
  const QJsonArray records = book["records"].toArray();
  ASSERT_EQ(records.size(), 2);

  const QJsonObject r1 = records[0].toObject();
  EXPECT_EQ(r1["name"].toString(), QStringLiteral("Book_ID1_1"));
  EXPECT_EQ(r1["ID"].toInt(), 1);
  EXPECT_EQ(r1["Selected"].toBool(), true);
  const QJsonArray texts = r1["texts"].toArray();
  ASSERT_EQ(texts.size(), 3);
  EXPECT_EQ(texts[0].toObject()["name"].toString(), QStringLiteral("TypeName"));
  // The document added above comes third; it is split at CRLF, and the quote and tab are kept as
  // text.
  EXPECT_EQ(texts[2].toObject()["lines"].toArray(),
            (QJsonArray{U("一行目"), QStringLiteral("\"quoted\"\ttab")}));
  const QJsonObject binary = r1["binaries"].toArray()[0].toObject();
  EXPECT_EQ(binary["name"].toString(), QStringLiteral("PartyImage"));
  EXPECT_EQ(binary["size"].toInt(), 3);
  // The SHA-256 of the three bytes abc.
  EXPECT_EQ(binary["sha256"].toString(),
            QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));

  const QJsonObject r2 = records[1].toObject();
  EXPECT_EQ(r2["Number"].toInt(), -4);
  const QJsonArray children = r2["children"].toArray();
  ASSERT_EQ(children.size(), 1);
  // The child is listed under its parent record, and its ID matches the number in its name.
  EXPECT_EQ(children[0].toObject()["name"].toString(), QStringLiteral("Book_ID1_3"));
  EXPECT_EQ(children[0].toObject()["ID"].toInt(), 3);
}

}  // namespace

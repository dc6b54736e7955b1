/*
 * Turns a database container into one indented JSON document. DumpContainerJson writes the root's
 * class and name, then its properties, which DumpRootProperties gets by writing them with the
 * stream writer into a byte buffer and reading that buffer back value by value through
 * DumpProperties and DumpValue. Each child of the container follows with its records, and
 * DumpRecord descends through every record's children recursively. Every function appends to the
 * one JsonOut, so each Key must be followed by exactly one value and each Begin by its End.
 */
#include "dump.h"

#include <QCryptographicHash>

#include "jsonout.h"
#include "reader.h"
#include "records/Book.h"
#include "writer.h"

namespace persistence {

namespace {

// Declared ahead because DumpProperties and DumpValue call each other for collections.
void DumpValue(TStreamReader& reader, JsonOut& json);

void DumpProperties(TStreamReader& reader, JsonOut& json) {
  json.BeginObject();
  while (!reader.EndOfList()) {
    // A property is its name, read as a short string, followed by one value; a dotted path stays
    // one key.
    const QByteArrayView path = reader.ReadShortBytes();
    json.Key(QString::fromUtf8(path));
    DumpValue(reader, json);
  }
  // Consumes the end-of-list marker that stopped the loop, leaving the reader at the value after
  // these properties.
  reader.ReadValue();
  json.EndObject();
}

void DumpValue(TStreamReader& reader, JsonOut& json) {
  // Each case reads exactly one whole value, so the reader stays in step with the stream whatever
  // type comes next.
  switch (reader.NextValue()) {
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64:
      // Every integer width comes out as one 64-bit number, since JSON keeps no width.
      json.Number(reader.ReadInt64());
      return;
    case TValueType::vaExtended:
    case TValueType::vaDouble:
      // Extended and double values are narrowed to double; a non-finite result is written as null
      // by JsonOut.
      json.Number(static_cast<double>(reader.ReadFloat()));
      return;
    case TValueType::vaString:
    case TValueType::vaLString:
    case TValueType::vaWString:
    case TValueType::vaUTF8String:
      json.String(reader.ReadString());
      return;
    case TValueType::vaFalse:
    case TValueType::vaTrue:
      json.Bool(reader.ReadBoolean());
      return;
    case TValueType::vaIdent:
      json.String(reader.ReadIdent());
      return;
    case TValueType::vaBinary: {
      // Binary data is not written out, only its length: a 1024-byte value becomes an object with
      // "size": 1024.
      const QByteArrayView bytes = reader.ReadBinaryBytes();
      json.BeginObject();
      json.Key(QStringLiteral("size"));
      json.Number(static_cast<qint64>(bytes.size()));
      json.EndObject();
      return;
    }
    case TValueType::vaList:
      reader.ReadListBegin();
      json.BeginArray();
      while (!reader.EndOfList()) DumpValue(reader, json);
      reader.ReadListEnd();
      json.EndArray();
      return;
    case TValueType::vaCollection:
      // Reads the collection marker itself; the items follow as lists of properties.
      reader.ReadValue();
      json.BeginArray();
      while (!reader.EndOfList()) {
        const TValueType next = reader.NextValue();
        // An item may be preceded by an integer index, which is read and dropped.
        if (next == TValueType::vaInt8 || next == TValueType::vaInt16 ||
            next == TValueType::vaInt32)
          reader.ReadInteger();
        reader.ReadListBegin();
        // Also reads the item's closing marker, so the loop resumes at the next item or the
        // collection's end.
        DumpProperties(reader, json);
      }
      reader.ReadValue();
      json.EndArray();
      return;
    default:
      // Other value types are skipped so that reading can continue, and stand as null.
      reader.SkipValue();
      json.Null();
      return;
  }
}

void DumpRootProperties(rtl::TComponent* container, JsonOut& json) {
  QByteArray bytes;
  {
    TStreamWriter writer(bytes);
    writer.WriteProperties(*container);
    writer.WriteValueType(TValueType::vaNull);  // end of the properties
  }
  // The bytes hold the properties in the writer's order and encoding; the vaNull written above is
  // the end marker the loop in DumpProperties stops at.
  TStreamReader reader(bytes);
  DumpProperties(reader, json);
}

void DumpRecord(rtl::TComponent* component, rtl::TComponent* root, JsonOut& json) {
  const auto* item = dynamic_cast<const records::TDataItem*>(component);
  const auto* ref = dynamic_cast<const records::TRefItem*>(component);
  json.BeginObject();
  json.Key(QStringLiteral("class"));
  json.String(component->ClassName());
  json.Key(QStringLiteral("name"));
  json.String(component->Name());
  json.Key(QStringLiteral("ID"));
  // Fields a record's class lacks are written as null, so every record carries the same keys.
  item ? json.Number(static_cast<qint64>(item->ID())) : json.Null();
  json.Key(QStringLiteral("Selected"));
  ref ? json.Bool(ref->Selected()) : json.Null();
  json.Key(QStringLiteral("Number"));
  ref ? json.Number(static_cast<qint64>(ref->Number())) : json.Null();
  json.Key(QStringLiteral("ImageNumber"));
  ref ? json.Number(static_cast<qint64>(ref->ImageNumber())) : json.Null();

  json.Key(QStringLiteral("texts"));
  json.BeginArray();
  // A record that is not a data item gets empty text and binary arrays.
  for (int i = 0; item && i < item->TextList()->Count(); ++i) {
    const records::TTextList* text = item->TextList()->Items(i);
    json.BeginObject();
    json.Key(QStringLiteral("name"));
    json.String(text->Name());
    json.Key(QStringLiteral("lines"));
    json.BeginArray();
    for (int k = 0; k < text->Strings()->Count(); ++k) json.String(text->Strings()->Get(k));
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();

  json.Key(QStringLiteral("binaries"));
  json.BeginArray();
  for (int i = 0; item && i < item->BinaryList()->Count(); ++i) {
    const records::TBinaryList* binary = item->BinaryList()->Items(i);
    const QByteArray& bytes = binary->Binary()->Bytes();
    json.BeginObject();
    json.Key(QStringLiteral("name"));
    json.String(binary->Name());
    json.Key(QStringLiteral("size"));
    json.Number(static_cast<qint64>(bytes.size()));
    json.Key(QStringLiteral("sha256"));
    // Binary contents appear only as size and a lowercase hex SHA-256 of the bytes.
    json.String(
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    json.EndObject();
  }
  json.EndArray();

  json.Key(QStringLiteral("children"));
  json.BeginArray();
  // Children are dumped depth-first inside this record's object, in the order GetChildren gives
  // them.
  component->GetChildren([&](rtl::TComponent* child) { DumpRecord(child, root, json); }, root);
  json.EndArray();
  json.EndObject();
}

}  // namespace

QByteArray DumpContainerJson(rtl::TComponent* container) {
  JsonOut json;
  json.BeginObject();
  json.Key(QStringLiteral("root"));
  json.BeginObject();
  json.Key(QStringLiteral("class"));
  json.String(container->ClassName());
  json.Key(QStringLiteral("name"));
  json.String(container->Name());
  json.Key(QStringLiteral("properties"));
  DumpRootProperties(container, json);
  json.EndObject();

  json.Key(QStringLiteral("components"));
  json.BeginArray();
  container->GetChildren(
      [&](rtl::TComponent* component) {
        json.BeginObject();
        json.Key(QStringLiteral("class"));
        json.String(component->ClassName());
        json.Key(QStringLiteral("name"));
        json.String(component->Name());
        json.Key(QStringLiteral("publishedID"));
        // Only vessels carry a published ID; other components get null.
        if (const auto* vessel = dynamic_cast<const records::TVessel*>(component))
          json.Number(static_cast<qint64>(vessel->PublishedID()));
        else
          json.Null();
        json.Key(QStringLiteral("records"));
        json.BeginArray();
        component->GetChildren([&](rtl::TComponent* child) { DumpRecord(child, container, json); },
                               container);
        json.EndArray();
        json.EndObject();
      },
      container);
  json.EndArray();
  json.EndObject();
  return json.Text();
}

}  // namespace persistence

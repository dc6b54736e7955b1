/*
 * Implements named binaries: an entry holds a name and a memory stream created on first use, and a
 * string-list view exposes the names as strings and the streams as objects. Streaming, Assign and
 * the view's PutObject copy bytes with SetBytes after rewinding the source.
 */
#include "NamedBinaries.h"

#include "rtl/filer.h"

namespace records {

const rtl::ClassInfo& TBinaryList::StaticClassInfo() {
  static const rtl::ClassInfo info{
      QStringLiteral("TBinaryList"),
      &rtl::TCollectionItem::StaticClassInfo(),
      nullptr,
      {rtl::StringProp<TBinaryList>("Name", &TBinaryList::Name, &TBinaryList::SetName)}};
  return info;
}

TBinaryList::TBinaryList(rtl::TCollection* collection)
    : rtl::TCollectionItem(collection) {}

rtl::TMemoryStream& TBinaryList::Content() const {
  if (!FBinary) FBinary = std::make_unique<rtl::TMemoryStream>();
  return *FBinary;
}

void TBinaryList::SetBinary(rtl::TMemoryStream* value) {
  if (!value) {
    Content().Clear();
    return;
  }
  Content().LoadFromStream(*value);
}

void TBinaryList::Assign(rtl::TPersistent* value) {
  // Null resets both name and bytes; another entry copies its name and bytes; any other source
  // goes to the base class's Assign.
  if (!value) {
    FName.clear();
    Content().Clear();
    return;
  }
  if (auto* other = dynamic_cast<TBinaryList*>(value)) {
    if (other == this) return;
    FName = other->FName;
    other->Content().SetPosition(0);
    Content().SetBytes(other->Content().Bytes());
    return;
  }
  rtl::TCollectionItem::Assign(value);
}

void TBinaryList::DefineProperties(rtl::TFiler& filer) {
  rtl::TCollectionItem::DefineProperties(filer);
  // Registers the bytes under the property name Binary, read through ReadBinary and written
  // through WriteBinary.
  filer.DefineBinaryProperty(
      "Binary", [this](rtl::TMemoryStream& s) { ReadBinary(s); },
      [this](rtl::TMemoryStream& s) { WriteBinary(s); }, true);
}

// The byte blocks are shared until one side changes, so streaming a large
// screenshot copies it only where the format needs it.
void TBinaryList::ReadBinary(rtl::TMemoryStream& stream) {
  stream.SetPosition(0);
  Content().SetBytes(stream.Bytes());
}

void TBinaryList::WriteBinary(rtl::TMemoryStream& stream) {
  // An entry whose stream was never created writes nothing and does not create one.
  if (!FBinary) return;  // no bytes
  FBinary->SetPosition(0);
  stream.SetBytes(FBinary->Bytes());
  // Leaves the target stream positioned at its end after the copy.
  stream.SetPosition(stream.Size());
}

const rtl::ClassInfo& TBinaryCollection::StaticClassInfo() {
  static const rtl::ClassInfo info{QStringLiteral("TBinaryCollection"),
                                   &rtl::TCollection::StaticClassInfo(), nullptr, {}};
  return info;
}

const rtl::ClassInfo& TBinaryNameList::StaticClassInfo() {
  static const rtl::ClassInfo info{QStringLiteral("TBinaryNameList"),
                                   &rtl::TStrings::StaticClassInfo(), nullptr, {}};
  return info;
}

rtl::TObject* TBinaryNameList::GetObject(int index) const {
  return Collection()->Items(index)->Binary();
}

void TBinaryNameList::PutObject(int index, rtl::TObject* object) {
  TBinaryList* entry = Collection()->Items(index);
  // The entry's name stays; an object that is not a memory stream raises an invalid cast, and a
  // given stream is left positioned at its end.
  if (!object) {
    entry->ClearContent();
    return;
  }
  auto* stream = dynamic_cast<rtl::TMemoryStream*>(object);
  if (!stream) rtl::RaiseInvalidCast();
  stream->SetPosition(0);
  entry->Binary()->SetBytes(stream->Bytes());
  stream->SetPosition(stream->Size());
}

}  // namespace records

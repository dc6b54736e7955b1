/*
 * Implements data items: tree nodes with an ID, a template name, and named texts and binaries kept
 * in embedded collections. Lookups by name go through FindText, a linear search for the first
 * exact name match, and the setters either overwrite that entry or append a new one. Add numbers
 * each new child from a TVessel found above it.
 */
#include "DataItem.h"

#include "Vessel.h"
#include "rtl/intconv.h"

namespace records {

const rtl::ClassInfo& TDataItem::StaticClassInfo() {
  static const rtl::ClassInfo info{
      QStringLiteral("TDataItem"),
      &TCheckStringItem::StaticClassInfo(),
      &rtl::CreateComponent<TDataItem>,
      {rtl::CardinalProp<TDataItem>("ID", &TDataItem::ID, &TDataItem::SetID),
       rtl::StringProp<TDataItem>("Template", &TDataItem::Template, &TDataItem::SetTemplate),
       rtl::ObjectProp<TDataItem, TStringsCollection>("TextList", &TDataItem::TextList,
                                                      &TDataItem::SetTextList),
       rtl::ObjectProp<TDataItem, TBinaryCollection>("BinaryList", &TDataItem::BinaryList,
                                                     &TDataItem::SetBinaryList)}};
  return info;
}

TDataItem::TDataItem(rtl::TComponent* owner) : TCheckStringItem(owner) {}

TDataItem::~TDataItem() = default;

void TDataItem::Assign(rtl::TPersistent* source) {
  // The base call throws unless source is a tree node; after the self check, a node that is not a
  // data item throws the class mismatch.
  TKSNode::Assign(source);
  if (source == this) return;
  auto* item = dynamic_cast<TDataItem*>(source);
  if (!item) throw rtl::EGeneralError(QString::fromUtf8(rtl::msg::ClassMismatch));
  FID = item->FID;
  FTextList.Assign(&item->FTextList);
  FBinaryList.Assign(&item->FBinaryList);
}

void TDataItem::Add(TKSNode* aItem) {
  // The child is inserted before any vessel lookup, so without a vessel it stays in place
  // unnumbered.
  Insert(GetCount(), aItem);
  TKSNode* node = this;
  while (node && dynamic_cast<TDataItem*>(node)) node = node->Parent();
  auto* vessel = node ? dynamic_cast<TVessel*>(node->Owner()) : nullptr;
  if (!vessel) return;
  const quint32 n = vessel->NextID();
  // NextID has already been called by this point, even when aItem is not a data item.
  auto* item = dynamic_cast<TDataItem*>(aItem);
  if (!item) return;
  // Example: a vessel named Ship whose NextID gives 7 yields ID 7 and name Ship_7, and the
  // vessel's publish ID is set to 7.
  item->SetID(n);
  item->SetName(vessel->Name() + u'_' + QString::number(n));
  vessel->SetPublishID(static_cast<qint32>(n));
}

void TDataItem::SetTextList(TStringsCollection* value) { FDocuments.Assign(value); }
void TDataItem::SetBinaryList(TBinaryCollection* value) { FBinaries.Assign(value); }

TTextList* TDataItem::FindText(const QString& name) const {
  for (int i = 0; i < FTextList.Count(); ++i) {
    TTextList* entry = FTextList.Items(i);
    if (entry->Name() == name) return entry;
  }
  return nullptr;
}

void TDataItem::AddDocument(const QString& name, const QString& data) {
  TTextList* entry = FTextList.Add();
  entry->SetName(name);
  entry->SetText(data);
}

bool TDataItem::GetTextByName(const QString& name, QString& data) const {
  const TTextList* entry = FindText(name);
  // A missing name gives an empty string and false; otherwise the text comes from ReadText, which
  // cuts trailing characters with codes up to 32.
  data = entry ? entry->ReadText() : QString();
  return entry != nullptr;
}

QString TDataItem::GetStringByName(const QString& name) const {
  QString data;
  GetTextByName(name, data);
  return data;
}

qint32 TDataItem::GetIntegerByName(const QString& name) const {
  const TTextList* entry = FindText(name);
  return entry ? rtl::StrToInt(entry->ReadText()) : 0;
}

bool TDataItem::GetBooleanByName(const QString& name) const {
  // Only the low byte counts: a stored 256 reads as false, 257 as true.
  return (GetIntegerByName(name) & 0xFF) != 0;
}

void TDataItem::SetTextByName(const QString& name, const QString& data) {
  if (TTextList* entry = FindText(name))
    entry->SetText(data);
  else
    AddDocument(name, data);
}

void TDataItem::AddTextByName(const QString& name, const QString& data) {
  if (TTextList* entry = FindText(name))
    entry->SetText(entry->FullText() + data);
  else
    AddDocument(name, data);
}

void TDataItem::SetIntegerByName(const QString& name, qint32 data) {
  SetTextByName(name, QString::number(data));
}

void TDataItem::SetBooleanByName(const QString& name, bool data) {
  SetTextByName(name, data ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TDataItem::ChangeTextName(const QString& name, const QString& newName) {
  TTextList* entry = FindText(name);
  if (entry) entry->SetName(newName);
  return entry != nullptr;
}

bool TDataItem::GetTextByItemNumber(int itemNumber, QString& name, QString& data) const {
  data.clear();
  // Data is cleared even when the index is past the end; name is then left unchanged.
  if (itemNumber >= FTextList.Count()) return false;
  const TTextList* entry = FTextList.Items(itemNumber);  // negative: index error
  name = entry->Name();
  data = entry->ReadText();
  return true;
}

void TDataItem::DeleteDocument(int index) { FTextList.Delete(index); }

TBinaryList* TDataItem::FindBinary(const QString& name) const {
  for (int i = 0; i < FBinaryList.Count(); ++i) {
    TBinaryList* entry = FBinaryList.Items(i);
    if (entry->Name() == name) return entry;
  }
  return nullptr;
}

void TDataItem::AddBinary(const QString& name, rtl::TObject* stream) {
  FBinaries.AddObject(name, stream);
}

void TDataItem::DeleteBinary(int index) { FBinaryList.Delete(index); }

}  // namespace records

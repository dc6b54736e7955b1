/*
 * Declares the class information through which the stream writer finds the published properties of
 * the record kinds and the book, and implements the book's record and group operations. TRefItem
 * keeps named binaries such as rich text and pictures through StoreBinary. TGrpItem nodes form a
 * tree under the book's group root, which is made on first request. A book's children are its
 * records, then the group tree once it exists, and group IDs come from a counter raised before
 * each use.
 */
#include "Book.h"

#include "rtl/ansi.h"
#include "rtl/errors.h"

namespace records {

namespace {
// This is the largest qint32; stream sizes and positions beyond it raise the range error.
constexpr qint64 kMaxStreamSize = 2147483647;
}

// The properties are listed in the order the writer emits them.
const rtl::ClassInfo& TRefItem::StaticClassInfo() {
  static const rtl::ClassInfo info{
      QStringLiteral("TRefItem"),
      &TDataItem::StaticClassInfo(),
      &rtl::CreateComponent<TRefItem>,
      {rtl::BooleanProp<TRefItem>("Selected", &TRefItem::Selected, &TRefItem::SetSelected),
       rtl::IntegerProp<TRefItem>("Number", &TRefItem::Number, &TRefItem::SetNumber),
       rtl::IntegerProp<TRefItem>("ImageNumber", &TRefItem::ImageNumber,
                                  &TRefItem::SetImageNumber)}};
  return info;
}

// A source of another class raises ClassMismatch before anything is copied. The base part is
// assigned first, then the three fields.
void TRefItem::Assign(rtl::TPersistent* source) {
  if (source && !dynamic_cast<TRefItem*>(source))
    throw rtl::EGeneralError(QString::fromUtf8(rtl::msg::ClassMismatch));
  TDataItem::Assign(source);
  const auto* item = static_cast<TRefItem*>(source);
  FSelected = item->FSelected;
  FNumber = item->FNumber;
  FImageNumber = item->FImageNumber;
}

// An existing binary of that name is cleared and refilled with all of source, and source is
// rewound after the copy. A new name is added as a new binary.
void TRefItem::StoreBinary(const QString& name, rtl::TMemoryStream& source) {
  source.SetPosition(0);
  if (TBinaryList* entry = FindBinary(name)) {
    const qint64 n = source.Size();
    if (n > kMaxStreamSize) rtl::RaiseRangeError();
    entry->Binary()->Clear();
    entry->Binary()->CopyFrom(source, n);
    source.SetPosition(0);
    return;
  }
  AddBinary(name, &source);
}

void TRefItem::SetRichTextByName(const QString& name, rtl::TMemoryStream& stream,
                                 const QString& text) {
  if (!text.isEmpty()) SetTextByName(name, text);
  StoreBinary(name, stream);
}

// Each line from SplitLines gets "\r\n", the last one too: lines "a" and "b" become "a\r\nb\r\n",
// which is then ANSI-encoded.
void TRefItem::SetRichTextByPText(const QString& name, const QString& pText) {
  QString full;
  for (const QString& line : rtl::SplitLines(pText)) full += line + QStringLiteral("\r\n");
  rtl::TMemoryStream stream(rtl::EncodeAnsi(full));
  StoreBinary(name, stream);
}

// The position is checked before the lookup, so an oversized position raises even when the name is
// absent. A missing name leaves stream untouched.
void TRefItem::GetRichTextByName(const QString& name, rtl::TMemoryStream& stream) const {
  const qint64 position = stream.Position();
  if (position > kMaxStreamSize) rtl::RaiseRangeError();
  TBinaryList* entry = FindBinary(name);
  if (!entry) return;
  entry->Binary()->SetPosition(0);
  stream.CopyFrom(*entry->Binary(), entry->Binary()->Size());
  stream.SetPosition(position);
}

// OtherVesselItem is a component reference, so the writer emits it by name and only when that item
// is named.
const rtl::ClassInfo& TGrpItem::StaticClassInfo() {
  static const rtl::ClassInfo info{
      QStringLiteral("TGrpItem"),
      &TDataItem::StaticClassInfo(),
      &rtl::CreateComponent<TGrpItem>,
      {rtl::BooleanProp<TGrpItem>("Expanded", &TGrpItem::Expanded, &TGrpItem::SetExpanded),
       rtl::ComponentRefProp<TGrpItem, TDataItem>("OtherVesselItem", &TGrpItem::OtherVesselItem,
                                                  &TGrpItem::SetOtherVesselItem),
       rtl::StringProp<TGrpItem>("IDs", &TGrpItem::IDs, &TGrpItem::SetIDs)}};
  return info;
}

// The OtherVesselItem reference is not copied.
void TGrpItem::Assign(rtl::TPersistent* source) {
  if (source && !dynamic_cast<TGrpItem*>(source))
    throw rtl::EGeneralError(QString::fromUtf8(rtl::msg::ClassMismatch));
  TDataItem::Assign(source);
  const auto* item = static_cast<TGrpItem*>(source);
  FExpanded = item->FExpanded;
  FIDs = item->FIDs;
}

const rtl::ClassInfo& TBook::StaticClassInfo() {
  // GrpItems is read only: never written, refused when a stream sets it, and
  // the head of paths into the group root.
  static const rtl::ClassInfo info{
      QStringLiteral("TBook"),
      &TVessel::StaticClassInfo(),
      &rtl::CreateComponent<TBook>,
      {rtl::ObjectProp<TBook, TGrpItem>("GrpItems", &TBook::GrpItems, nullptr)}};
  return info;
}

TBook::TBook(rtl::TComponent* owner) : TVessel(owner) {}

// The root is made on first call, even through a const book, with the book as owner. The
// destructor deletes it.
TGrpItem* TBook::GrpItems() const {
  if (!FGrpItems) FGrpItems = new TGrpItem(const_cast<TBook*>(this));
  return FGrpItems;
}

TBook::~TBook() { delete FGrpItems; }

// Each record added to a book gets the TypeName document with the default value.
void TBook::Add(TDataItem* item) {
  TVessel::Add(item);
  item->AddDocument(QStringLiteral("TypeName"), QStringLiteral("未決定"));
}

// The check comes before the increment, so the counter never wraps. The first group gets ID 1 and
// a name such as "Book1_Group1".
void TBook::AddGrp(TGrpItem* oyaItem, TGrpItem* koItem) {
  oyaItem->Add(koItem);
  if (FPublishGrpID == 0xFFFFFFFFu) rtl::RaiseIntOverflow();
  ++FPublishGrpID;
  koItem->SetID(FPublishGrpID);
  koItem->SetName(Name() + QStringLiteral("_Group") + QString::number(FPublishGrpID));
}

// The next AddGrp hands out id + 1.
void TBook::SetPublishedGrpID(qint32 id) {
  if (id < 0) rtl::RaiseRangeError();
  FPublishGrpID = static_cast<quint32>(id);
}

// Only the top level of Items() is searched, in order. Entries that are not data items are
// skipped.
TDataItem* TBook::FindChildByText(const QString& koumoku, const QString& naiyou) const {
  TKSNode* top = Items();
  QString text;
  for (int i = 0; i < top->GetCount(); ++i) {
    auto* item = dynamic_cast<TDataItem*>(top->GetItem(i));
    if (!item) continue;
    item->GetTextByName(koumoku, text);
    if (text == naiyou) return item;
  }
  return nullptr;
}

// The map is reserved for one entry per top-level entry.
rtl::TStringMap<TDataItem*> TBook::IndexByText(const QString& koumoku) const {
  TKSNode* top = Items();
  rtl::TStringMap<TDataItem*> index;
  index.reserve(top->GetCount());
  QString text;
  for (int i = 0; i < top->GetCount(); ++i) {
    auto* item = dynamic_cast<TDataItem*>(top->GetItem(i));
    if (!item) continue;
    item->GetTextByName(koumoku, text);
    // The first record of a text hides later ones.
    index.emplace(text, item);
  }
  return index;
}

// Records are given before groups, which fixes their order in the stream. A book whose group root
// was never made gives no group children.
void TBook::GetChildren(const GetChildProc& proc, rtl::TComponent* root) {
  Items()->GetChildren(proc, root);
  if (FGrpItems) FGrpItems->GetChildren(proc, root);
}

// The order is passed to both the records and the group tree.
void TBook::SetChildOrder(rtl::TComponent* child, int order) {
  Items()->SetChildOrder(child, order);
  if (FGrpItems) FGrpItems->SetChildOrder(child, order);
}

TBook* FindBook(const rtl::TComponent* container, const QString& name) {
  return container ? dynamic_cast<TBook*>(container->FindComponent(name)) : nullptr;
}

int RecordCount(const TBook* book) { return book ? book->Items()->GetCount() : 0; }

}  // namespace records

#include "NamedTexts.h"

#include <new>

namespace records {

// Room for the entries of a typical record. Each slot begins with a header
// that names the block the entry lives in (none for an entry of its own).
// The collection destroys its entries before it releases the block; a slot
// is not used again.
struct TTextBlock {
  static constexpr int kSlots = 8;
  struct alignas(std::max_align_t) Header {
    TTextBlock* Block;
  };
  static constexpr std::size_t kSlotSize =
      (sizeof(Header) + sizeof(TTextList) + alignof(std::max_align_t) - 1) /
      alignof(std::max_align_t) * alignof(std::max_align_t);
  int Used = 0;
  alignas(std::max_align_t) unsigned char Slots[kSlots][kSlotSize];
};

namespace {
using THeader = TTextBlock::Header;

void* AfterHeader(void* slot, TTextBlock* block) {
  THeader* header = new (slot) THeader{block};
  return header + 1;
}

THeader* HeaderOf(void* entry) { return static_cast<THeader*>(entry) - 1; }
}  // namespace

void* TTextList::operator new(std::size_t size) {
  return AfterHeader(::operator new(sizeof(THeader) + size), nullptr);
}

void* TTextList::operator new(std::size_t size, TStringsCollection& collection) {
  TTextBlock*& block = collection.FBlock;
  if (!block) block = new TTextBlock;
  if (size > TTextBlock::kSlotSize - sizeof(THeader) || block->Used == TTextBlock::kSlots)
    return operator new(size);
  return AfterHeader(block->Slots[block->Used++], block);
}

void TTextList::operator delete(void* entry) {
  if (!entry) return;
  THeader* header = HeaderOf(entry);
  if (!header->Block) ::operator delete(header);
}

void TTextList::operator delete(void* entry, TStringsCollection&) { operator delete(entry); }

QString TrimRightControls(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1].unicode() <= 32) --end;
  return text.left(end);
}

const rtl::ClassInfo& TTextList::StaticClassInfo() {
  static const rtl::ClassInfo info{
      QStringLiteral("TTextList"),
      &rtl::TCollectionItem::StaticClassInfo(),
      nullptr,
      {rtl::StringProp<TTextList>("Name", &TTextList::Name, &TTextList::SetName),
       rtl::ObjectProp<TTextList, rtl::TStrings>(
           "Strings", &TTextList::GetStrings, &TTextList::SetStrings)}};
  return info;
}

TTextList::TTextList(rtl::TCollection* collection)
    : rtl::TCollectionItem(collection) {}

// The collection finds its texts by name.
void TTextList::SetName(const QString& value) {
  FName = value;
  if (Collection()) Collection()->Changed();
}

void TTextList::SetStrings(rtl::TStrings* value) { FStrings.Assign(value); }

void TTextList::Assign(rtl::TPersistent* value) {
  if (!value) {
    SetName(QString());
    FStrings.Clear();
    return;
  }
  if (auto* other = dynamic_cast<TTextList*>(value)) {
    if (other == this) return;
    SetName(other->FName);
    FStrings.Assign(&other->FStrings);
    return;
  }
  rtl::TCollectionItem::Assign(value);
}

QString TTextList::ReadText() const { return TrimRightControls(FullText()); }

void TTextList::SetText(const QString& text) { FStrings.SetLines(rtl::SplitLines(text)); }

TStringsCollection::TStringsCollection()
    : TTypedCollection([](rtl::TCollection* c) -> rtl::TCollectionItem* {
        return new (*static_cast<TStringsCollection*>(c)) TTextList(c);
      }) {}

TStringsCollection::~TStringsCollection() {
  Clear();  // before the base class would: the entries live in the block
  delete FBlock;
}

const rtl::ClassInfo& TStringsCollection::StaticClassInfo() {
  static const rtl::ClassInfo info{QStringLiteral("TStringsCollection"),
                                   &rtl::TCollection::StaticClassInfo(), nullptr, {}};
  return info;
}

const rtl::ClassInfo& TTextNameList::StaticClassInfo() {
  static const rtl::ClassInfo info{QStringLiteral("TTextNameList"),
                                   &rtl::TStrings::StaticClassInfo(), nullptr, {}};
  return info;
}

rtl::TObject* TTextNameList::GetObject(int index) const {
  return Collection()->Items(index)->Strings();
}

void TTextNameList::PutObject(int index, rtl::TObject* object) {
  TTextList* entry = Collection()->Items(index);
  if (!object) {
    entry->Strings()->Assign(nullptr);  // the string list's conversion error
    return;
  }
  auto* lines = dynamic_cast<rtl::TStrings*>(object);
  if (!lines) rtl::RaiseInvalidCast();
  entry->Strings()->Assign(lines);
}

}  // namespace records

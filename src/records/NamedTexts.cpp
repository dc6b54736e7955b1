#include "NamedTexts.h"

#include <algorithm>
#include <new>

namespace records {

constexpr std::size_t Aligned(std::size_t size) {
  return (size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
         alignof(std::max_align_t);
}

// Room for the entries of a record. Each slot begins with a header that names
// the block the entry lives in (none for an entry of its own). The collection
// destroys its entries before it releases the block; a slot is not used again.
// The records of a book carry the same named texts, so a block has as many
// slots as the record made before it asked for: a character takes six, a
// battle three, and no record carries room it does not use.
struct TTextBlock {
  static constexpr int kMaxSlots = 16;
  struct alignas(std::max_align_t) Header {
    TTextBlock* Block;
  };
  static constexpr std::size_t kSlotSize = Aligned(sizeof(Header) + sizeof(TTextList));

  static TTextBlock* New(int capacity);
  static void Release(TTextBlock* block);
  void* Slot(int index);

  int Capacity = 0;
  int Used = 0;
  int Asked = 0;  // entries asked for while this was the collection's block
};

constexpr std::size_t kBlockHead = Aligned(sizeof(TTextBlock));

TTextBlock* TTextBlock::New(int capacity) {
  void* memory = ::operator new(kBlockHead + static_cast<std::size_t>(capacity) * kSlotSize);
  return new (memory) TTextBlock{capacity};
}

void TTextBlock::Release(TTextBlock* block) {
  if (!block) return;
  block->~TTextBlock();
  ::operator delete(block);
}

void* TTextBlock::Slot(int index) {
  return reinterpret_cast<unsigned char*>(this) + kBlockHead +
         static_cast<std::size_t>(index) * kSlotSize;
}

namespace {
using THeader = TTextBlock::Header;

// Entries the last record asked for, the size of the next record's block.
thread_local int tSlotsOfLastRecord = 8;

// An entry of its own. Out of line, so that the compiler does not pair the
// class's placement new with the global delete and warn of a mismatch.
[[gnu::noinline]] void* NewOwnSlot(std::size_t size) { return ::operator new(size); }
[[gnu::noinline]] void DeleteOwnSlot(void* slot) { ::operator delete(slot); }

void* AfterHeader(void* slot, TTextBlock* block) {
  THeader* header = new (slot) THeader{block};
  return header + 1;
}

THeader* HeaderOf(void* entry) { return static_cast<THeader*>(entry) - 1; }
}  // namespace

void* TTextList::operator new(std::size_t size) {
  return AfterHeader(NewOwnSlot(sizeof(THeader) + size), nullptr);
}

void* TTextList::operator new(std::size_t size, TStringsCollection& collection) {
  TTextBlock*& block = collection.FBlock;
  if (!block) block = TTextBlock::New(std::clamp(tSlotsOfLastRecord, 1, TTextBlock::kMaxSlots));
  tSlotsOfLastRecord = ++block->Asked;
  if (size > TTextBlock::kSlotSize - sizeof(THeader) || block->Used == block->Capacity)
    return operator new(size);
  return AfterHeader(block->Slot(block->Used++), block);
}

void TTextList::operator delete(void* entry) {
  if (!entry) return;
  THeader* header = HeaderOf(entry);
  if (!header->Block) DeleteOwnSlot(header);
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
       rtl::ObjectProp<TTextList, rtl::TStrings>("Strings", &TTextList::GetStrings,
                                                 &TTextList::SetStrings)}};
  return info;
}

TTextList::TTextList(rtl::TCollection* collection) : rtl::TCollectionItem(collection) {}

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
  TTextBlock::Release(FBlock);
}

const rtl::ClassInfo& TStringsCollection::StaticClassInfo() {
  static const rtl::ClassInfo info{
      QStringLiteral("TStringsCollection"), &rtl::TCollection::StaticClassInfo(), nullptr, {}};
  return info;
}

const rtl::ClassInfo& TTextNameList::StaticClassInfo() {
  static const rtl::ClassInfo info{
      QStringLiteral("TTextNameList"), &rtl::TStrings::StaticClassInfo(), nullptr, {}};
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

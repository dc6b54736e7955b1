#include "componentnames.h"

#include <QHashFunctions>
#include <QStringView>
#include <utility>

#include "component.h"

namespace rtl {

namespace {

bool IsAscii(QStringView name) {
  for (const QChar c : name)
    if (c.unicode() >= 0x80) return false;
  return true;
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

// Filled to at most three quarters.
bool HasRoom(size_t slotCount, qsizetype count) { return size_t(count) * 4 <= slotCount * 3; }

// Names are nearly always ASCII, whose folding is plain lower case; Qt's
// general folding costs more than the rest of naming a record.
bool SameComponentName(const QString& x, const QString& y) {
  if (x.size() == y.size()) {
    for (qsizetype i = 0; i < x.size(); ++i) {
      const char16_t c = x[i].unicode();
      const char16_t d = y[i].unicode();
      if (c >= 0x80 || d >= 0x80) return x.toCaseFolded() == y.toCaseFolded();
      if (AsciiLower(c) != AsciiLower(d)) return false;
    }
    return true;
  }
  // Only folding beyond ASCII changes a length.
  return !(IsAscii(x) && IsAscii(y)) && x.toCaseFolded() == y.toCaseFolded();
}

}  // namespace

// Equal for names that are the same but for letter case. The process's seed
// keeps names chosen to collide from slowing a read down.
quint32 TComponentNames::Hash(const QString& name) {
  static constexpr qsizetype kShort = 64;
  const size_t seed = QHashSeed::globalSeed();
  const qsizetype n = name.size();
  if (n <= kShort) {
    char16_t folded[kShort];
    qsizetype i = 0;
    for (; i < n && name[i].unicode() < 0x80; ++i) folded[i] = AsciiLower(name[i].unicode());
    if (i == n) return quint32(qHash(QStringView(folded, n), seed));
  }
  return quint32(qHash(name.toCaseFolded(), seed));
}

TComponent* TComponentNames::Find(const QString& name) const {
  return FCount == 0 ? nullptr : Find(name, Hash(name));
}

TComponent* TComponentNames::Find(const QString& name, quint32 hash) const {
  if (FCount == 0) return nullptr;
  for (size_t i = hash & Mask();; i = (i + 1) & Mask()) {
    const TSlot& slot = FSlots[i];
    if (!slot.Component) return nullptr;
    if (slot.Hash == hash && SameComponentName(slot.Component->Name(), name)) return slot.Component;
  }
}

void TComponentNames::Insert(TComponent* component) { Insert(component, Hash(component->Name())); }

void TComponentNames::Insert(TComponent* component, quint32 hash) {
  Reserve(FCount + 1);
  Place(component, hash);
  ++FCount;
}

void TComponentNames::Remove(const TComponent* component) {
  if (FCount == 0) return;
  const quint32 hash = Hash(component->Name());
  for (size_t i = hash & Mask(); FSlots[i].Component; i = (i + 1) & Mask()) {
    if (FSlots[i].Component == component) {
      EraseAt(i);
      --FCount;
      return;
    }
  }
}

void TComponentNames::Reserve(qsizetype count) {
  if (HasRoom(FSlots.size(), count)) return;
  size_t size = 16;
  while (!HasRoom(size, count)) size *= 2;
  std::vector<TSlot> grown(size);  // the one allocation; may throw
  FSlots.swap(grown);              // grown now holds the old slots
  for (const TSlot& slot : grown)
    if (slot.Component) Place(slot.Component, slot.Hash);
}

void TComponentNames::Swap(TComponentNames& other) noexcept {
  FSlots.swap(other.FSlots);
  std::swap(FCount, other.FCount);
}

void TComponentNames::Clear() noexcept {
  FSlots = std::vector<TSlot>();  // gives the memory back
  FCount = 0;
}

void TComponentNames::Place(TComponent* component, quint32 hash) {
  size_t i = hash & Mask();
  while (FSlots[i].Component) i = (i + 1) & Mask();
  FSlots[i] = {component, hash};
}

// Shifts the rest of the run back so that no search stops early at the hole.
void TComponentNames::EraseAt(size_t hole) {
  for (size_t j = (hole + 1) & Mask(); FSlots[j].Component; j = (j + 1) & Mask()) {
    const size_t home = FSlots[j].Hash & Mask();
    // The entry may fill the hole unless its home lies after the hole.
    if (((j - home) & Mask()) >= ((j - hole) & Mask())) {
      FSlots[hole] = FSlots[j];
      hole = j;
    }
  }
  FSlots[hole] = {};
}

}  // namespace rtl

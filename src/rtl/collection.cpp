/*
 * Implements collections whose entries add themselves on construction and remove themselves on
 * destruction, so FItems changes only through entry lifetimes. Each such change, and each call to
 * Changed, takes a new change stamp. Clear and Delete work by deleting entries. Assign rebuilds
 * the collection from another one by adding a fresh entry for each source entry and letting that
 * entry copy its source.
 */
#include "collection.h"

#include <algorithm>

#include "errors.h"

namespace rtl {

const ClassInfo& TCollectionItem::StaticClassInfo() {
  static const ClassInfo info{QStringLiteral("TCollectionItem"), &TPersistent::StaticClassInfo(), nullptr, {}};
  return info;
}

TCollectionItem::TCollectionItem(TCollection* collection) : FCollection(collection) {
  if (!collection) return;
  // A record's named texts are a handful: one block for them, not four growing ones.
  if (collection->FItems.capacity() == 0) collection->FItems.reserve(8);
  collection->FItems.push_back(this);
  collection->Changed();
}

TCollectionItem::~TCollectionItem() {
  if (!FCollection) return;
  auto& items = FCollection->FItems;
  // Entries are mostly destroyed newest first: search from the end.
  auto it = std::find(items.rbegin(), items.rend(), this);
  // std::next(it).base() turns the reverse iterator into the forward iterator of the same element.
  if (it != items.rend()) items.erase(std::next(it).base());
  FCollection->Changed();
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  const auto& items = FCollection->FItems;
  return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

const ClassInfo& TCollection::StaticClassInfo() {
  static const ClassInfo info{QStringLiteral("TCollection"), &TPersistent::StaticClassInfo(), nullptr, {}};
  return info;
}

TCollection::TCollection(ItemFactory factory) : FFactory(factory) {}

TCollection::~TCollection() { Clear(); }

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count()) RaiseListIndexError(index);
  return FItems[index];
}

void TCollection::Delete(int index) { delete Items(index); }

// Each deletion removes the entry from FItems through its destructor, so the loop ends once the
// vector is empty.
void TCollection::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

void TCollection::Assign(TPersistent* source) {
  if (auto* other = dynamic_cast<TCollection*>(source)) {
    if (other == this) return;
    Clear();
    for (TCollectionItem* item : other->FItems) Add()->Assign(item);
    return;
  }
  TPersistent::Assign(source);
}

}  // namespace rtl

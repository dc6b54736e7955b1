#pragma once
// Collections: ordered entries of one entry class.
#include <vector>

#include "changestamp.h"
#include "persistent.h"
#include "smallblocks.h"

namespace rtl {

class TCollection;

class TCollectionItem : public TPersistent {
  RTL_DECLARE_CLASS(TCollectionItem)
 public:
  // The entry is appended to its collection.
  explicit TCollectionItem(TCollection* collection);
  // The entry leaves its collection.
  ~TCollectionItem() override;
  TCollectionItem(const TCollectionItem&) = delete;
  TCollectionItem& operator=(const TCollectionItem&) = delete;

  TCollection* Collection() const { return FCollection; }
  int Index() const;

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
};

class TCollection : public TPersistent {
  RTL_DECLARE_CLASS(TCollection)
 public:
  using ItemFactory = TCollectionItem* (*)(TCollection*);
  explicit TCollection(ItemFactory factory);
  ~TCollection() override;
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  TCollectionItem* Items(int index) const;
  // A new entry of the entry class at the end.
  TCollectionItem* Add() { return FFactory(this); }
  void Delete(int index);
  void Clear();
  void Assign(TPersistent* source) override;
  // A new stamp whenever an entry comes or goes, and at Changed: entries call
  // it when something that finds them (a name) changes.
  quint64 Stamp() const { return FStamp; }
  void Changed() { FStamp = NewChangeStamp(); }

 private:
  friend class TCollectionItem;
  ItemFactory FFactory;
  // A record's handful of named texts list their entries in a shared block.
  std::vector<TCollectionItem*, TSmallAllocator<TCollectionItem*>> FItems;
  quint64 FStamp = NewChangeStamp();
};

// Typed access for collections whose entries are all of class T.
template <class T>
class TTypedCollection : public TCollection {
 public:
  TTypedCollection() : TCollection([](TCollection* c) -> TCollectionItem* { return new T(c); }) {}
  // A factory that makes entries of class T some other way.
  explicit TTypedCollection(ItemFactory factory) : TCollection(factory) {}
  T* Items(int index) const { return static_cast<T*>(TCollection::Items(index)); }
  T* Add() { return static_cast<T*>(TCollection::Add()); }
};

}  // namespace rtl

#pragma once
// A string-list view over a collection of named entries: the entries' names
// are its strings. Shared by the named-text and named-binary views.
#include "rtl/collection.h"
#include "rtl/errors.h"
#include "rtl/strings.h"

namespace records {

template <class Entry>
class TNameListView : public rtl::TStrings {
 public:
  explicit TNameListView(rtl::TTypedCollection<Entry>* collection) : FCollection(collection) {}

  rtl::TTypedCollection<Entry>* Collection() const { return FCollection; }
  int GetCount() const override { return FCollection->Count(); }
  QString Get(int index) const override { return FCollection->Items(index)->Name(); }
  void Put(int index, const QString& s) override { FCollection->Items(index)->SetName(s); }
  void Clear() override { FCollection->Clear(); }
  void Delete(int index) override { FCollection->Delete(index); }

  // Appends an empty entry and moves every entry's contents from index on one
  // place towards the end, so entries keep their places and contents move.
  void Insert(int index, const QString& s) override {
    if (index < 0 || index > GetCount())
      throw rtl::EListError(QString::fromUtf8(rtl::msg::BadIndex));
    FCollection->Add();
    for (int p = GetCount() - 1; p > index; --p) {
      Entry* to = FCollection->Items(p);
      const Entry* from = FCollection->Items(p - 1);
      to->SetName(from->Name());
      to->CopyContentFrom(*from);
    }
    Entry* entry = FCollection->Items(index);
    entry->SetName(s);
    entry->ClearContent();
  }

 private:
  rtl::TTypedCollection<Entry>* FCollection;
};

}  // namespace records

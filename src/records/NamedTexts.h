#pragma once
// Named texts: a name with a text of any number of lines.
#include <cstddef>

#include "NameListView.h"

namespace records {

class TStringsCollection;
struct TTextBlock;

class TTextList : public rtl::TCollectionItem {
  RTL_DECLARE_CLASS(TTextList)
 public:
  explicit TTextList(rtl::TCollection* collection);

  QString Name() const { return FName; }
  void SetName(const QString& value);
  rtl::TStringList* Strings() const { return &FStrings; }
  rtl::TStrings* GetStrings() const { return &FStrings; }
  void SetStrings(rtl::TStrings* value);
  void Assign(rtl::TPersistent* value) override;

  // Every line followed by CR LF.
  QString FullText() const { return FStrings.Text(); }
  // The full text without trailing characters of code 32 or less.
  QString ReadText() const;
  void SetText(const QString& text);

  void CopyContentFrom(const TTextList& other) { FStrings.Assign(&other.FStrings); }
  void ClearContent() { FStrings.Clear(); }

  // An entry lives in its collection's block when there is room, otherwise in
  // a block of its own; either way delete releases it.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, TStringsCollection& collection);
  static void operator delete(void* entry);
  static void operator delete(void* entry, TStringsCollection& collection);

 private:
  QString FName;
  // Held in the entry: a file can hold millions of empty entries.
  mutable rtl::TStringList FStrings;
};

class TStringsCollection : public rtl::TTypedCollection<TTextList> {
  RTL_DECLARE_CLASS(TStringsCollection)
 public:
  TStringsCollection();
  ~TStringsCollection() override;
  TStringsCollection(const TStringsCollection&) = delete;
  TStringsCollection& operator=(const TStringsCollection&) = delete;

 private:
  friend class TTextList;
  // The first entries of a record share one block: reading a file would
  // otherwise allocate once for every named text.
  TTextBlock* FBlock = nullptr;
};

class TTextNameList : public TNameListView<TTextList> {
  RTL_DECLARE_CLASS(TTextNameList)
 public:
  using TNameListView::TNameListView;
  // The entry's own line list, live.
  rtl::TObject* GetObject(int index) const override;
  // Copies the lines of a string list into the entry.
  void PutObject(int index, rtl::TObject* object) override;
};

// Removes every trailing character whose code is 32 or less.
QString TrimRightControls(const QString& text);

}  // namespace records

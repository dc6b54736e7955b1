#pragma once
// Named binaries: a name with a block of bytes.
#include "NameListView.h"
#include "rtl/memorystream.h"

namespace records {

class TBinaryList : public rtl::TCollectionItem {
  RTL_DECLARE_CLASS(TBinaryList)
 public:
  explicit TBinaryList(rtl::TCollection* collection);

  QString Name() const { return FName; }
  void SetName(const QString& value) { FName = value; }
  rtl::TMemoryStream* Binary() const { return &Content(); }
  // Null empties the bytes; otherwise the whole content of value replaces them.
  void SetBinary(rtl::TMemoryStream* value);
  void Assign(rtl::TPersistent* value) override;
  void DefineProperties(rtl::TFiler& filer) override;

  void CopyContentFrom(const TBinaryList& other) { Content().SetBytes(other.Content().Bytes()); }
  void ClearContent() { Content().Clear(); }

 private:
  void ReadBinary(rtl::TMemoryStream& stream);
  void WriteBinary(rtl::TMemoryStream& stream);

  QString FName;
  // Made when first used: a file can hold millions of empty entries.
  rtl::TMemoryStream& Content() const;

  mutable std::unique_ptr<rtl::TMemoryStream> FBinary;
};

class TBinaryCollection : public rtl::TTypedCollection<TBinaryList> {
  RTL_DECLARE_CLASS(TBinaryCollection)
};

class TBinaryNameList : public TNameListView<TBinaryList> {
  RTL_DECLARE_CLASS(TBinaryNameList)
 public:
  using TNameListView::TNameListView;
  // The entry's memory stream, live.
  rtl::TObject* GetObject(int index) const override;
  // Null empties the entry; a memory stream is rewound and copied whole.
  void PutObject(int index, rtl::TObject* object) override;
};

}  // namespace records

#pragma once
// Data items: tree nodes with an identifier, named texts and named binaries.
#include "ChkStr.h"
#include "NamedBinaries.h"
#include "NamedTexts.h"

namespace records {

class TDataItem : public TCheckStringItem {
  RTL_DECLARE_CLASS(TDataItem)
 public:
  explicit TDataItem(rtl::TComponent* owner);
  ~TDataItem() override;

  void Assign(rtl::TPersistent* source) override;
  // Appends aItem as a child and numbers it from the enclosing vessel.
  void Add(TKSNode* aItem) override;

  quint32 ID() const { return FID; }
  void SetID(quint32 value) { FID = value; }
  QString Template() const { return FTemplate; }
  void SetTemplate(const QString& value) { FTemplate = value; }
  TStringsCollection* TextList() const { return &FTextList; }
  void SetTextList(TStringsCollection* value);
  TBinaryCollection* BinaryList() const { return &FBinaryList; }
  void SetBinaryList(TBinaryCollection* value);
  TTextNameList* GetDocuments() const { return &FDocuments; }
  TTextNameList* Documents() const { return &FDocuments; }
  TBinaryNameList* GetBinaries() const { return &FBinaries; }
  TBinaryNameList* Binaries() const { return &FBinaries; }

  // Named texts; a name finds the first entry of exactly that name.
  void AddDocument(const QString& name, const QString& data);
  bool GetTextByName(const QString& name, QString& data) const;
  QString GetStringByName(const QString& name) const;
  qint32 GetIntegerByName(const QString& name) const;
  bool GetBooleanByName(const QString& name) const;
  void SetTextByName(const QString& name, const QString& data);
  void AddTextByName(const QString& name, const QString& data);
  void SetIntegerByName(const QString& name, qint32 data);
  void SetBooleanByName(const QString& name, bool data);
  bool ChangeTextName(const QString& name, const QString& newName);
  void EditText(const QString& name, const QString& text) { SetTextByName(name, text); }
  bool GetTextByItemNumber(int itemNumber, QString& name, QString& data) const;
  void DeleteDocument(int index);
  TTextList* FindText(const QString& name) const;

  // Named binaries.
  void AddBinary(const QString& name, rtl::TObject* stream);
  void DeleteBinary(int index);
  TBinaryList* FindBinary(const QString& name) const;

 private:
  quint32 FID = 0;
  QString FTemplate;
  // Held in the record, not each in a block of its own: a file holds thousands
  // of records, and every allocation counts when they are read.
  mutable TStringsCollection FTextList;
  mutable TTextNameList FDocuments{&FTextList};
  mutable TBinaryCollection FBinaryList;
  mutable TBinaryNameList FBinaries{&FBinaryList};
};

}  // namespace records

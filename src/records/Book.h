#pragma once
// Books (vessels with a group tree and a search by named text) and the record
// kinds they hold.

#include "Vessel.h"
#include "rtl/changestamp.h"
#include "rtl/stringhash.h"

class QImage;  // pictures are encoded in BookBitmaps.cpp, the part that needs Qt Gui

namespace records {

class TRefItem : public TDataItem {
  RTL_DECLARE_CLASS(TRefItem)
 public:
  using TDataItem::TDataItem;
  void Assign(rtl::TPersistent* source) override;

  bool Selected() const { return FSelected; }
  void SetSelected(bool value) { FSelected = value; }
  qint32 Number() const { return FNumber; }
  void SetNumber(qint32 value) { FNumber = value; }
  qint32 ImageNumber() const { return FImageNumber; }
  void SetImageNumber(qint32 value) { FImageNumber = value; }

  // Stores the whole content of stream as the named binary; a non-empty text
  // also becomes the named text of the same name.
  void SetRichTextByName(const QString& name, rtl::TMemoryStream& stream, const QString& text);
  void SetBitmapByName(const QString& name, const QImage& bitmap);
  void SetRichTextByPText(const QString& name, const QString& pText);
  // Writes the named binary into stream at its position and puts the position back.
  void GetRichTextByName(const QString& name, rtl::TMemoryStream& stream) const;
  void GetBitmapByName(const QString& name, QImage& bitmap) const;

 private:
  void StoreBinary(const QString& name, rtl::TMemoryStream& source);

  bool FSelected = false;
  qint32 FNumber = 0;
  qint32 FImageNumber = 0;
};

class TGrpItem : public TDataItem {
  RTL_DECLARE_CLASS(TGrpItem)
 public:
  using TDataItem::TDataItem;
  void Assign(rtl::TPersistent* source) override;

  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool value) { FExpanded = value; }
  TDataItem* OtherVesselItem() const { return FOtherVesselItem; }
  void SetOtherVesselItem(TDataItem* value) { FOtherVesselItem = value; }
  QString IDs() const { return FIDs; }
  void SetIDs(const QString& value) { FIDs = value; }

 private:
  bool FExpanded = false;
  TDataItem* FOtherVesselItem = nullptr;  // not owned
  QString FIDs;
};

class TBook : public TVessel {
  RTL_DECLARE_CLASS(TBook)
 public:
  explicit TBook(rtl::TComponent* owner);
  ~TBook() override;

  // Made when first asked for: a file can hold millions of empty books.
  TGrpItem* GrpItems() const;
  void Add(TDataItem* item) override;
  void AddGrp(TGrpItem* oyaItem, TGrpItem* koItem);
  void SetPublishedGrpID(qint32 id);
  // The first record whose named text koumoku equals naiyou exactly, or null.
  // The record may be a data item of any kind.
  TDataItem* FindChildByText(const QString& koumoku, const QString& naiyou) const;
  // What FindChildByText(koumoku, text) gives, for every text of the book at
  // once: one pass, for callers that search many times in an unchanged book.
  rtl::TStringMap<TDataItem*> IndexByText(const QString& koumoku) const;

  void GetChildren(const GetChildProc& proc, rtl::TComponent* root) override;
  void SetChildOrder(rtl::TComponent* child, int order) override;

  // No two books of a process share it, also when one lives where another was.
  quint64 Identity() const { return FIdentity; }

 private:
  mutable TGrpItem* FGrpItems = nullptr;
  quint32 FPublishGrpID = 0;
  const quint64 FIdentity = rtl::NewChangeStamp();
};

// The book of that name among the container's components, or nullptr (also
// for no container).
TBook* FindBook(const rtl::TComponent* container, const QString& name);

// How many records the book holds; 0 for no book.
int RecordCount(const TBook* book);

}  // namespace records

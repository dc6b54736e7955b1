#pragma once
// String lists: ordered lines, each optionally carrying an object.
#include <QString>
#include <utility>
#include <vector>

#include "changestamp.h"
#include "persistent.h"
#include "smallblocks.h"

namespace rtl {

class TReader;

// Splits a whole text into lines at CR LF, lone CR and lone LF; a break at the
// very end starts no further line and the empty text gives none.
std::vector<QString> SplitLines(const QString& text);

// The lines of a text one at a time, cut as a string list's whole text cuts
// them: at CR LF, a lone CR and a lone LF, with no line after a final break.
class TTextLines {
 public:
  explicit TTextLines(QString text) : FText(std::move(text)) {}
  // The next line; false after the last.
  bool Next(QString& line);
  // The same as a view into the text, valid while this object lives.
  bool Next(QStringView& line);
  // Lines in all, counted without cutting them.
  qint64 Count() const;

 private:
  QString FText;
  qsizetype FPos = 0;
};

class TStrings : public TPersistent {
  RTL_DECLARE_CLASS(TStrings)
 public:
  virtual int GetCount() const = 0;
  virtual QString Get(int index) const = 0;
  virtual TObject* GetObject(int index) const;
  virtual void Put(int index, const QString& s);
  virtual void PutObject(int index, TObject* object);
  virtual void Clear() = 0;
  virtual void Delete(int index) = 0;
  virtual void Insert(int index, const QString& s) = 0;

  int Count() const { return GetCount(); }
  QString operator[](int index) const { return Get(index); }
  int Add(const QString& s);
  int AddObject(const QString& s, TObject* object);
  void InsertObject(int index, const QString& s, TObject* object);
  void AddStrings(const TStrings& other);
  // First line equal to s, letter case ignored, or -1.
  virtual int IndexOf(const QString& s) const;

  // Every line followed by CR LF.
  QString Text() const;
  void SetText(const QString& text);

  void Assign(TPersistent* source) override;
  void DefineProperties(TFiler& filer) override;

 protected:
  // The value of the defined property "Strings": replaces every line by the
  // texts of the list the reader is at.
  virtual void ReadLines(TReader& reader);
};

class TStringList : public TStrings {
  RTL_DECLARE_CLASS(TStringList)
 public:
  TStringList() = default;
  int GetCount() const override { return static_cast<int>(FItems.size()); }
  QString Get(int index) const override;
  TObject* GetObject(int index) const override;
  void Put(int index, const QString& s) override;
  void PutObject(int index, TObject* object) override;
  void Clear() override {
    FItems.clear();
    FStamp = NewChangeStamp();
  }
  void Delete(int index) override;
  void Insert(int index, const QString& s) override;
  // Replaces all lines by these, without objects.
  void SetLines(std::vector<QString> lines);
  // A new stamp at every change of a line or an object.
  quint64 Stamp() const { return FStamp; }

 protected:
  // Takes each text read over instead of copying it.
  void ReadLines(TReader& reader) override;

 private:
  struct Item {
    QString text;
    TObject* object = nullptr;
  };
  void CheckIndex(int index) const;
  // A vector, not a list with room for a line inside: a file can hold
  // millions of named texts without lines, and each would carry the room.
  // One or two lines take their place in a shared block.
  std::vector<Item, TSmallAllocator<Item>> FItems;
  quint64 FStamp = NewChangeStamp();
};

}  // namespace rtl

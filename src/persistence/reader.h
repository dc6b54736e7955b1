#pragma once
// The component stream reader: rebuilds a component tree from a stream held in
// memory into an existing root component (the container). Every length is
// checked against the bytes that remain; nesting is bounded.
#include <QByteArrayView>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "bytecursor.h"
#include "rtl/component.h"
#include "rtl/filer.h"
#include "valuetype.h"

namespace rtl {
class TCollection;
class TCollectionItem;
struct PropInfo;
}  // namespace rtl

namespace persistence {

// Components, collections and lists nested deeper than this end the read with
// the invalid-stream error.
inline constexpr int kMaxNestingDepth = 200;

// Short texts of one read share blocks of memory instead of taking one each: a
// character file holds tens of thousands. Each text is a string of its own to
// everyone else; one that is changed later is copied out first, as any shared
// string is. A block lives as long as a text in it.
class TTextBlocks {
 public:
  // Room for a text of size code units and its terminating zero, or null when
  // the text is long enough to take memory of its own.
  char16_t* Room(qsizetype size);
  // The text of size code units written into the room last given.
  QString Take(char16_t* at, qsizetype size);

 private:
  static constexpr qsizetype kBlockSize = 8192;
  static constexpr qsizetype kMaxShared = 256;
  QString FBlock;  // holds the block while texts are being added
  qsizetype FUsed = 0;
};

class TStreamReader final : public rtl::TReader {
 public:
  // The reader keeps a view: the bytes must outlive it. When owner holds
  // them, binaries share owner's block instead of copying their bytes.
  explicit TStreamReader(QByteArrayView data, const QByteArray* owner = nullptr)
      : FIn(data), FOwner(owner) {}
  explicit TStreamReader(QByteArray&&) = delete;

  // Told the bytes read so far every so often while components are read, so
  // that a long read can show its progress or give way.
  void SetProgress(std::function<void(qint64 done)> report) { FProgress = std::move(report); }

  // The four signature bytes: data that ends before them is the read error,
  // other bytes the invalid-stream error.
  void ReadSignature();

  // Reads the whole stream into root, renames root by the stored name, resolves
  // references and calls Loaded. Returns root.
  rtl::TComponent* ReadRootComponent(rtl::TComponent* root);

  void DefineProperty(const char* name, const ReadProc& read, const WriteProc& write,
                      bool hasData) override;
  void DefineBinaryProperty(const char* name, const StreamProc& read, const StreamProc& write,
                            bool hasData) override;

  qint32 ReadInteger() override;
  qint64 ReadInt64() override;
  QString ReadString() override;
  bool ReadBoolean() override;
  QString ReadIdent() override;
  long double ReadFloat() override;
  void ReadListBegin() override;
  void ReadListEnd() override;
  bool EndOfList() override;

  // A text property's value. Short texts repeat in every record (the names of
  // the named texts): the first few distinct ones are kept and shared, and a
  // kept one is returned as such (valid until the next read); any other text
  // is read into text.
  const QString& ReadPropertyText(QString& text);

  TValueType NextValue() const { return static_cast<TValueType>(FIn.Peek()); }
  TValueType ReadValue() { return static_cast<TValueType>(FIn.ReadByte()); }
  // A component name from its UTF-8 bytes.
  QString DecodeComponentName(QByteArrayView bytes);
  // A short string's bytes, pointing into the stream.
  QByteArrayView ReadShortBytes();
  // A vaBinary value's bytes, pointing into the stream.
  QByteArrayView ReadBinaryBytes();
  void SkipValue();
  void SkipProperty();
  // Skips a component's properties and children; with header, its flags, class
  // name and name first.
  void SkipComponent(bool header);
  const ByteCursor& Input() const { return FIn; }

 private:
  class DepthGuard;
  struct Fixup {
    rtl::TPersistent* instance;
    const rtl::PropInfo* prop;
    QString name;
    std::vector<rtl::TCollectionItem*> items;  // collection items it was read inside
  };

  void RenameRoot(const QString& name);
  void ReadBody(rtl::TComponent* component);
  void ReadChildComponent(rtl::TComponent* parent);
  void ReadProperty(rtl::TPersistent* instance);
  void ReadPropertyValue(rtl::TPersistent* instance, const rtl::PropInfo& prop);
  void ReadObjectValue(rtl::TPersistent* instance, const rtl::PropInfo& prop);
  bool ReadDefinedProperty(rtl::TPersistent* instance, QByteArrayView name);
  void ReadCollection(rtl::TCollection* collection);
  void SkipCollection();
  void DropFixupsInside(const rtl::TCollection& collection);
  void ResolveReferences();
  rtl::TComponent* FindReference(const QString& name) const;
  const rtl::ClassInfo* FindComponentClass(QByteArrayView name);
  bool PendingMatches(const char* name) const;
  const rtl::PropInfo* FindProp(const rtl::TPersistent& instance, QByteArrayView name);

  ByteCursor FIn;
  rtl::TComponent* FRoot = nullptr;
  std::vector<rtl::TComponent*> FLoaded;
  std::vector<Fixup> FFixups;
  qsizetype FFixupsInItems = 0;  // fixups read inside collection items
  std::vector<rtl::TCollectionItem*> FItemStack;
  std::vector<std::pair<QByteArray, const rtl::ClassInfo*>> FClassCache;
  struct PropHint {
    const rtl::ClassInfo* info;
    size_t next;  // where the search for the next property of this class starts
  };
  std::array<PropHint, 16> FPropHints{};
  QByteArrayView FPendingName;  // the defined property being looked for
  bool FPendingTaken = false;
  int FDepth = 0;
  static constexpr size_t kMaxSharedTexts = 16;
  std::vector<std::pair<QByteArray, QString>> FSharedTexts;
  TTextBlocks FTextBlocks;
  size_t FLastSharedText = 0;
  const QByteArray* FOwner = nullptr;
  const char* FStart = FIn.Current();
  std::function<void(qint64)> FProgress;
  qint64 FNextReport = 0;
};

// Reads a component stream into root (which must exist) and returns root.
rtl::TComponent* ReadComponentStream(QByteArrayView data, rtl::TComponent* root,
                                     const QByteArray* owner = nullptr);
// Raises the error that reading a stream that begins with head would raise at
// its signature, if any.
void CheckStreamSignature(QByteArrayView head);

}  // namespace persistence

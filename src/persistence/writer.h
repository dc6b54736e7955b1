#pragma once
// The component stream writer: walks a component tree through the property
// tables and the DefineProperties/GetChildren hooks and appends the stream to
// one byte buffer.
#include <QByteArray>
#include <QStringView>
#include <utility>
#include <vector>

#include "rtl/component.h"
#include "rtl/filer.h"
#include "valuetype.h"

namespace rtl {
class TCollection;
struct PropInfo;
}  // namespace rtl

namespace persistence {

// A large byte block that the writer leaves out of its buffer, to be written
// in place from where it already is in memory: it belongs at offset `at` of
// the finished output, counted without the blocks before it.
struct TDeferredBlock {
  qsizetype at;
  QByteArray bytes;
};

class TStreamWriter final : public rtl::TWriter {
 public:
  // Appends to out; out is not cleared. The writer fills out through a raw
  // pointer: out holds exactly the bytes written after Flush() or once the
  // writer is gone.
  explicit TStreamWriter(QByteArray& out);
  ~TStreamWriter() override { Flush(); }
  TStreamWriter(const TStreamWriter&) = delete;
  TStreamWriter& operator=(const TStreamWriter&) = delete;
  void Flush();
  // From now on binaries of at least kDeferredSize bytes go to blocks instead
  // of the buffer (their tag and length still go to the buffer).
  void DeferLargeBinaries(std::vector<TDeferredBlock>* blocks) { FDeferred = blocks; }
  static constexpr qsizetype kDeferredSize = 64 * 1024;

  void WriteSignature();
  // The signature, then root with everything below it.
  void WriteRootComponent(rtl::TComponent* root);
  // One component: header, properties, children.
  void WriteComponent(rtl::TComponent* component);
  // The streamed and defined properties of an object, without the end marker.
  void WriteProperties(rtl::TPersistent& instance);

  void DefineProperty(const char* name, const ReadProc& read, const WriteProc& write,
                      bool hasData) override;
  void DefineBinaryProperty(const char* name, const StreamProc& read, const StreamProc& write,
                            bool hasData) override;

  void WriteInteger(qint32 value) override;
  void WriteInt64(qint64 value) override;
  void WriteString(const QString& value) override;
  void WriteBoolean(bool value) override;
  void WriteIdent(const QString& ident) override;
  void WriteFloat(long double value) override;
  void WriteListBegin() override;
  void WriteListEnd() override;
  void WriteText(QStringView value);
  void WriteBinary(const char* data, qint64 size);

  void WriteValueType(TValueType type) { PutByte(static_cast<char>(type)); }
  // A short string; a UTF-8 form longer than 255 bytes becomes the empty one.
  void WriteShortString(QStringView text);

 private:
  void WriteProperty(rtl::TPersistent& instance, const rtl::PropInfo& prop);
  void WriteObject(const QByteArray& name, rtl::TPersistent& object);
  void WriteCollection(rtl::TCollection& collection);
  void WritePropPath(const char* name, qsizetype size);
  void WriteClassName(const rtl::TComponent& component);
  QString ReferenceName(const rtl::TComponent& component) const;
  void PutInt32(qint32 value);
  void WriteBinaryHeader(qint64 size);
  // Room for count more bytes; returns where they go.
  char* Reserve(qsizetype count) {
    if (FCapacity - FSize < count) Grow(count);
    char* at = FData + FSize;
    FSize += count;
    return at;
  }
  void Grow(qsizetype count);
  void Put(const void* bytes, qsizetype count);
  void PutByte(char byte) { *Reserve(1) = byte; }

  QByteArray& FOut;
  char* FData = nullptr;
  qsizetype FSize = 0;      // bytes written, from the start of FOut
  qsizetype FCapacity = 0;  // bytes FOut holds
  // The property path of the enclosing object properties is FPrefix from
  // FPrefixBase on; a component or collection item starts a new one.
  QByteArray FPrefix;
  qsizetype FPrefixBase = 0;
  rtl::TComponent* FRoot = nullptr;
  std::vector<std::pair<const rtl::ClassInfo*, QByteArray>> FClassNames;
  std::vector<TDeferredBlock>* FDeferred = nullptr;
};

// The stream of root and everything below it.
QByteArray WriteComponentStream(rtl::TComponent* root);
// Appends the stream of root to out; with deferred, large binaries go there
// instead of into out.
void AppendComponentStream(rtl::TComponent* root, QByteArray& out,
                           std::vector<TDeferredBlock>* deferred = nullptr);

}  // namespace persistence

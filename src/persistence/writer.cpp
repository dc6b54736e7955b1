/*
 * Turns a component tree into the filer stream: a signature, then for each component its class
 * name, name, properties, a zero byte, its children and another zero byte. TStreamWriter writes
 * straight into the caller's QByteArray through a raw pointer with its own size and capacity. It
 * grows the array in large steps and cuts it back to the written bytes in Flush. Properties of
 * nested objects put a dotted prefix before each name, and components and collection items start
 * the prefix anew through FPrefixBase. With a deferred list set, binaries of at least
 * kDeferredSize bytes leave only their tag and length in the buffer, and their bytes go to the
 * list with the offset they belong at.
 */
#include "writer.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <limits>

#include "extended.h"
#include "rtl/collection.h"
#include "rtl/errors.h"
#include "rtl/memorystream.h"
#include "textrule.h"

namespace persistence {

namespace {

// The comparison ignores case, so "TRUE" and "true" both become the boolean tag in WriteIdent.
bool SameIdent(const QString& ident, QLatin1StringView word) {
  return ident.compare(word, Qt::CaseInsensitive) == 0;
}

// Raised for lengths that do not fit the stream's signed 32-bit length fields, before any byte of
// the value is written.
[[noreturn]] void RaiseTooLarge() {
  throw rtl::EWriteError(QString::fromUtf8(rtl::msg::WriteError));
}

}  // namespace

// FSize starts at the existing size, so writing appends after what out already holds. Capacity
// equals size, so the first Reserve grows the array.
TStreamWriter::TStreamWriter(QByteArray& out)
    : FOut(out), FData(out.data()), FSize(out.size()), FCapacity(out.size()) {}

// The first resize asks for at least 4096 bytes. The second takes all the capacity that was
// allocated, so the following Reserve calls need no reallocation. FData is read again because
// resizing may move the block, so pointers from earlier Reserve calls must not be kept across
// writes.
void TStreamWriter::Grow(qsizetype count) {
  // QByteArray grows its block geometrically; then all of it is ours to fill.
  FOut.resize(std::max(FSize + count, qsizetype(4096)));
  FOut.resize(std::max(FOut.size(), FOut.capacity()));
  FData = FOut.data();
  FCapacity = FOut.size();
}

// The destructor calls this. Afterwards capacity equals size, so the next write grows the array
// again.
void TStreamWriter::Flush() {
  FOut.resize(FSize);
  FData = FOut.data();
  FCapacity = FSize;
}

// With a count of zero nothing is copied and bytes is never read.
void TStreamWriter::Put(const void* bytes, qsizetype count) {
  if (count > 0) std::memcpy(Reserve(count), bytes, count);
}

// The value is written as 4 bytes, little-endian, whatever the host order.
void TStreamWriter::PutInt32(qint32 value) { qToLittleEndian(value, Reserve(4)); }

void TStreamWriter::WriteSignature() { Put(kFilerSignature, 4); }

// FRoot is set first, so a property that points at root is written as "Owner" and GetChildren
// receives root.
void TStreamWriter::WriteRootComponent(rtl::TComponent* root) {
  FRoot = root;
  WriteSignature();
  WriteComponent(root);
}

// The UTF-8 name of each class is converted once and kept in FClassNames; later components of that
// class find it by a linear search. A name over 255 bytes is written, and kept, as the empty name.
void TStreamWriter::WriteClassName(const rtl::TComponent& component) {
  const rtl::ClassInfo* info = &component.GetClassInfo();
  for (const auto& [cls, utf8] : FClassNames) {
    if (cls == info) {
      PutByte(static_cast<char>(utf8.size()));
      Put(utf8.constData(), utf8.size());
      return;
    }
  }
  QByteArray utf8 = info->name.toUtf8();
  if (utf8.size() > 255) utf8.clear();
  PutByte(static_cast<char>(utf8.size()));
  Put(utf8.constData(), utf8.size());
  FClassNames.emplace_back(info, std::move(utf8));
}

// Setting FPrefixBase to the current prefix length makes the component's own property names start
// without a prefix. The first zero byte ends the property list and the second ends the list of
// children, which are written recursively.
void TStreamWriter::WriteComponent(rtl::TComponent* component) {
  if (!FRoot) FRoot = component;
  WriteClassName(*component);
  WriteShortString(component->Name());
  const qsizetype savedBase = std::exchange(FPrefixBase, FPrefix.size());
  WriteProperties(*component);
  FPrefixBase = savedBase;
  PutByte('\0');
  component->GetChildren([this](rtl::TComponent* child) { WriteComponent(child); }, FRoot);
  PutByte('\0');
}

// Published properties come first, in class-information order. Then DefineProperties calls back
// DefineProperty and DefineBinaryProperty.
void TStreamWriter::WriteProperties(rtl::TPersistent& instance) {
  for (const rtl::PropInfo* prop : instance.GetClassInfo().AllProps())
    WriteProperty(instance, *prop);
  instance.DefineProperties(*this);
}

// Each kind leaves out its empty value (the declared default, an empty string, zero, or null), so
// absent properties cost no bytes.
void TStreamWriter::WriteProperty(rtl::TPersistent& instance, const rtl::PropInfo& prop) {
  if (!prop.stored || !prop.IsWritable()) return;
  switch (prop.kind) {
    case rtl::PropKind::Integer:
    case rtl::PropKind::Cardinal:
    // Integer and Cardinal values are cut to 32 bits: the Cardinal 3000000000 is written as the
    // Int32 -1294967296. An enumeration inside its name table is written as the name, and outside
    // it as a number.
    case rtl::PropKind::Enumeration: {
      const qint64 value = prop.getOrd(instance);
      if (prop.defaultValue && *prop.defaultValue == value) return;
      WritePropPath(prop.name.constData(), prop.name.size());
      if (prop.kind != rtl::PropKind::Enumeration)
        WriteInteger(static_cast<qint32>(static_cast<quint32>(value)));
      else if (value >= 0 && value < prop.enumNames.size())
        WriteIdent(prop.enumNames[value]);
      else
        WriteInteger(static_cast<qint32>(value));
      return;
    }
    case rtl::PropKind::String: {
      const QString value = prop.getStr(instance);
      if (value.isEmpty()) return;
      WritePropPath(prop.name.constData(), prop.name.size());
      WriteText(value);
      return;
    }
    case rtl::PropKind::Float: {
      const long double value = prop.getFloat(instance);
      if (value == 0) return;
      WritePropPath(prop.name.constData(), prop.name.size());
      WriteFloat(value);
      return;
    }
    // A non-component object is not tagged itself; WriteObject writes its properties under dotted
    // names.
    case rtl::PropKind::Object:
    case rtl::PropKind::ComponentRef: {
      rtl::TPersistent* value = prop.getObj(instance);
      if (!value) return;
      if (value->GetClassInfo().InheritsFrom(rtl::TComponent::StaticClassInfo())) {
        auto* component = static_cast<rtl::TComponent*>(value);
        // A component is written as a reference, and only when it has a name.
        if (component->Name().isEmpty()) return;
        WritePropPath(prop.name.constData(), prop.name.size());
        WriteIdent(ReferenceName(*component));
        return;
      }
      WriteObject(prop.name, *value);
      return;
    }
  }
}

// The name and a dot are added to the prefix while the object's properties are written; for
// example, Size inside Font becomes "Font.Size". A collection is then also written under the bare
// name as a collection value.
void TStreamWriter::WriteObject(const QByteArray& name, rtl::TPersistent& object) {
  const qsizetype saved = FPrefix.size();
  FPrefix.append(name);
  FPrefix.append('.');
  WriteProperties(object);
  FPrefix.truncate(saved);
  // Class information instead of dynamic_cast: it is a pointer walk, and the
  // writer asks this for every named text of every record.
  if (object.GetClassInfo().InheritsFrom(rtl::TCollection::StaticClassInfo())) {
    WritePropPath(name.constData(), name.size());
    WriteCollection(static_cast<rtl::TCollection&>(object));
  }
}

// Each item is written as vaList, its properties, then vaNull; a final vaNull closes the
// collection.
void TStreamWriter::WriteCollection(rtl::TCollection& collection) {
  WriteValueType(TValueType::vaCollection);
  // The properties of an item carry no prefix.
  const qsizetype savedBase = std::exchange(FPrefixBase, FPrefix.size());
  for (int i = 0; i < collection.Count(); ++i) {
    WriteValueType(TValueType::vaList);
    WriteProperties(*collection.Items(i));
    WriteValueType(TValueType::vaNull);
  }
  WriteValueType(TValueType::vaNull);
  FPrefixBase = savedBase;
}

// A component owned by a named owner other than root is written as "OwnerName.Name", for example
// "Book1.Item3". Otherwise only its own name is written.
QString TStreamWriter::ReferenceName(const rtl::TComponent& component) const {
  if (&component == FRoot) return QStringLiteral("Owner");
  const rtl::TComponent* owner = component.Owner();
  if (owner && owner != FRoot && !owner->Name().isEmpty())
    return owner->Name() + u'.' + component.Name();
  return component.Name();
}

// This writes a length byte, then the part of FPrefix from FPrefixBase on, then the name. With
// FPrefix "Font.", base 0 and name "Size", that is length 9 followed by "Font.Size". A path over
// 255 bytes is written as a zero length byte alone.
void TStreamWriter::WritePropPath(const char* name, qsizetype size) {
  const qsizetype prefix = FPrefix.size() - FPrefixBase;
  const qsizetype total = prefix + size;
  if (total > 255) {
    PutByte('\0');
    return;
  }
  char* out = Reserve(1 + total);
  *out++ = static_cast<char>(total);
  if (prefix > 0) std::memcpy(out, FPrefix.constData() + FPrefixBase, prefix);
  std::memcpy(out + prefix, name, size);
}

// Text of at most 255 units that is all ASCII is copied unit by unit without conversion. Any other
// text goes through UTF-8.
void TStreamWriter::WriteShortString(QStringView text) {
  const qsizetype n = text.size();
  if (n <= 255) {
    const char16_t* p = text.utf16();
    qsizetype i = 0;
    while (i < n && p[i] < 0x80) ++i;
    if (i == n) {
      char* out = Reserve(1 + n);
      *out++ = static_cast<char>(n);
      for (i = 0; i < n; ++i) out[i] = static_cast<char>(p[i]);
      return;
    }
  }
  const QByteArray utf8 = text.toUtf8();
  if (utf8.size() > 255) {
    PutByte('\0');
    return;
  }
  PutByte(static_cast<char>(utf8.size()));
  Put(utf8.constData(), utf8.size());
}

// The read callback is not used here. The callback writes the values after the name.
void TStreamWriter::DefineProperty(const char* name, const ReadProc&, const WriteProc& write,
                                   bool hasData) {
  if (!hasData || !write) return;
  WritePropPath(name, static_cast<qsizetype>(qstrlen(name)));
  write(*this);
}

// Staging is needed because the length must come before the bytes. A deferred block is recorded at
// FSize, just after its header in this buffer; that offset does not count earlier deferred blocks,
// as TDeferredBlock requires.
void TStreamWriter::DefineBinaryProperty(const char* name, const StreamProc&,
                                         const StreamProc& write, bool hasData) {
  if (!hasData || !write) return;
  WritePropPath(name, static_cast<qsizetype>(qstrlen(name)));
  rtl::TMemoryStream staging;
  write(staging);
  if (FDeferred && staging.Size() >= kDeferredSize) {
    WriteBinaryHeader(staging.Size());
    FDeferred->push_back({FSize, staging.Bytes()});
    return;
  }
  WriteBinary(staging.Memory(), staging.Size());
}

void TStreamWriter::WriteBinaryHeader(qint64 size) {
  if (size > std::numeric_limits<qint32>::max()) RaiseTooLarge();
  WriteValueType(TValueType::vaBinary);
  PutInt32(static_cast<qint32>(size));
}

void TStreamWriter::WriteBinary(const char* data, qint64 size) {
  WriteBinaryHeader(size);
  Put(data, size);
}

// The smallest of three forms is used: -1 becomes vaInt8 FF, 200 becomes vaInt16 C8 00, and 70000
// becomes vaInt32.
void TStreamWriter::WriteInteger(qint32 value) {
  if (value >= -128 && value <= 127) {
    char* out = Reserve(2);
    out[0] = static_cast<char>(TValueType::vaInt8);
    out[1] = static_cast<char>(value);
  } else if (value >= -32768 && value <= 32767) {
    WriteValueType(TValueType::vaInt16);
    qToLittleEndian(static_cast<qint16>(value), Reserve(2));
  } else {
    WriteValueType(TValueType::vaInt32);
    PutInt32(value);
  }
}

// Values that fit 32 bits take the shorter integer tags, and only larger ones take 8 bytes.
void TStreamWriter::WriteInt64(qint64 value) {
  if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()) {
    WriteInteger(static_cast<qint32>(value));
    return;
  }
  WriteValueType(TValueType::vaInt64);
  qToLittleEndian(value, Reserve(8));
}

void TStreamWriter::WriteString(const QString& value) { WriteText(value); }

// When UTF-8 needs at least 2 bytes per UTF-16 unit, UTF-16 is no larger. For example, "日本" (2
// units, 6 UTF-8 bytes) becomes vaWString, while "aé" (2 units, 3 bytes) becomes vaUTF8String. The
// check keeps 2*n within qint32.
void TStreamWriter::WriteText(QStringView value) {
  const qsizetype n = value.size();
  const TextMeasure m = MeasureUtf8(value);
  if (m.utf8Size >= 2 * n) {
    if (n > std::numeric_limits<qint32>::max() / 2) RaiseTooLarge();
    WriteValueType(TValueType::vaWString);
    PutInt32(static_cast<qint32>(n));
    char* out = Reserve(2 * n);
    const char16_t* p = value.utf16();
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
      if (n > 0) std::memcpy(out, p, 2 * n);
    } else {
      for (qsizetype i = 0; i < n; ++i) qToLittleEndian(static_cast<quint16>(p[i]), out + 2 * i);
    }
    return;
  }
  if (m.utf8Size > std::numeric_limits<qint32>::max()) RaiseTooLarge();
  if (m.nonAscii) {
    const QByteArray utf8 = ToUtf8(value, m);
    WriteValueType(TValueType::vaUTF8String);
    PutInt32(static_cast<qint32>(utf8.size()));
    Put(utf8.constData(), utf8.size());
    return;
  }
  // Only ASCII remains.
  if (m.utf8Size <= 255) {
    // ASCII of up to 255 bytes takes a one-byte length; 300 characters would take vaLString with a
    // 4-byte length of 300.
    WriteValueType(TValueType::vaString);
    PutByte(static_cast<char>(m.utf8Size));
  } else {
    WriteValueType(TValueType::vaLString);
    PutInt32(static_cast<qint32>(m.utf8Size));
  }
  // Every unit here is below 0x80, so it is copied as one byte.
  char* out = Reserve(n);
  const char16_t* p = value.utf16();
  for (qsizetype i = 0; i < n; ++i) out[i] = static_cast<char>(p[i]);
}

void TStreamWriter::WriteBoolean(bool value) {
  WriteValueType(value ? TValueType::vaTrue : TValueType::vaFalse);
}

// An identifier spelled like one of these words, in any case, is written as that tag and not as
// vaIdent.
void TStreamWriter::WriteIdent(const QString& ident) {
  if (SameIdent(ident, QLatin1StringView("False"))) {
    WriteValueType(TValueType::vaFalse);
  } else if (SameIdent(ident, QLatin1StringView("True"))) {
    WriteValueType(TValueType::vaTrue);
  } else if (SameIdent(ident, QLatin1StringView("Null"))) {
    WriteValueType(TValueType::vaNull);
  } else if (SameIdent(ident, QLatin1StringView("nil"))) {
    WriteValueType(TValueType::vaNil);
  } else {
    WriteValueType(TValueType::vaIdent);
    WriteShortString(ident);
  }
}

// Each float takes the 10-byte extended form, whatever precision it came from.
void TStreamWriter::WriteFloat(long double value) {
  WriteValueType(TValueType::vaExtended);
  PutExtended(value, Reserve(kExtendedSize));
}

void TStreamWriter::WriteListBegin() { WriteValueType(TValueType::vaList); }
void TStreamWriter::WriteListEnd() { WriteValueType(TValueType::vaNull); }

// The writer is destroyed on return, which flushes out to exactly the bytes written. Without
// deferred, every binary stays in out.
void AppendComponentStream(rtl::TComponent* root, QByteArray& out,
                           std::vector<TDeferredBlock>* deferred) {
  TStreamWriter writer(out);
  writer.DeferLargeBinaries(deferred);
  writer.WriteRootComponent(root);
}

// No binaries are deferred here, so the result is the whole stream.
QByteArray WriteComponentStream(rtl::TComponent* root) {
  QByteArray out;
  AppendComponentStream(root, out);
  return out;
}

}  // namespace persistence

#include "writer.h"

#include <QtEndian>
#include <limits>

#include "extended.h"
#include "rtl/collection.h"
#include "rtl/errors.h"
#include "rtl/memorystream.h"
#include "textrule.h"

namespace persistence {

namespace {

bool SameIdent(const QString& ident, QLatin1StringView word) {
  return ident.compare(word, Qt::CaseInsensitive) == 0;
}

[[noreturn]] void RaiseTooLarge() {
  throw rtl::EWriteError(QString::fromUtf8(rtl::msg::WriteError));
}

}  // namespace

void TStreamWriter::PutInt32(qint32 value) {
  const qint32 le = qToLittleEndian(value);
  FOut.append(reinterpret_cast<const char*>(&le), 4);
}

void TStreamWriter::WriteSignature() { FOut.append(kFilerSignature, 4); }

void TStreamWriter::WriteRootComponent(rtl::TComponent* root) {
  FRoot = root;
  WriteSignature();
  WriteComponent(root);
}

void TStreamWriter::WriteClassName(const rtl::TComponent& component) {
  const rtl::ClassInfo* info = &component.GetClassInfo();
  for (const auto& [cls, utf8] : FClassNames) {
    if (cls == info) {
      FOut.append(static_cast<char>(utf8.size()));
      FOut.append(utf8);
      return;
    }
  }
  QByteArray utf8 = info->name.toUtf8();
  if (utf8.size() > 255) utf8.clear();
  FOut.append(static_cast<char>(utf8.size()));
  FOut.append(utf8);
  FClassNames.emplace_back(info, std::move(utf8));
}

void TStreamWriter::WriteComponent(rtl::TComponent* component) {
  if (!FRoot) FRoot = component;
  WriteClassName(*component);
  WriteShortString(component->Name());
  FPrefix.clear();
  WriteProperties(*component);
  FOut.append('\0');
  component->GetChildren([this](rtl::TComponent* child) { WriteComponent(child); }, FRoot);
  FOut.append('\0');
}

void TStreamWriter::WriteProperties(rtl::TPersistent& instance) {
  for (const rtl::PropInfo* prop : instance.GetClassInfo().AllProps()) WriteProperty(instance, *prop);
  instance.DefineProperties(*this);
}

void TStreamWriter::WriteProperty(rtl::TPersistent& instance, const rtl::PropInfo& prop) {
  if (!prop.stored || !prop.IsWritable()) return;
  switch (prop.kind) {
    case rtl::PropKind::Integer:
    case rtl::PropKind::Cardinal:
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
    case rtl::PropKind::Object:
    case rtl::PropKind::ComponentRef: {
      rtl::TPersistent* value = prop.getObj(instance);
      if (!value) return;
      if (auto* component = dynamic_cast<rtl::TComponent*>(value)) {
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

void TStreamWriter::WriteObject(const QByteArray& name, rtl::TPersistent& object) {
  const qsizetype saved = FPrefix.size();
  FPrefix.append(name);
  FPrefix.append('.');
  WriteProperties(object);
  FPrefix.truncate(saved);
  if (auto* collection = dynamic_cast<rtl::TCollection*>(&object)) {
    WritePropPath(name.constData(), name.size());
    WriteCollection(*collection);
  }
}

void TStreamWriter::WriteCollection(rtl::TCollection& collection) {
  WriteValueType(TValueType::vaCollection);
  const QByteArray saved = std::exchange(FPrefix, QByteArray());
  for (int i = 0; i < collection.Count(); ++i) {
    WriteValueType(TValueType::vaList);
    WriteProperties(*collection.Items(i));
    WriteValueType(TValueType::vaNull);
  }
  WriteValueType(TValueType::vaNull);
  FPrefix = saved;
}

QString TStreamWriter::ReferenceName(const rtl::TComponent& component) const {
  if (&component == FRoot) return QStringLiteral("Owner");
  const rtl::TComponent* owner = component.Owner();
  if (owner && owner != FRoot && !owner->Name().isEmpty())
    return owner->Name() + u'.' + component.Name();
  return component.Name();
}

void TStreamWriter::WritePropPath(const char* name, qsizetype size) {
  const qsizetype total = FPrefix.size() + size;
  if (total > 255) {
    FOut.append('\0');
    return;
  }
  FOut.append(static_cast<char>(total));
  FOut.append(FPrefix);
  FOut.append(name, size);
}

void TStreamWriter::WriteShortString(QStringView text) {
  const qsizetype n = text.size();
  if (n <= 255) {
    const char16_t* p = text.utf16();
    qsizetype i = 0;
    while (i < n && p[i] < 0x80) ++i;
    if (i == n) {
      const qsizetype start = FOut.size();
      FOut.resize(start + 1 + n);
      char* out = FOut.data() + start;
      *out++ = static_cast<char>(n);
      for (i = 0; i < n; ++i) out[i] = static_cast<char>(p[i]);
      return;
    }
  }
  const QByteArray utf8 = text.toUtf8();
  if (utf8.size() > 255) {
    FOut.append('\0');
    return;
  }
  FOut.append(static_cast<char>(utf8.size()));
  FOut.append(utf8);
}

void TStreamWriter::DefineProperty(const char* name, const ReadProc&, const WriteProc& write,
                                   bool hasData) {
  if (!hasData || !write) return;
  WritePropPath(name, static_cast<qsizetype>(qstrlen(name)));
  write(*this);
}

void TStreamWriter::DefineBinaryProperty(const char* name, const StreamProc&,
                                         const StreamProc& write, bool hasData) {
  if (!hasData || !write) return;
  WritePropPath(name, static_cast<qsizetype>(qstrlen(name)));
  rtl::TMemoryStream staging;
  write(staging);
  WriteBinary(staging.Memory(), staging.Size());
}

void TStreamWriter::WriteBinary(const char* data, qint64 size) {
  if (size > std::numeric_limits<qint32>::max()) RaiseTooLarge();
  WriteValueType(TValueType::vaBinary);
  PutInt32(static_cast<qint32>(size));
  FOut.append(data, size);
}

void TStreamWriter::WriteInteger(qint32 value) {
  if (value >= -128 && value <= 127) {
    WriteValueType(TValueType::vaInt8);
    FOut.append(static_cast<char>(value));
  } else if (value >= -32768 && value <= 32767) {
    WriteValueType(TValueType::vaInt16);
    const qint16 le = qToLittleEndian(static_cast<qint16>(value));
    FOut.append(reinterpret_cast<const char*>(&le), 2);
  } else {
    WriteValueType(TValueType::vaInt32);
    PutInt32(value);
  }
}

void TStreamWriter::WriteInt64(qint64 value) {
  if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()) {
    WriteInteger(static_cast<qint32>(value));
    return;
  }
  WriteValueType(TValueType::vaInt64);
  const qint64 le = qToLittleEndian(value);
  FOut.append(reinterpret_cast<const char*>(&le), 8);
}

void TStreamWriter::WriteString(const QString& value) { WriteText(value); }

void TStreamWriter::WriteText(QStringView value) {
  const qsizetype n = value.size();
  const TextMeasure m = MeasureUtf8(value);
  if (m.utf8Size >= 2 * n) {
    if (n > std::numeric_limits<qint32>::max() / 2) RaiseTooLarge();
    WriteValueType(TValueType::vaWString);
    PutInt32(static_cast<qint32>(n));
    const qsizetype start = FOut.size();
    FOut.resize(start + 2 * n);
    char* out = FOut.data() + start;
    const char16_t* p = value.utf16();
    for (qsizetype i = 0; i < n; ++i) {
      out[2 * i] = static_cast<char>(p[i] & 0xFF);
      out[2 * i + 1] = static_cast<char>(p[i] >> 8);
    }
    return;
  }
  if (m.utf8Size > std::numeric_limits<qint32>::max()) RaiseTooLarge();
  if (m.nonAscii) {
    const QByteArray utf8 = value.toUtf8();
    WriteValueType(TValueType::vaUTF8String);
    PutInt32(static_cast<qint32>(utf8.size()));
    FOut.append(utf8);
    return;
  }
  // Only ASCII remains; a lone surrogate is '?' as in the UTF-8 form.
  if (m.utf8Size <= 255) {
    WriteValueType(TValueType::vaString);
    FOut.append(static_cast<char>(m.utf8Size));
  } else {
    WriteValueType(TValueType::vaLString);
    PutInt32(static_cast<qint32>(m.utf8Size));
  }
  const qsizetype start = FOut.size();
  FOut.resize(start + n);
  char* out = FOut.data() + start;
  const char16_t* p = value.utf16();
  for (qsizetype i = 0; i < n; ++i) out[i] = p[i] < 0x80 ? static_cast<char>(p[i]) : '?';
}

void TStreamWriter::WriteBoolean(bool value) {
  WriteValueType(value ? TValueType::vaTrue : TValueType::vaFalse);
}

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

void TStreamWriter::WriteFloat(long double value) {
  WriteValueType(TValueType::vaExtended);
  char bytes[kExtendedSize];
  PutExtended(value, bytes);
  FOut.append(bytes, kExtendedSize);
}

void TStreamWriter::WriteListBegin() { WriteValueType(TValueType::vaList); }
void TStreamWriter::WriteListEnd() { WriteValueType(TValueType::vaNull); }

void AppendComponentStream(rtl::TComponent* root, QByteArray& out) {
  TStreamWriter writer(out);
  writer.WriteRootComponent(root);
}

QByteArray WriteComponentStream(rtl::TComponent* root) {
  QByteArray out;
  out.reserve(4096);
  AppendComponentStream(root, out);
  return out;
}

}  // namespace persistence

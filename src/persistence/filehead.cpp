#include "filehead.h"

#include "reader.h"
#include "resfile.h"
#include "rtl/files.h"

namespace persistence {

namespace {

constexpr qint64 kHeaderBytes = 3 + 256;  // the short form's type and name buffer

// A component's header: its flags (and position), class name and name.
std::pair<QByteArrayView, QByteArrayView> ReadHeader(TStreamReader& reader) {
  if (static_cast<quint8>(reader.NextValue()) >= kFlagsMarker &&
      (static_cast<quint8>(reader.ReadValue()) & ffChildPos))
    reader.ReadInteger();
  const QByteArrayView className = reader.ReadShortBytes();
  return {className, reader.ReadShortBytes()};
}

}  // namespace

TFileHead ReadResourceFileHead(const QString& fileName, qint64 window) {
  const qsizetype offset = ResourceStreamOffset(rtl::ReadFilePart(fileName, 0, kHeaderBytes));
  const QByteArray stream = rtl::ReadFilePart(fileName, offset, window);
  const bool wholeStream = stream.size() < window;
  TStreamReader reader(stream);
  reader.ReadSignature();
  TFileHead head;
  try {
    const QByteArrayView rootClass = ReadHeader(reader).first;
    head.RootClass = QString::fromUtf8(rootClass.data(), rootClass.size());
    while (!reader.EndOfList()) reader.SkipProperty();
    reader.ReadValue();
    while (!reader.EndOfList()) {
      const auto [className, name] = ReadHeader(reader);
      if (className == "TBook") {
        head.BookName = reader.DecodeComponentName(name);
        break;
      }
      reader.SkipComponent(false);
    }
  } catch (const rtl::EReadError&) {
    // A stream that goes on past the window may hold its book further on.
    if (wholeStream) throw;
  }
  return head;
}

}  // namespace persistence

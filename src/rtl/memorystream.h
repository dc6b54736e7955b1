#pragma once
// A growable byte buffer with a size and a read/write position.
#include <QByteArray>

#include "persistent.h"

namespace rtl {

inline constexpr qint64 kCopyPieceSize = 1048576;

class TMemoryStream : public TObject {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(QByteArray bytes) : FData(std::move(bytes)) {}

  qint64 Size() const { return FData.size(); }
  qint64 Position() const { return FPosition; }
  void SetPosition(qint64 position) { FPosition = position < 0 ? 0 : position; }
  void SetSize(qint64 size);
  void Clear();

  // Reads up to count bytes at the position; returns the number read.
  qint64 Read(void* buffer, qint64 count);
  // Writes at the position, extending the buffer as needed.
  void Write(const void* buffer, qint64 count);
  // Rewinds the source and replaces the whole content with it.
  void LoadFromStream(TMemoryStream& source);
  // Copies count bytes from the source's position (0: the whole source from its
  // start) in pieces of at most kCopyPieceSize bytes; returns the count copied.
  qint64 CopyFrom(TMemoryStream& source, qint64 count);

  const QByteArray& Bytes() const { return FData; }
  void SetBytes(QByteArray bytes);
  const char* Memory() const { return FData.constData(); }

 private:
  QByteArray FData;
  qint64 FPosition = 0;
};

}  // namespace rtl

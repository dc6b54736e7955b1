/*
 * TMemoryStream keeps its bytes in a QByteArray: reads stop at the end of the data, while writes
 * and copies grow the buffer to reach their last byte.
 */
#include "memorystream.h"

#include <algorithm>
#include <cstring>

#include "errors.h"

namespace rtl {

void TMemoryStream::SetSize(qint64 size) {
  FData.resize(size);
  if (FPosition > size) FPosition = size;
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

qint64 TMemoryStream::Read(void* buffer, qint64 count) {
  // A position past the end or a negative count gives 0 bytes read.
  const qint64 n = std::clamp<qint64>(Size() - FPosition, 0, std::max<qint64>(count, 0));
  if (n > 0) std::memcpy(buffer, FData.constData() + FPosition, n);
  FPosition += n;
  return n;
}

void TMemoryStream::Write(const void* buffer, qint64 count) {
  if (count <= 0) return;
  const qint64 end = FPosition + count;
  // Writing past the end first grows the buffer up to the new end.
  if (end > Size()) FData.resize(end);
  std::memcpy(FData.data() + FPosition, buffer, count);
  FPosition = end;
}

void TMemoryStream::LoadFromStream(TMemoryStream& source) {
  // Loading a stream into itself keeps the content and only rewinds.
  if (&source == this) {
    FPosition = 0;
    return;
  }
  source.SetPosition(0);
  Clear();
  CopyFrom(source, 0);
  FPosition = 0;
}

qint64 TMemoryStream::CopyFrom(TMemoryStream& source, qint64 count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  // Example: a source of size 12 at position 10 leaves 2 bytes, so a count of 5 raises EReadError
  // before anything is copied.
  if (count > source.Size() - source.Position()) throw EReadError(QString::fromUtf8(msg::ReadError));
  if (FPosition + count > Size()) FData.resize(FPosition + count);
  for (qint64 done = 0; done < count;) {
    const qint64 piece = std::min(kCopyPieceSize, count - done);
    std::memcpy(FData.data() + FPosition, source.FData.constData() + source.FPosition, piece);
    FPosition += piece;
    source.FPosition += piece;
    done += piece;
  }
  return count;
}

void TMemoryStream::SetBytes(QByteArray bytes) {
  FData = std::move(bytes);
  FPosition = 0;
}

}  // namespace rtl

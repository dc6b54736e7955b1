#pragma once
// Bounds-checked reading over an in-memory byte span. Every read checks the
// bytes that remain first; running out raises the stream read error.
#include <QByteArrayView>
#include <QtEndian>
#include <cstdint>
#include <cstring>

#include "rtl/errors.h"

namespace persistence {

[[noreturn]] inline void RaiseReadError() {
  throw rtl::EReadError(QString::fromUtf8(rtl::msg::ReadError));
}

class ByteCursor {
 public:
  ByteCursor() = default;
  explicit ByteCursor(QByteArrayView data)
      : FPos(reinterpret_cast<const std::uint8_t*>(data.data())), FEnd(FPos + data.size()) {}

  qsizetype Remaining() const { return FEnd - FPos; }
  const char* Current() const { return reinterpret_cast<const char*>(FPos); }

  void Need(qint64 count) const {
    if (count < 0 || count > Remaining()) RaiseReadError();
  }
  std::uint8_t Peek() const {
    Need(1);
    return *FPos;
  }
  std::uint8_t ReadByte() {
    Need(1);
    return *FPos++;
  }
  // Returns a view of the next count bytes and steps past them.
  const char* Take(qint64 count) {
    Need(count);
    const char* p = Current();
    FPos += count;
    return p;
  }
  void Skip(qint64 count) { Take(count); }

  template <class T>
  T ReadLE() {
    T value;
    std::memcpy(&value, Take(sizeof(T)), sizeof(T));
    return qFromLittleEndian(value);
  }

 private:
  const std::uint8_t* FPos = nullptr;
  const std::uint8_t* FEnd = nullptr;
};

}  // namespace persistence

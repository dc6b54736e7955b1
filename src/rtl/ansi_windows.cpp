#include <windows.h>

#include <limits>

#include "ansi.h"
#include "errors.h"

namespace rtl {

namespace {

// Code page 932 rather than CP_ACP: the files are Japanese whatever the user's system locale.
constexpr UINT kCodePage = 932;

int CheckedInt(qsizetype size) {
  if (size > std::numeric_limits<int>::max()) RaiseRangeError();
  return static_cast<int>(size);
}

}  // namespace

QString DecodeAnsi(QByteArrayView bytes) {
  if (bytes.isEmpty()) return {};
  const int size = CheckedInt(bytes.size());
  // Never more UTF-16 units than bytes.
  QString text(size, Qt::Uninitialized);
  const int length = MultiByteToWideChar(kCodePage, 0, bytes.data(), size,
                                         reinterpret_cast<wchar_t*>(text.data()), size);
  text.truncate(length);
  return text;
}

QByteArray EncodeAnsi(QStringView text) {
  if (text.isEmpty()) return {};
  const int size = CheckedInt(text.size());
  const auto* units = reinterpret_cast<const wchar_t*>(text.utf16());
  const int length = WideCharToMultiByte(kCodePage, 0, units, size, nullptr, 0, nullptr, nullptr);
  QByteArray bytes(length, Qt::Uninitialized);
  WideCharToMultiByte(kCodePage, 0, units, size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

}  // namespace rtl

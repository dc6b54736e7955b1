#pragma once
// Change stamps: no two are alike in a process, so an object that takes a new
// one at every change shows by an unchanged stamp that it is unchanged, even
// when another object now lives at its address.
#include <QtGlobal>

namespace rtl {

namespace detail {
// The calling thread's next stamp and the end of its block.
extern thread_local constinit quint64 gNextStamp;
extern thread_local constinit quint64 gStampEnd;
quint64 NewStampBlock();
}  // namespace detail

inline quint64 NewChangeStamp() {
  if (detail::gNextStamp == detail::gStampEnd) return detail::NewStampBlock();
  return ++detail::gNextStamp;
}

}  // namespace rtl

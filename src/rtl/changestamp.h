#pragma once
// Change stamps: no two are alike in a process, so an object that takes a new
// one at every change shows by an unchanged stamp that it is unchanged, even
// when another object now lives at its address.
#include <QtGlobal>

namespace rtl {

quint64 NewChangeStamp();

}  // namespace rtl

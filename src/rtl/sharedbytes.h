#pragma once
// Byte blocks shared instead of copied: a screenshot read from a database file
// keeps pointing into the file's buffer.
#include <QByteArray>
#include <QByteArrayView>

namespace rtl {

// The bytes of part, which lies inside owner, as a QByteArray that shares
// owner's block (the block lives while either holds it; writing to either
// copies first). A plain copy when owner has no block of its own.
QByteArray SharedSlice(const QByteArray& owner, QByteArrayView part);

}  // namespace rtl

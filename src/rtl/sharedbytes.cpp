#include "sharedbytes.h"

namespace rtl {

QByteArray SharedSlice(const QByteArray& owner, QByteArrayView part) {
  if (part.isEmpty()) return {};
  QByteArray whole = owner;  // one more reference to the block, nothing copied
  const char* begin = whole.constData();
  QByteArray::DataPointer& block = whole.data_ptr();
  const bool inside = part.data() >= begin && part.data() + part.size() <= begin + whole.size();
  if (!block.d_ptr() || !inside) return part.toByteArray();
  block.d_ptr()->ref();  // the reference that the slice takes over
  return QByteArray(
      QByteArray::DataPointer(block.d_ptr(), const_cast<char*>(part.data()), part.size()));
}

}  // namespace rtl

/*
 * Index-checked value lists built on std::vector; any index out of range goes to
 * RaiseListIndexError before the vector is touched.
 */
#pragma once
// Lists of numbers and objects: ordered, indexed from 0, not owning their
// elements (the code that creates an object releases it).
#include <algorithm>
#include <vector>

#include "errors.h"
#include "persistent.h"

namespace rtl {

// Holds copies of the values; for TObjectList these are pointers, so Delete and Clear destroy no
// object.
template <class T>
class TValueList : public TObject {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  T Items(int index) const {
    CheckIndex(index);
    return FItems[index];
  }
  T operator[](int index) const { return Items(index); }
  void Put(int index, T value) {
    CheckIndex(index);
    FItems[index] = value;
  }
  int Add(T value) {
    FItems.push_back(value);
    return Count() - 1;
  }
  void Insert(int index, T value) {
    // Here the index may equal Count, which appends at the end; the other accesses need 0 <= index
    // < Count.
    if (index < 0 || index > Count()) RaiseListIndexError(index);
    FItems.insert(FItems.begin() + index, value);
  }
  void Delete(int index) {
    CheckIndex(index);
    FItems.erase(FItems.begin() + index);
  }
  void Clear() { FItems.clear(); }
  // First index holding value, or -1.
  int IndexOf(T value) const {
    // A linear search with ==, so doubles must match exactly.
    const auto it = std::find(FItems.begin(), FItems.end(), value);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
  }
  // A negative capacity is taken as 0 rather than being converted to a huge size_t.
  void Reserve(int capacity) { FItems.reserve(std::max(capacity, 0)); }
  const std::vector<T>& Values() const { return FItems; }

 private:
  void CheckIndex(int index) const {
    if (index < 0 || index >= Count()) RaiseListIndexError(index);
  }
  std::vector<T> FItems;
};

using TIntegerList = TValueList<qint32>;
using TByteList = TValueList<quint8>;
using TDoubleList = TValueList<double>;
using TObjectList = TValueList<TObject*>;

}  // namespace rtl

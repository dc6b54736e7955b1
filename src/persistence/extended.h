#pragma once
// The stream's 10-byte extended-precision floats. On x86-64 `long double` is
// exactly that format (64-bit mantissa, explicit integer bit, 15-bit exponent,
// little-endian), so the bytes move unchanged.
#include <cfloat>
#include <cstring>

#include "valuetype.h"

namespace persistence {

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && sizeof(long double) >= kExtendedSize,
              "the stream's floats need the x87 80-bit long double");

inline void PutExtended(long double value, char* out) { std::memcpy(out, &value, kExtendedSize); }

inline long double GetExtended(const char* in) {
  long double value = 0;
  std::memcpy(&value, in, kExtendedSize);
  return value;
}

}  // namespace persistence

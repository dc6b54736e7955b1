#pragma once
// Tags and flags of the component stream.
#include <cstdint>

namespace persistence {

enum class TValueType : std::uint8_t {
  vaNull = 0x00,
  vaList = 0x01,
  vaInt8 = 0x02,
  vaInt16 = 0x03,
  vaInt32 = 0x04,
  vaExtended = 0x05,
  vaString = 0x06,
  vaIdent = 0x07,
  vaFalse = 0x08,
  vaTrue = 0x09,
  vaBinary = 0x0A,
  vaSet = 0x0B,
  vaLString = 0x0C,
  vaNil = 0x0D,
  vaCollection = 0x0E,
  vaSingle = 0x0F,
  vaCurrency = 0x10,
  vaDate = 0x11,
  vaWString = 0x12,
  vaInt64 = 0x13,
  vaUTF8String = 0x14,
  vaDouble = 0x15,
};

inline constexpr std::uint8_t kLastValueType = 0x15;

// Flags of a component header, in the low nibble of a byte 0xF0..0xFF.
inline constexpr std::uint8_t ffInherited = 1;
inline constexpr std::uint8_t ffChildPos = 2;
inline constexpr std::uint8_t ffInline = 4;
inline constexpr std::uint8_t kFlagsMarker = 0xF0;

inline constexpr char kFilerSignature[4] = {'T', 'P', 'F', '0'};

// Size of an 80-bit extended-precision value in the stream.
inline constexpr int kExtendedSize = 10;

}  // namespace persistence

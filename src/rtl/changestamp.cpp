#include "changestamp.h"

#include <atomic>

namespace rtl {

namespace {
// Each thread takes a block of stamps at a time: one atomic step per block.
constexpr quint64 kBlock = quint64(1) << 20;
std::atomic<quint64> gNextBlock{0};
}  // namespace

namespace detail {

thread_local constinit quint64 gNextStamp = 0;
thread_local constinit quint64 gStampEnd = 0;

quint64 NewStampBlock() {
  gNextStamp = gNextBlock.fetch_add(kBlock, std::memory_order_relaxed);
  gStampEnd = gNextStamp + kBlock;
  return ++gNextStamp;
}

}  // namespace detail

}  // namespace rtl

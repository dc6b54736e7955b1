#include "changestamp.h"

#include <atomic>

namespace rtl {

namespace {
// Each thread takes a block of stamps at a time: one atomic step per block.
constexpr quint64 kBlock = quint64(1) << 20;
std::atomic<quint64> gNextBlock{0};
}  // namespace

quint64 NewChangeStamp() {
  thread_local quint64 next = 0;
  thread_local quint64 end = 0;
  if (next == end) {
    next = gNextBlock.fetch_add(kBlock, std::memory_order_relaxed);
    end = next + kBlock;
  }
  return ++next;
}

}  // namespace rtl

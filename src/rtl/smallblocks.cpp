#include "smallblocks.h"

#include <atomic>
#include <cstdint>
#include <new>

namespace rtl::detail {

namespace {

// Blocks are aligned to their size: a place finds its block by its address.
constexpr std::size_t kBlockSize = 4096;
constexpr std::size_t kStep = 16;

struct alignas(kStep) TBlock {
  // Places still held, counted ahead: a new block counts every place it could
  // hand out, and the thread that fills it takes back the ones it did not.
  std::atomic<std::size_t> Held;
};
constexpr std::size_t kMaxPlaces = (kBlockSize - sizeof(TBlock)) / kStep;

std::atomic<std::size_t> gLiveBlocks{0};

TBlock* NewBlock(std::size_t places) {
  void* memory = ::operator new(kBlockSize, std::align_val_t(kBlockSize));
  gLiveBlocks.fetch_add(1, std::memory_order_relaxed);
  return new (memory) TBlock{places};
}

void Drop(TBlock* block, std::size_t places) noexcept {
  if (block->Held.fetch_sub(places, std::memory_order_acq_rel) != places) return;
  block->~TBlock();
  ::operator delete(block, std::align_val_t(kBlockSize));
  gLiveBlocks.fetch_sub(1, std::memory_order_relaxed);
}

// The calling thread's block being filled. Plain data, so that it stays
// usable while the thread's other objects are destroyed.
struct TFilling {
  TBlock* Block;
  std::size_t Used;  // bytes, the block's head included
  std::size_t Made;  // places handed out
  bool Ended;        // the thread is ending: no block is kept any more
};
thread_local constinit TFilling tFilling{nullptr, 0, 0, false};

void Retire(TFilling& filling) noexcept {
  if (!filling.Block) return;
  Drop(filling.Block, kMaxPlaces - filling.Made + 1);  // and the filler's own hold
  filling.Block = nullptr;
}

// Gives the thread's block back when the thread ends.
struct TRetireAtExit {
  bool Armed = false;
  ~TRetireAtExit() {
    Retire(tFilling);
    tFilling.Ended = true;
  }
};
thread_local TRetireAtExit tRetireAtExit;

}  // namespace

void* AllocateFromBlock(std::size_t bytes) {
  bytes = bytes == 0 ? kStep : (bytes + kStep - 1) / kStep * kStep;
  TFilling& filling = tFilling;
  if (filling.Ended) {
    // After the thread's end began: a block of its own, released with it.
    return reinterpret_cast<char*>(NewBlock(1)) + sizeof(TBlock);
  }
  if (!filling.Block || filling.Used + bytes > kBlockSize) {
    Retire(filling);
    tRetireAtExit.Armed = true;  // the first use registers it for the thread's end
    filling.Block = NewBlock(kMaxPlaces + 1);
    filling.Used = sizeof(TBlock);
    filling.Made = 0;
  }
  void* place = reinterpret_cast<char*>(filling.Block) + filling.Used;
  filling.Used += bytes;
  ++filling.Made;
  return place;
}

void ReleaseToBlock(void* memory) noexcept {
  if (!memory) return;
  const auto address = reinterpret_cast<std::uintptr_t>(memory);
  Drop(reinterpret_cast<TBlock*>(address & ~std::uintptr_t(kBlockSize - 1)), 1);
}

std::size_t LiveSmallBlocks() { return gLiveBlocks.load(std::memory_order_relaxed); }

}  // namespace rtl::detail

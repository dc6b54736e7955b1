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
  std::size_t Made;  // places handed out, written by the filling thread only
};
constexpr std::size_t kMaxPlaces = (kBlockSize - sizeof(TBlock)) / kStep;

std::atomic<std::size_t> gLiveBlocks{0};

TBlock* NewBlock(std::size_t places) {
  void* memory = ::operator new(kBlockSize, std::align_val_t(kBlockSize));
  gLiveBlocks.fetch_add(1, std::memory_order_relaxed);
  return new (memory) TBlock{places, 0};
}

void Drop(TBlock* block, std::size_t places) noexcept {
  if (block->Held.fetch_sub(places, std::memory_order_acq_rel) != places) return;
  block->~TBlock();
  ::operator delete(block, std::align_val_t(kBlockSize));
  gLiveBlocks.fetch_sub(1, std::memory_order_relaxed);
}

void Retire(TBlock* block) noexcept {
  if (block) Drop(block, kMaxPlaces - block->Made + 1);  // and the filler's own hold
}

// The calling thread's block being filled, for the quick path. Plain data, so
// that it stays usable while the thread's other objects are destroyed.
struct TFilling {
  TBlock* Block;
  std::size_t Used;  // bytes, the block's head included
  bool Ended;        // the thread is ending: no block is kept any more
};
thread_local constinit TFilling tFilling{nullptr, 0, false};

// The same block, held by the object that gives it back when the thread ends.
// It keeps its own pointer: with emulated thread storage (MinGW) the thread's
// plain variables may already be gone when this destructor runs.
struct TOwnedBlock {
  TBlock* Block = nullptr;
  ~TOwnedBlock() {
    Retire(Block);
    Block = nullptr;
    tFilling = TFilling{nullptr, 0, true};
  }
};
thread_local TOwnedBlock tOwned;

}  // namespace

void* AllocateFromBlock(std::size_t bytes) {
  bytes = bytes == 0 ? kStep : (bytes + kStep - 1) / kStep * kStep;
  TFilling& filling = tFilling;
  if (filling.Ended) {
    // After the thread's end began: a block of its own, released with it.
    return reinterpret_cast<char*>(NewBlock(1)) + sizeof(TBlock);
  }
  if (!filling.Block || filling.Used + bytes > kBlockSize) {
    TBlock* fresh = NewBlock(kMaxPlaces + 1);  // may throw: nothing has changed yet
    TOwnedBlock& owned = tOwned;
    Retire(owned.Block);
    owned.Block = filling.Block = fresh;
    filling.Used = sizeof(TBlock);
  }
  void* place = reinterpret_cast<char*>(filling.Block) + filling.Used;
  filling.Used += bytes;
  ++filling.Block->Made;
  return place;
}

void ReleaseToBlock(void* memory) noexcept {
  if (!memory) return;
  const auto address = reinterpret_cast<std::uintptr_t>(memory);
  Drop(reinterpret_cast<TBlock*>(address & ~std::uintptr_t(kBlockSize - 1)), 1);
}

std::size_t LiveSmallBlocks() { return gLiveBlocks.load(std::memory_order_relaxed); }

}  // namespace rtl::detail

#pragma once
// Memory for small vectors: the lines of short string lists and the entry
// lists of small collections. A file holds tens of thousands of records, each
// with a handful of named texts of one or two lines; taking each vector's few
// bytes from a shared block costs a fraction of an allocation of its own and
// carries no allocator header. A block is released when the last vector in it
// is; a place in it is not used again.
#include <cstddef>
#include <memory>

namespace rtl {

namespace detail {
// Requests up to this many bytes come from the blocks.
inline constexpr std::size_t kBlockedBytes = 64;
// MinGW emulates a thread's own variables and may free them before the
// thread's other destructors run, which the blocks rely on: there every
// request takes an allocation of its own.
#ifdef _WIN32
inline constexpr bool kUseBlocks = false;
#else
inline constexpr bool kUseBlocks = true;
#endif
void* AllocateFromBlock(std::size_t bytes);
void ReleaseToBlock(void* memory) noexcept;
// Blocks alive in the process, for tests.
std::size_t LiveSmallBlocks();
}  // namespace detail

// A standard allocator: short requests from the blocks, the rest as usual.
template <class T>
class TSmallAllocator {
 public:
  using value_type = T;
  static_assert(alignof(T) <= 16, "blocks hand out 16-byte aligned memory");

  TSmallAllocator() = default;
  template <class U>
  TSmallAllocator(const TSmallAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (detail::kUseBlocks && n * sizeof(T) <= detail::kBlockedBytes)
      return static_cast<T*>(detail::AllocateFromBlock(n * sizeof(T)));
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (detail::kUseBlocks && n * sizeof(T) <= detail::kBlockedBytes)
      detail::ReleaseToBlock(p);
    else
      std::allocator<T>().deallocate(p, n);
  }

  friend bool operator==(const TSmallAllocator&, const TSmallAllocator&) { return true; }
};

}  // namespace rtl

#pragma once
// Memory for the lines of short string lists. A file holds tens of thousands
// of named texts of one or two lines; taking each list's few bytes from a
// shared block costs a fraction of an allocation of its own and carries no
// allocator header. A block is released when the last list in it is; a place
// in it is not used again.
#include <cstddef>
#include <memory>

namespace rtl {

namespace detail {
// Requests up to this many bytes come from the blocks.
inline constexpr std::size_t kBlockedBytes = 64;
void* AllocateFromBlock(std::size_t bytes);
void ReleaseToBlock(void* memory) noexcept;
// Blocks alive in the process, for tests.
std::size_t LiveLineBlocks();
}  // namespace detail

// A standard allocator: short requests from the blocks, the rest as usual.
template <class T>
class TLineAllocator {
 public:
  using value_type = T;
  static_assert(alignof(T) <= 16, "blocks hand out 16-byte aligned memory");

  TLineAllocator() = default;
  template <class U>
  TLineAllocator(const TLineAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n * sizeof(T) <= detail::kBlockedBytes)
      return static_cast<T*>(detail::AllocateFromBlock(n * sizeof(T)));
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n * sizeof(T) <= detail::kBlockedBytes)
      detail::ReleaseToBlock(p);
    else
      std::allocator<T>().deallocate(p, n);
  }

  friend bool operator==(const TLineAllocator&, const TLineAllocator&) { return true; }
};

}  // namespace rtl

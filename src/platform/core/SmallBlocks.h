#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

/// Process-wide allocator for the many small objects of a big scene: scene objects, components and the
/// physics library's objects per collider. Size classes of 32 bytes up to kMaxSize; a class that
/// outgrows its first block asks for huge pages, so building a city of thousands of pedestrians costs
/// a handful of page faults rather than thousands. Freed blocks are
/// reused last-in first-out and the memory is kept for the life of the process.
///
/// Sanitizer builds pass everything to the global allocator, so a use after free is still caught.
namespace SmallBlocks {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooled = false;
#else
inline constexpr bool kPooled = true;
#endif

/// Fixed-size slots carved from page-aligned blocks (so a slot size that is a multiple of 64 gives
/// cache-line aligned slots): a first one of 256 KB, then 2 MB ones. Thread-safe.
class SlotPool {
 public:
  explicit SlotPool(std::size_t slot) : slot_(slot) {}
  void* Allocate();
  void Release(void* p);

 private:
  static constexpr std::size_t kFirstBlock = std::size_t{256} << 10;
  static constexpr std::size_t kBlock = std::size_t{2} << 20;
  std::size_t slot_;
  std::mutex mutex_;
  std::vector<std::byte*> blocks_;
  std::vector<void*> free_;
  std::byte* next_ = nullptr;
  std::byte* end_ = nullptr;
};

inline constexpr std::size_t kMaxSize = 1024;
inline constexpr std::size_t kAlignment = 32;

/// size bytes aligned to kAlignment; sizes above kMaxSize come from the global allocator.
void* Allocate(std::size_t size);
/// Gives back what Allocate(size) returned, with the same size.
void Release(void* p, std::size_t size) noexcept;

/// Deletes a T made with New (through its virtual destructor when T is a base of what was made).
struct Deleter {
  std::size_t size = 0;
  template <class T>
  void operator()(T* p) const noexcept {
    if (!p) return;
    void* block = p;
    if constexpr (std::is_polymorphic_v<T>) block = dynamic_cast<void*>(p);  // the whole object
    p->~T();
    Release(block, size);
  }
};
template <class T>
using Ptr = std::unique_ptr<T, Deleter>;

/// A U in a small block, owned as a T (U itself or a base with a virtual destructor).
template <class T, class U = T, class... Args>
Ptr<T> New(Args&&... args) {
  static_assert(alignof(U) <= kAlignment);
  static_assert(std::is_same_v<T, U> || std::has_virtual_destructor_v<T>);
  void* p = Allocate(sizeof(U));
  try {
    return Ptr<T>(new (p) U(std::forward<Args>(args)...), Deleter{sizeof(U)});
  } catch (...) {
    Release(p, sizeof(U));
    throw;
  }
}

}  // namespace SmallBlocks

}  // namespace Platform

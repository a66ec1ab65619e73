#include "platform/core/SmallBlocks.h"

#include <array>

#include <sys/mman.h>

namespace Platform::SmallBlocks {

namespace {

constexpr std::size_t kClasses = kMaxSize / kAlignment;

SlotPool& PoolFor(std::size_t size) {
  // Never destroyed: objects may outlive statics.
  static std::array<SlotPool*, kClasses>* pools = [] {
    auto* a = new std::array<SlotPool*, kClasses>();
    for (std::size_t i = 0; i < kClasses; ++i) (*a)[i] = new SlotPool((i + 1) * kAlignment);
    return a;
  }();
  return *(*pools)[(size - 1) / kAlignment];
}

}  // namespace

void* SlotPool::Allocate() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!free_.empty()) {
    void* p = free_.back();
    free_.pop_back();
    return p;
  }
  if (static_cast<std::size_t>(end_ - next_) < slot_) {
    // A small scene stays on a first small block of small pages; a pool that outgrows it goes on in
    // huge-page blocks: one page fault per 2 MB instead of one per 4 KB while a big scene is built.
    const bool first = blocks_.empty();
    const std::size_t bytes = first ? kFirstBlock : kBlock;
    const std::size_t slots = bytes / slot_;
    // Reserve the free list to match, so releasing a slot never allocates.
    free_.reserve(free_.capacity() + slots);
    auto* block = static_cast<std::byte*>(::operator new (bytes, std::align_val_t{first ? 4096 : kBlock}));
    if (!first) madvise(block, kBlock, MADV_HUGEPAGE);
    blocks_.push_back(block);
    next_ = block;
    end_ = block + slots * slot_;
  }
  void* p = next_;
  next_ += slot_;
  return p;
}

void SlotPool::Release(void* p) {
  std::lock_guard<std::mutex> lock(mutex_);
  free_.push_back(p);
}

void* Allocate(std::size_t size) {
  if (size == 0) size = 1;
  if (!kPooled || size > kMaxSize) return ::operator new (size, std::align_val_t{kAlignment});
  return PoolFor(size).Allocate();
}

void Release(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size == 0) size = 1;
  if (!kPooled || size > kMaxSize) ::operator delete (p, std::align_val_t{kAlignment});
  else PoolFor(size).Release(p);
}

}  // namespace Platform::SmallBlocks

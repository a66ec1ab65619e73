#pragma once
// The set of (trigger, collider) pairs currently overlapping.
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"

namespace Platform {
class Collider;
}

namespace Platform::PhysicsDetail {

/// Open-addressing table keyed by (trigger id << 32 | other id); ids start at 1 so key 0 marks a free
/// slot. Grows by doubling only, so steady-state inserts and erases allocate nothing.
class PairTable {
 public:
  struct Record {
    uint64_t key = 0;
    uint32_t stamp = 0;
    Ref<Collider> trigger;
    Ref<Collider> other;
  };

  PairTable() : slots_(64) {}
  Record* Find(uint64_t key) {
    for (size_t i = Home(key);; i = (i + 1) & Mask()) {
      if (slots_[i].key == key) return &slots_[i];
      if (slots_[i].key == 0) return nullptr;
    }
  }
  Record* Insert(uint64_t key) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    size_t i = Home(key);
    while (slots_[i].key != 0 && slots_[i].key != key) i = (i + 1) & Mask();
    if (slots_[i].key == 0) ++count_;
    slots_[i].key = key;
    return &slots_[i];
  }
  void Erase(uint64_t key) {
    size_t i = Home(key);
    while (slots_[i].key != key) {
      if (slots_[i].key == 0) return;
      i = (i + 1) & Mask();
    }
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    size_t j = i;
    for (;;) {
      j = (j + 1) & Mask();
      if (slots_[j].key == 0) break;
      size_t h = Home(slots_[j].key);
      if ((j > i && (h <= i || h > j)) || (j < i && (h <= i && h > j))) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = Record{};
    --count_;
  }
  size_t Count() const { return count_; }
  std::vector<Record>& Slots() { return slots_; }

 private:
  size_t Mask() const { return slots_.size() - 1; }
  size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & Mask(); }
  void Grow() {
    std::vector<Record> old;
    old.swap(slots_);
    slots_.resize(old.size() * 2);
    count_ = 0;
    for (auto& r : old)
      if (r.key != 0) *Insert(r.key) = r;
  }
  std::vector<Record> slots_;
  size_t count_ = 0;
};

}  // namespace Platform::PhysicsDetail

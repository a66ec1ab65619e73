#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Platform {

class HandleTable;

/// Base of everything a Ref can point at: scene objects, components and assets.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  uint32_t HandleIndex() const { return handleIndex_; }
  uint32_t HandleGeneration() const { return handleGeneration_; }
  HandleTable* Handles() const { return handles_; }
  /// False once the object has been destroyed (it may still be in memory for the rest of the dispatch).
  bool IsAlive() const { return handles_ != nullptr; }

 private:
  friend class HandleTable;
  HandleTable* handles_ = nullptr;
  uint32_t handleIndex_ = 0;
  uint32_t handleGeneration_ = 0;
};

/// Slots of live objects; a slot's generation grows each time its object goes away.
class HandleTable {
 public:
  HandleTable();
  ~HandleTable();
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;
  void Register(Object& obj);
  void Unregister(Object& obj);
  Object* Resolve(uint32_t index, uint32_t generation) const {
    if (index == 0 || index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.generation == generation ? s.object : nullptr;
  }
  size_t LiveCount() const { return live_; }
  /// Counts the objects that went away: while it stands still, every pointer resolved earlier is valid.
  uint64_t Releases() const { return releases_; }
  /// Counts the first change of each watched transform after it was watched (see Transform::Watch);
  /// here, as every object of a world reaches its table.
  uint64_t WatchedChanges() const { return watchedChanges_; }
  void NoteWatchedChange() { ++watchedChanges_; }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;  // slot 0 is the null handle
  std::vector<uint32_t> free_;
  size_t live_ = 0;
  uint64_t releases_ = 0;
  uint64_t watchedChanges_ = 0;
};

/// Non-owning handle to an Object that reports when its target was destroyed: `if (ref)` is false then.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj) {  // NOLINT: implicit on purpose, so raw pointers pass where a Ref is stored
    if (obj && obj->Handles()) {
      table_ = obj->Handles();
      index_ = obj->HandleIndex();
      generation_ = obj->HandleGeneration();
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const {
    if (!table_) return nullptr;
    return static_cast<T*>(static_cast<Object*>(table_->Resolve(index_, generation_)));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  /// True when the handle was never set (as opposed to set and destroyed since).
  bool IsNull() const { return table_ == nullptr; }
  void Reset() { *this = Ref(); }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  HandleTable* table_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace Platform

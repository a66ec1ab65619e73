/*
 * Gives objects numbered slots and retires them on destruction, which is how a Ref tells a live
 * target from a gone one.
 */
#include "platform/core/Object.h"

namespace Platform {

Object::~Object() {
  if (handles_) handles_->Unregister(*this);
}

HandleTable::HandleTable() { slots_.emplace_back(); }

HandleTable::~HandleTable() {
  // Objects may outlive the table; clearing their pointer keeps ~Object from calling into freed
  // memory.
  for (auto& s : slots_)
    if (s.object) s.object->handles_ = nullptr;
}

void HandleTable::Register(Object& obj) {
  if (obj.handles_) return;
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[index].object = &obj;
  obj.handles_ = this;
  obj.handleIndex_ = index;
  obj.handleGeneration_ = slots_[index].generation;
  ++live_;
}

void HandleTable::Unregister(Object& obj) {
  if (obj.handles_ != this) return;
  Slot& s = slots_[obj.handleIndex_];
  s.object = nullptr;
  // A Ref holding slot 5, generation 1 stops resolving once this makes it 2, even after the slot
  // is reused.
  ++s.generation;
  free_.push_back(obj.handleIndex_);
  obj.handles_ = nullptr;
  --live_;
  ++releases_;
}

}  // namespace Platform

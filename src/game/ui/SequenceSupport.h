#pragma once
// Shared by the end-of-play effects: their sequences outlive the call that starts them, so every
// reference is checked where it is used and a missing one ends the sequence as a failure.
#include <stdexcept>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace Game::UI::Detail {

/// The referenced object, or throws naming the effect's object and the field.
template <class T>
T& Require(const Platform::Ref<T>& ref, const std::string& owner, const char* field) {
  T* p = ref.Get();
  if (!p) throw std::runtime_error(owner + ": " + field + " is not set or was destroyed");
  return *p;
}

/// The world's tween system, or throws.
inline Platform::Tweens& RequireTweens(Platform::World& world, const std::string& owner) {
  auto* tweens = world.Get<Platform::Tweens>();
  if (!tweens) throw std::runtime_error(owner + ": the world has no tween system");
  return *tweens;
}

}  // namespace Game::UI::Detail

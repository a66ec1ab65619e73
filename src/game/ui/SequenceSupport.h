#pragma once
// Shared by the end-of-play effects: their sequences outlive the call that starts them, so every
// reference is checked where it is used and a missing one ends the sequence as a failure.
#include <stdexcept>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/serialize/Response.h"
#include "platform/task/Task.h"
#include "platform/tween/Tweens.h"

namespace Platform {
class CanvasGroup;
}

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

/// The skeleton of both end-of-play effects: shows the panel, runs the effect's own appearance (which
/// starts at once and runs up to its first wait before the caller's Forget returns), keeps the panel
/// holdMilliseconds of scaled time longer, hides it and invokes finished. Everything is passed as
/// copies, as the scene set it when the effect was shown.
Platform::Task PanelSequence(std::string owner, Platform::Ref<Platform::CanvasGroup> panel, Platform::Task appearance,
                             double holdMilliseconds, Platform::Response<> finished);

}  // namespace Game::UI::Detail

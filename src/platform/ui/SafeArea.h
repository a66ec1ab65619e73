#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace Platform {

template <class T>
class TypeBuilder;

/// Keeps an element inside the screen's safe area (clear of notches, rounded corners and the home bar):
/// an element anchored to an edge of the screen moves in from it by that edge's inset. Needs a
/// RectTransform on the same object; the position set in the file is the one on a screen without insets.
class SafeArea : public Behaviour {
 public:
  static void Describe(TypeBuilder<SafeArea>& t);
  void Awake() override;
  void LateUpdate() override;

 private:
  Vector2 basePosition_;
  bool hasBase_ = false;
};

}  // namespace Platform

#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/ui/Rect2D.h"
#include "platform/ui/UiSystem.h"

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

/// Keeps a whole element (a dialog) inside the screen's safe area with margin canvas units to spare on
/// every side: scaled down about its pivot where it would not fit, never up, and moved in where it would
/// still cross an edge. It sets the local scale of its object. The UI applies it before each frame is
/// drawn, after the element's own rows are laid out.
class SafeAreaFit : public Component {
 public:
  static void Describe(TypeBuilder<SafeAreaFit>& t);
  /// parent: the frame of the element's parent; safe: the safe area in pixels.
  void Arrange(const UiSystem::Frame& parent, const Rect2D& safe);
  void SetMargin(float units) { margin_ = units; }

 private:
  float margin_ = 0.0f;
  Vector2 basePosition_;
  bool hasBase_ = false;
};

}  // namespace Platform

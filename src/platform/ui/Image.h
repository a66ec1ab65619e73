#pragma once
#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace Platform {

template <class T>
class TypeBuilder;

/// A filled rectangle of its RectTransform in one colour, optionally with rounded corners. Disabled: not
/// drawn and not hit.
class Image : public Behaviour {
 public:
  static void Describe(TypeBuilder<Image>& t);
  Color GetColor() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  /// The colour's alpha (0 transparent, 1 opaque); what fades tween.
  float GetOpacity() const { return color_.a; }
  void SetOpacity(float a) { color_.a = a; }
  /// Whether pointer presses stop at this image (and reach the button above it).
  bool IsRaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }
  /// Radius of the rounded corners in canvas units (0: square; at most half the shorter side).
  float GetCornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float r) { cornerRadius_ = r; }

 private:
  Color color_;
  bool raycastTarget_ = true;
  float cornerRadius_ = 0.0f;
};

}  // namespace Platform

/*
 * Connects canvases to the world's UiSystem and computes how many pixels one canvas unit covers.
 * Enabling a canvas adds it to that system and disabling removes it, and both do nothing when the
 * world has no such system. The Describe functions register fields by name with their bounds.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/math/Exact.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

void Canvas::Describe(TypeBuilder<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder_); }

void Canvas::OnEnable() {
  if (auto* ui = GetWorld().Get<UiSystem>()) ui->Add(*this);
}

void Canvas::OnDisable() {
  if (auto* ui = GetWorld().Get<UiSystem>()) ui->Remove(*this);
}

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& t) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode_)
      .Field("scaleFactor", &CanvasScaler::scaleFactor_)
      .AtLeast(0)
      .Field("referenceResolution", &CanvasScaler::referenceResolution_)
      .AtLeast(0)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight_)
      .Range(0, 1);
}

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
  if (uiScaleMode_ == CanvasScaleMode::ConstantPixelSize) return scaleFactor_ > 0.0f ? scaleFactor_ : 1.0f;
  // A logarithm needs a positive ratio, so an empty screen or reference falls back to one pixel
  // per unit.
  if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f)
    return 1.0f;
  // Blending in log space makes a window twice as wide and half as tall come out even at match 0.5.
  const float w = Platform::Mathf::Log2(screen.x / referenceResolution_.x);
  const float h = Platform::Mathf::Log2(screen.y / referenceResolution_.y);
  const float m = Mathf::Clamp01(matchWidthOrHeight_);
  // On 1600x600 against 800x600, w is 1 and h is 0, so match 0.5 gives 2^0.5, about 1.41.
  return std::exp2(w + (h - w) * m);
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha_)
      .Range(0, 1)
      .Field("interactable", &CanvasGroup::interactable_)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_);
}

}  // namespace Platform

/*
 * Converts anchors, pivot, anchored position and size delta into a rectangle, and corner offsets
 * back into position and size.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin_)
      .Range(0, 1)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Range(0, 1)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_)
      .Field("sizeDelta", &RectTransform::sizeDelta_)
      .Field("pivot", &RectTransform::pivot_)
      .Range(0, 1);
}

void RectTransform::SetOffsetMin(Vector2 v) {
  // Read before the fields change, because it is computed from them; this keeps the opposite
  // corner in place.
  const Vector2 max = GetOffsetMax();
  sizeDelta_ = max - v;
  anchoredPosition_ = v + Scale(sizeDelta_, pivot_);
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 min = GetOffsetMin();
  sizeDelta_ = v - min;
  anchoredPosition_ = min + Scale(sizeDelta_, pivot_);
}

// With the default anchors, size and pivot, a zero position and an 800x600 parent at the origin,
// lo is (350, 250) and hi is (450, 350).
Rect2D RectTransform::ComputeRect(const Rect2D& parent) const {
  const Vector2 lo = parent.Min() + Scale(anchorMin_, parent.Size()) + GetOffsetMin();
  const Vector2 hi = parent.Min() + Scale(anchorMax_, parent.Size()) + GetOffsetMax();
  return Rect2D::MinMax(lo, hi);
}

Rect2D RectTransform::ScreenRect() const {
  const UiSystem* ui = GetWorld().Get<UiSystem>();
  return ui ? ui->ScreenRectOf(GetSceneObject()) : Rect2D{};
}

}  // namespace Platform

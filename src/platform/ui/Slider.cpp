/*
 * Keeps a value within a range and shows it by moving the anchors of a fill and a handle. New
 * values go through SetValueWithoutNotify, which clamps and then calls UpdateVisuals; SetValue
 * adds the event, and SetRange, SetNormalizedValue and DragTo all end in SetValue. Awake clamps
 * the stored value and places the visuals without an event.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void Slider::Describe(TypeBuilder<Slider>& t) {
  t.Field("fillRect", &Slider::fillRect_)
      .Field("handleRect", &Slider::handleRect_)
      .Field("direction", &Slider::direction_)
      .Field("minValue", &Slider::minValue_)
      .Field("maxValue", &Slider::maxValue_)
      .Field("wholeNumbers", &Slider::wholeNumbers_)
      .Field("value", &Slider::value_)
      .Field("interactable", &Slider::interactable_)
      .Field("onValueChanged", &Slider::onValueChanged_)
      .Method("SetValue", &Slider::SetValue);
}

void Slider::SetFillRect(RectTransform* fill) {
  fillRect_ = fill;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
  handleRect_ = handle;
  UpdateVisuals();
}

void Slider::Awake() {
  value_ = Clamp(value_);
  UpdateVisuals();
}

float Slider::Clamp(float v) const {
  const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  // NaN would pass through std::clamp, and since it never equals itself, SetValue would fire the
  // event on each call.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  const float old = value_;
  SetValueWithoutNotify(v);
  // Compares the clamped result, so pushing past a limit already reached fires nothing.
  if (value_ != old) onValueChanged_.Invoke(value_);
}

float Slider::GetNormalizedValue() const {
  // Avoids dividing by zero. A reversed range works too: from 10 to 0, value 2 gives 0.8.
  if (maxValue_ == minValue_) return 0.0f;
  return Mathf::Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue_ + (maxValue_ - minValue_) * Mathf::Clamp01(n)); }

void Slider::SetRange(float minValue, float maxValue) {
  minValue_ = minValue;
  maxValue_ = maxValue;
  // Fires the event if the new range moves the value, and refreshes the visuals even if it does
  // not.
  SetValue(value_);
}

void Slider::UpdateVisuals() {
  const float n = GetNormalizedValue();
  const bool horizontal = direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft;
  const bool reversed = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  auto set = [axis](Vector2 v, float x) {
    (axis == 0 ? v.x : v.y) = x;
    return v;
  };
  if (RectTransform* fill = fillRect_.Get()) {
    // Right to left at n = 0.25, the fill spans 0.75 to 1 and the handle sits at 0.75; the other
    // axis keeps its anchors.
    fill->SetAnchorMin(set(fill->GetAnchorMin(), reversed ? 1.0f - n : 0.0f));
    fill->SetAnchorMax(set(fill->GetAnchorMax(), reversed ? 1.0f : n));
  }
  if (RectTransform* handle = handleRect_.Get()) {
    const float at = reversed ? 1.0f - n : n;
    handle->SetAnchorMin(set(handle->GetAnchorMin(), at));
    handle->SetAnchorMax(set(handle->GetAnchorMax(), at));
  }
}

void Slider::DragTo(float px, float py) {
  const RectTransform* area = nullptr;
  // The parent is measured because the fill itself changes size with the value.
  for (const Ref<RectTransform>* r : {&fillRect_, &handleRect_}) {
    if (RectTransform* rt = r->Get()) {
      if (Transform* parent = rt->GetTransform().GetParent())
        area = parent->GetSceneObject().GetComponent<RectTransform>();
      if (area) break;
    }
  }
  if (!area) area = GetComponent<RectTransform>();
  if (!area) return;
  const Rect2D r = area->ScreenRect();
  const bool horizontal = direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft;
  const float len = horizontal ? r.width : r.height;
  if (len <= 0.0f) return;
  // In an area 200 wide starting at x = 100, a pointer at 150 gives 0.25, or 0.75 right to left.
  float n = horizontal ? (px - r.x) / len : (py - r.y) / len;
  if (direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom) n = 1.0f - n;
  SetNormalizedValue(n);
}

}  // namespace Platform

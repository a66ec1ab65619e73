#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/serialize/Response.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

template <class T>
class TypeBuilder;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A value between minValue and maxValue shown as a fill: the fill rectangle's anchors span the part of
/// its parent that the value covers, and the handle (if any) sits at the value. Dragging with the pointer
/// sets the value while the slider is interactable.
class Slider : public Behaviour {
 public:
  static void Describe(TypeBuilder<Slider>& t);

  float GetValue() const { return value_; }
  /// Clamps to the range (rounding with whole numbers), moves the fill and, on a change, invokes
  /// onValueChanged with the new value.
  void SetValue(float v);
  /// Like SetValue without the event.
  void SetValueWithoutNotify(float v);
  /// The value as a fraction of the range, 0..1.
  float GetNormalizedValue() const;
  void SetNormalizedValue(float n);
  float GetMinValue() const { return minValue_; }
  float GetMaxValue() const { return maxValue_; }
  /// Changes the range and clamps the value into it.
  void SetRange(float minValue, float maxValue);
  SliderDirection GetDirection() const { return direction_; }
  bool IsInteractable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  /// The rectangle stretched to show the value (its anchors along the direction are the slider's).
  void SetFillRect(RectTransform* fill);
  /// The rectangle placed at the value.
  void SetHandleRect(RectTransform* handle);
  Response<float>& OnValueChanged() { return onValueChanged_; }

  /// Sets the value from a pointer position in pixels (the drag area is the fill's parent).
  void DragTo(float pointerX, float pointerY);
  void Awake() override;

 private:
  float Clamp(float v) const;
  void UpdateVisuals();

  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  bool interactable_ = true;
  Response<float> onValueChanged_;
};

}  // namespace Platform

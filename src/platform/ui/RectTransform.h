#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/ui/Rect2D.h"

namespace Platform {

template <class T>
class TypeBuilder;

/// Placement of a UI element inside its parent's rectangle (the canvas's being the screen): anchors as
/// fractions of the parent rectangle, a pivot as a fraction of the own one, and the position of the
/// pivot and the size relative to the anchors, in canvas units. The transform's local scale scales the
/// element and its children about the pivot; its position and rotation are not used by the layout.
class RectTransform : public Component {
 public:
  static void Describe(TypeBuilder<RectTransform>& t);

  Vector2 GetAnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
  Vector2 GetAnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
  /// Pivot position relative to the point between the anchors that the pivot selects.
  Vector2 GetAnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
  /// Size minus the size of the anchor rectangle.
  Vector2 GetSizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
  Vector2 GetPivot() const { return pivot_; }
  void SetPivot(Vector2 v) { pivot_ = v; }
  /// Lower-left corner relative to the lower-left anchor.
  Vector2 GetOffsetMin() const { return anchoredPosition_ - Scale(sizeDelta_, pivot_); }
  void SetOffsetMin(Vector2 v);
  /// Upper-right corner relative to the upper-right anchor.
  Vector2 GetOffsetMax() const { return anchoredPosition_ + Scale(sizeDelta_, Vector2{1, 1} - pivot_); }
  void SetOffsetMax(Vector2 v);

  /// This element's rectangle inside a parent rectangle (both in the parent's units).
  Rect2D ComputeRect(const Rect2D& parent) const;
  /// Where the element is on screen now, in pixels (y up), scale of ancestors included. Zero size when
  /// the element is not under a canvas.
  Rect2D ScreenRect() const;

 private:
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace Platform

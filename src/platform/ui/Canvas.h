#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace Platform {

template <class T>
class TypeBuilder;

/// Root of a screen-overlay UI layer: its rectangle is the whole screen, and it draws above the 3D scene
/// in ascending sorting order. A canvas under another canvas is part of the outer one.
class Canvas : public Behaviour {
 public:
  static void Describe(TypeBuilder<Canvas>& t);
  int GetSortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  int sortingOrder_ = 0;
  int32_t uiIndex_ = -1;
};

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

/// How many pixels one canvas unit covers, so a layout reads the same on a phone and a desktop window.
/// Constant: scaleFactor. Scale with screen size: the screen is compared with the reference resolution,
/// and the width ratio (match 0) or the height ratio (match 1) or a blend of both in log space is used.
class CanvasScaler : public Behaviour {
 public:
  static void Describe(TypeBuilder<CanvasScaler>& t);
  /// Pixels per canvas unit on a screen of the given size.
  float ScaleFactorFor(Vector2 screenSize) const;
  void SetUiScaleMode(CanvasScaleMode m) { uiScaleMode_ = m; }
  void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
  void SetMatchWidthOrHeight(float m) { matchWidthOrHeight_ = m; }
  void SetScaleFactor(float f) { scaleFactor_ = f; }

 private:
  CanvasScaleMode uiScaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
  float scaleFactor_ = 1.0f;
  Vector2 referenceResolution_{800.0f, 600.0f};
  float matchWidthOrHeight_ = 0.0f;
};

/// A panel group: its alpha multiplies the opacity of everything under it; it can make the elements
/// under it not interactable, or let pointer presses pass through them.
class CanvasGroup : public Behaviour {
 public:
  static void Describe(TypeBuilder<CanvasGroup>& t);
  float GetAlpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  bool IsInteractable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  bool GetBlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

}  // namespace Platform

/*
 * Moves UI elements clear of the screen's unsafe edges by rewriting the anchored position of their
 * RectTransform. SafeArea shifts an edge-anchored element by the inset of that edge in LateUpdate,
 * while SafeAreaFit scales and shifts a whole element when Arrange is called. Both remember the
 * original position once and offset from it, so repeated calls do not add up, and a position set
 * later by other code is overwritten.
 */
#include "platform/ui/SafeArea.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

void SafeArea::Describe(TypeBuilder<SafeArea>&) {}

void SafeArea::Awake() {
  if (auto* rt = GetSceneObject().GetComponent<RectTransform>()) {
    basePosition_ = rt->GetAnchoredPosition();
    hasBase_ = true;
  }
}

void SafeArea::LateUpdate() {
  auto* rt = GetSceneObject().GetComponent<RectTransform>();
  auto* ui = GetWorld().Get<UiSystem>();
  if (!rt || !ui || !hasBase_) return;
  const UiSystem::Insets in = ui->SafeInsets();
  // Insets are in pixels: 90 pixels at a scale factor of 3 move the element 30 units.
  const float units = 1.0f / std::max(ui->ScaleFactorOf(GetSceneObject()), 1e-3f);
  const Vector2 lo = rt->GetAnchorMin(), hi = rt->GetAnchorMax();
  Vector2 shift;
  // Only an element held to one edge moves; one stretched across both keeps its place.
  if (lo.x <= 0.0f && hi.x <= 0.0f) shift.x += in.left * units;
  if (lo.x >= 1.0f && hi.x >= 1.0f) shift.x -= in.right * units;
  if (lo.y >= 1.0f && hi.y >= 1.0f) shift.y -= in.top * units;
  if (lo.y <= 0.0f && hi.y <= 0.0f) shift.y += in.bottom * units;
  rt->SetAnchoredPosition(basePosition_ + shift);
}

void SafeAreaFit::Describe(TypeBuilder<SafeAreaFit>& t) { t.Field("margin", &SafeAreaFit::margin_).AtLeast(0); }

void SafeAreaFit::Arrange(const UiSystem::Frame& parent, const Rect2D& safe) {
  auto* rt = GetSceneObject().GetComponent<RectTransform>();
  if (!rt) return;
  if (!hasBase_) {
    basePosition_ = rt->GetAnchoredPosition();
    hasBase_ = true;
  }
  // Measured from the original position, as the last shift would otherwise count as part of the
  // layout.
  rt->SetAnchoredPosition(basePosition_);
  const Rect2D r = rt->ComputeRect(parent.rect);
  const float ux = std::max(parent.scale.x, 1e-6f), uy = std::max(parent.scale.y, 1e-6f);  // pixels per unit
  const Vector2 lo{safe.XMin() + margin_ * ux, safe.YMin() + margin_ * uy};
  const Vector2 hi{safe.XMax() - margin_ * ux, safe.YMax() - margin_ * uy};
  float s = 1.0f;
  // A 500-unit width at 2 pixels per unit against 800 free pixels gives s = 0.8; the tighter axis
  // wins.
  if (r.width * ux > hi.x - lo.x) s = std::min(s, (hi.x - lo.x) / (r.width * ux));
  if (r.height * uy > hi.y - lo.y) s = std::min(s, (hi.y - lo.y) / (r.height * uy));
  s = std::max(s, 1e-3f);  // a screen smaller than the margins: tiny, never mirrored
  Transform& t = GetTransform();
  t.SetLocalScale({s, s, t.LocalScale().z});
  // Where the scaled rectangle lands, in pixels, and how far it must move to stay inside.
  const Vector2 pivot{r.x + r.width * rt->GetPivot().x, r.y + r.height * rt->GetPivot().y};
  // ComputeRect leaves the local scale out, so each corner is drawn toward the pivot by s here
  // before being mapped to pixels.
  const Vector2 min{parent.offset.x + ux * (pivot.x + s * (r.XMin() - pivot.x)),
                    parent.offset.y + uy * (pivot.y + s * (r.YMin() - pivot.y))};
  const Vector2 max{parent.offset.x + ux * (pivot.x + s * (r.XMax() - pivot.x)),
                    parent.offset.y + uy * (pivot.y + s * (r.YMax() - pivot.y))};
  const auto inward = [](float from, float to, float low, float high) {
    // If both edges cross, the lower one wins.
    if (from < low) return low - from;
    return to > high ? high - to : 0.0f;
  };
  rt->SetAnchoredPosition(basePosition_ +
                          Vector2{inward(min.x, max.x, lo.x, hi.x) / ux, inward(min.y, max.y, lo.y, hi.y) / uy});
}

}  // namespace Platform

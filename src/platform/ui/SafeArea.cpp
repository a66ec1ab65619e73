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

}  // namespace Platform

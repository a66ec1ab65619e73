/*
 * Stacks the child rows downwards with a running cursor, then sets the element's own height from
 * where the cursor ends.
 */
#include "platform/ui/VerticalStack.h"

#include "platform/core/SceneObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

void VerticalStack::Describe(TypeBuilder<VerticalStack>& t) {
  t.Field("spacing", &VerticalStack::spacing_)
      .AtLeast(0)
      .Field("paddingTop", &VerticalStack::paddingTop_)
      .AtLeast(0)
      .Field("paddingBottom", &VerticalStack::paddingBottom_)
      .AtLeast(0);
}

void VerticalStack::Arrange() {
  float cursor = paddingTop_;
  bool first = true;
  const Transform& t = GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) {
    SceneObject& row = t.GetChild(i)->GetSceneObject();
    auto* rt = row.GetComponent<RectTransform>();
    if (!row.ActiveSelf() || !rt) continue;
    Vector2 lo = rt->GetAnchorMin(), hi = rt->GetAnchorMax();
    // A row stretched over the height is passed over before spacing is added, so it takes up no
    // room.
    if (lo.y != hi.y) continue;
    if (!first) cursor += spacing_;
    first = false;
    const float height = rt->GetSizeDelta().y;
    lo.y = hi.y = 1.0f;
    rt->SetAnchorMin(lo);
    rt->SetAnchorMax(hi);
    // The row's top edge at the cursor, whatever its pivot.
    rt->SetAnchoredPosition({rt->GetAnchoredPosition().x, -cursor - height * (1.0f - rt->GetPivot().y)});
    cursor += height;
  }
  auto* own = GetSceneObject().GetComponent<RectTransform>();
  // Without rows the height is just the two paddings; an element stretched vertically keeps its
  // size.
  if (own && own->GetAnchorMin().y == own->GetAnchorMax().y)
    own->SetSizeDelta({own->GetSizeDelta().x, cursor + paddingBottom_});
}

}  // namespace Platform

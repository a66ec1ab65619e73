/*
 * Builds the objects the UI tests work on: a canvas at the root, then elements parented to it or
 * to each other, with a RectDesc copied onto them through the setters. A default RectDesc is a 100
 * x 100 element centred in its parent.
 */
#pragma once
// Small builders for UI tests: a canvas and rect-transformed children made in code.
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace TestSupport {

struct RectDesc {
  Platform::Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Platform::Vector2 pivot{0.5f, 0.5f};
  Platform::Vector2 anchoredPosition;
  Platform::Vector2 sizeDelta{100.0f, 100.0f};
};

inline Platform::SceneObject* MakeCanvas(Platform::World& world, int sortingOrder = 0) {
  Platform::SceneObject* obj = world.CreateObject("Canvas");
  obj->AddComponent<Platform::Canvas>()->SetSortingOrder(sortingOrder);
  return obj;
}

inline Platform::RectTransform* MakeRect(Platform::World& world, Platform::SceneObject* parent, const RectDesc& s,
                                         const char* name = "Element") {
  // The parent is dereferenced, so it must not be null; root objects come from MakeCanvas.
  Platform::SceneObject* obj = world.CreateObject(name, &parent->GetTransform());
  auto* rt = obj->AddComponent<Platform::RectTransform>();
  rt->SetAnchorMin(s.anchorMin);
  rt->SetAnchorMax(s.anchorMax);
  rt->SetPivot(s.pivot);
  rt->SetAnchoredPosition(s.anchoredPosition);
  rt->SetSizeDelta(s.sizeDelta);
  return rt;
}

}  // namespace TestSupport

/*
 * Destroys a transform's children from a list of handles copied beforehand, so the walk does not
 * depend on the live child list; the two public methods share it and differ only in when the
 * objects go.
 */
#include "game/flow/TransformExtensions.h"

#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace Game {

namespace {
// A snapshot of handles: destroy hooks may reparent or destroy siblings while we walk.
template <class F>
void ForChildrenLastFirst(Platform::Transform& transform, F&& f) {
  std::vector<Platform::Ref<Platform::SceneObject>> children;
  children.reserve(transform.Children().size());
  for (Platform::Transform* child : transform.Children()) children.emplace_back(&child->GetSceneObject());
  // A handle whose object is gone yields null, so a sibling destroyed by an earlier hook is
  // skipped.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (Platform::SceneObject* obj = it->Get()) f(*obj);
}
}  // namespace

void TransformExtensions::DestroyChildren(Platform::Transform& transform) {
  ForChildrenLastFirst(transform, [](Platform::SceneObject& obj) { obj.GetWorld().Destroy(&obj); });
}

void TransformExtensions::DestroyChildrenImmediate(Platform::Transform& transform) {
  ForChildrenLastFirst(transform, [](Platform::SceneObject& obj) { obj.GetWorld().DestroyImmediate(&obj); });
}

}  // namespace Game

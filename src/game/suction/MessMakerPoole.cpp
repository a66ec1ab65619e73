/*
 * Keeps one list of clutter copies per kind, filled before play or rebuilt from a save, and hands
 * out inactive copies on request. Both ways in, Prepare and OnRestore, set the prepared flag,
 * resolve the clutter layer and then limit its draw distance, in that order because the limit is
 * stored under the layer's index. Copies are children of this object, and a list position in pools
 * equals the kind number in PooledObjects.
 */
#include "game/suction/MessMakerPoole.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "platform/core/World.h"
#include "platform/math/Exact.h"
#include "platform/render/Camera.h"

using Platform::SceneObject;

void MessMakerPoole::Start() { Prepare(); }

void MessMakerPoole::OnRestore() {
  // Keeps a later Start or TakeFromPoole from making another StartSize copies on top of the
  // restored ones.
  prepared = true;
  ResolveLayer();
  LimitDrawDistance();
  pools.assign(static_cast<size_t>(KindCount()), {});
  const std::vector<Platform::Transform*> children = GetTransform().Children();
  // Pairs children with saved kinds by position, so the child order must be the one CopyKinds saw;
  // -1 and kinds that no longer exist are left out of the pools.
  for (size_t i = 0; i < children.size() && i < restoredKinds.size(); ++i)
    if (restoredKinds[i] >= 0 && restoredKinds[i] < KindCount())
      pools[static_cast<size_t>(restoredKinds[i])].push_back(&children[i]->GetSceneObject());
  restoredKinds.clear();
}

std::vector<int> MessMakerPoole::CopyKinds() const {
  std::vector<int> kinds;
  for (const Platform::Transform* child : GetTransform().Children()) {
    // Stays -1 when no pool holds the child, so the result still has one entry for each child.
    int kind = -1;
    for (size_t k = 0; k < pools.size() && kind < 0; ++k)
      for (const auto& copy : pools[k])
        if (copy.Get() == &child->GetSceneObject()) kind = static_cast<int>(k);
    kinds.push_back(kind);
  }
  return kinds;
}

void MessMakerPoole::Prepare() {
  if (prepared) return;
  prepared = true;
  ResolveLayer();
  LimitDrawDistance();
  pools.clear();
  for (int kind = 0; kind < KindCount(); ++kind) {
    // Added even if no copy can be made, so that the lists after it keep their kind numbers.
    pools.emplace_back();
    for (int i = 0; i < StartSize; ++i) {
      SceneObject* copy = MakeCopy(kind);
      // The same missing template would fail on each further try; stopping here logs it once
      // instead of StartSize times.
      if (!copy) break;
      for (Platform::Transform* child : copy->GetTransform().Children()) child->GetSceneObject().SetLayer(clutterLayer);
      copy->SetActive(false);
    }
  }
}

void MessMakerPoole::ResolveLayer() {
  const uint32_t mask = MessMakerLayer.value;
  // log2 of a one-bit mask is the bit's index; nearbyint rounds ties to even.
  const double index = mask == 0 ? 0.0 : std::nearbyint(Platform::Mathf::Log2(static_cast<double>(mask)));
  // A mask of 256 gives layer 8. With several bits the rounded logarithm still picks a layer: 6
  // gives 2.58, so 3. With all bits set it rounds to 32, which the clamp brings back to 31, the
  // last valid index.
  clutterLayer = static_cast<int>(std::clamp(index, 0.0, 31.0));
  if (std::popcount(mask) != 1)
    GetWorld().GetLog().Error(Label() + ": MessMakerLayer must name exactly one layer; using layer " +
                              std::to_string(clutterLayer));
}

void MessMakerPoole::LimitDrawDistance() {
  Platform::Camera* camera = Platform::Camera::Main(GetWorld());
  if (!camera) {
    GetWorld().GetLog().Error(Label() + ": no main camera, the clutter's draw distance is not limited");
    return;
  }
  std::array<float, 32> distances{};
  const std::array<float, 32> current = camera->GetLayerCullDistances();
  // One positive limit is enough to take over the camera's whole table, so limits set for other
  // layers survive the write below.
  for (float d : current)
    if (d > 0.0f) {
      distances = current;
      break;
    }
  distances[static_cast<size_t>(clutterLayer)] = static_cast<float>(DrawDistance);
  camera->SetLayerCullDistances(distances);
}

// The kind must be a valid index into both PooledObjects and pools; callers check this. The new
// copy joins its pool here, so a caller has only to place it and set its active state.
SceneObject* MessMakerPoole::MakeCopy(int kind) {
  Platform::TemplateAsset* tmpl = PooledObjects[static_cast<size_t>(kind)].Get();
  if (!tmpl) {
    GetWorld().GetLog().Error(Label() + ": PooledObjects[" + std::to_string(kind) + "] is not a template");
    return nullptr;
  }
  SceneObject* copy = tmpl->Instantiate(&GetTransform(), false);
  if (!copy) return nullptr;
  copy->SetLayer(clutterLayer);
  pools[static_cast<size_t>(kind)].push_back(copy);
  return copy;
}

int MessMakerPoole::CopyCount(int kind) const {
  if (kind < 0 || static_cast<size_t>(kind) >= pools.size()) return 0;
  return static_cast<int>(pools[static_cast<size_t>(kind)].size());
}

SceneObject* MessMakerPoole::TakeFromPoole(int objNumber, const Platform::Vector3& pos) {
  // A mess maker can fire before Start; without this the pool lists would not exist yet.
  Prepare();
  if (objNumber < 0 || objNumber >= KindCount()) {
    GetWorld().GetLog().Error(Label() + ": no clutter kind " + std::to_string(objNumber));
    return nullptr;
  }
  for (auto& ref : pools[static_cast<size_t>(objNumber)]) {
    SceneObject* copy = ref.Get();
    if (!copy || copy->ActiveSelf()) continue;
    // Moved while still inactive, so the copy never becomes active at the place where it was last
    // used.
    copy->GetTransform().SetPosition(pos);
    copy->SetActive(true);
    return copy;
  }
  SceneObject* copy = MakeCopy(objNumber);
  if (!copy) return nullptr;
  copy->GetTransform().SetPosition(pos);
  copy->SetActive(true);
  return copy;
}

/*
 * Borrows clutter from a pool when the player enters the trigger and gives it back when the player
 * leaves. The two handlers share the active flag, so a repeated enter is ignored and an exit
 * counts only after an enter. The placed list merely refers to the copies: the pool owns them, and
 * deactivating one is what frees it for another visit or another mess maker.
 */
#include "game/suction/MessMaker.h"

#include <algorithm>

#include "game/suction/MessMakerPoole.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

using Platform::Vector3;

// False whenever the pool or its Player is not set, which is what lets OnTriggerEnter dereference
// the pool without a test of its own.
bool MessMaker::IsThePlayer(Platform::Collider& other) const {
  MessMakerPoole* pool = messMakerPoole.Get();
  return pool && pool->Player && &other.GetSceneObject() == pool->Player.Get();
}

void MessMaker::Awake() {
  // The player's visits happen mid-play; the list of placed copies should not grow then.
  placed.reserve(static_cast<size_t>(std::max(0, Number)));
}

void MessMaker::OnTriggerEnter(Platform::Collider& other) {
  if (!IsThePlayer(other) || active) return;
  active = true;
  placed.clear();
  MessMakerPoole& pool = *messMakerPoole;
  if (Number > 0 && pool.KindCount() == 0) {
    GetWorld().GetLog().Error(Label() + ": its pool has no PooledObjects");
    return;
  }
  Platform::Random& random = GetWorld().GetRandom();
  const Vector3 origin = GetTransform().Position();
  for (int i = 0; i < Number; ++i) {
    // The draws come in this order from the shared generator, so a seeded run places the same clutter.
    const int kind = random.Range(0, pool.KindCount());
    // The upper bound of an integer draw is exclusive, hence the + 1: a Range of 3 gives offsets
    // from -3 to 3.
    const int dx = random.Range(-Range, Range + 1);
    const int dz = random.Range(-Range, Range + 1);
    Platform::SceneObject* copy =
        pool.TakeFromPoole(kind, {origin.x + static_cast<float>(dx), origin.y, origin.z + static_cast<float>(dz)});
    // A failed take also skips this copy's rotation and scale draws, and the visit ends up with
    // fewer than Number copies.
    if (!copy) continue;
    placed.push_back(copy);
    const float ax = pool.RandomiseXRotation ? static_cast<float>(random.Range(0, 360)) : 0.0f;
    const float ay = pool.RandomiseYRotation ? static_cast<float>(random.Range(0, 360)) : 0.0f;
    const float az = pool.RandomiseZRotation ? static_cast<float>(random.Range(0, 360)) : 0.0f;
    copy->GetTransform().SetEulerAngles({ax, ay, az});
    if (pool.RandomiseScale) {
      const float s = random.Range(pool.MinimumScale, pool.MaximumScale);
      copy->GetTransform().SetLocalScale({s, s, s});
    }
  }
}

void MessMaker::OnTriggerExit(Platform::Collider& other) {
  if (!IsThePlayer(other) || !active) return;
  active = false;
  for (auto& ref : placed)
    if (Platform::SceneObject* copy = ref.Get()) {
      copy->GetTransform().SetPosition({0, 0, 0});
      copy->SetActive(false);
    }
}

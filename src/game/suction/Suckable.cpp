/*
 * Runs a thing's way into the nozzle: a pull that slides it toward the hole, and a swallow that
 * deforms its meshes through the shader and then deactivates it. The Begin methods only set flags
 * and the hole; Update does the work each frame, and the swallow takes precedence over the pull.
 * The swallowed flag stays set after the end, until OnEnable sees it on the next activation and
 * resets everything through StartOver.
 */
#include "game/suction/Suckable.h"

#include "game/city/Person.h"
#include "game/flow/MathUtils.h"
#include "game/suction/SwallowShader.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

namespace Game {

using Platform::Vector3;

void Suckable::Awake() {
  std::vector<Platform::Renderer*> found;
  GetSceneObject().GetComponentsInChildren(found, false);
  renderers.assign(found.begin(), found.end());
  // Entry i belongs to renderers[i]; StartOver relies on the two lists staying parallel.
  castShadowsAtCreation.clear();
  for (Platform::Renderer* r : found) castShadowsAtCreation.push_back(r->IsShadowCasting());
  // The swallow feeds every slot each frame; room made now keeps those frames free of allocations.
  materialPropertyBlock.Reserve(SwallowShaderIds::kCount);
  for (Platform::Renderer* r : found) r->ReservePropertyBlocks(SwallowShaderIds::kCount);
  if (!settings) GetWorld().GetLog().Error(Label() + ": settings is not set; it cannot be taken");
  if (suckTimeModifier <= 0.0f)
    GetWorld().GetLog().Error(Label() + ": suckTimeModifier must be greater than 0, using 1");
  // Update divides by this value, so zero must not get through.
  if (suckTimeModifier <= 0.0f) suckTimeModifier = 1.0f;
}

void Suckable::OnEnable() {
  // An object activated again (a pooled copy handed out anew) starts over: one swallowed must not finish
  // at once and score a second time, and one hidden while pulled or half swallowed (its mess maker was
  // left) must not go on toward a nozzle it is no longer near and score from there.
  if (isSucked || isMoving) StartOver();
}

// Undoes what a swallow left on the renderers, then clears the progress, flags, hole and callback.
// A renderer destroyed meanwhile is skipped, but its index still counts.
void Suckable::StartOver() {
  const SwallowShaderIds& ids = SwallowShaderIds::Get();
  Platform::MaterialPropertyBlock kept;
  for (size_t i = 0; i < renderers.size(); ++i) {
    Platform::Renderer* r = renderers[i].Get();
    if (!r) continue;
    r->SetShadowCasting(castShadowsAtCreation[i]);
    for (int slot = 0; slot < r->GetMaterialCount(); ++slot) {
      r->GetPropertyBlock(materialPropertyBlock, slot);
      // The block is rebuilt without the six swallow vectors instead of being emptied, so that
      // values set on the slot by other code survive.
      kept.Clear();
      for (const auto& e : materialPropertyBlock.Entries()) {
        const bool ours = e.id == ids.hole || e.id == ids.max || e.id == ids.min || e.id == ids.minEase ||
                          e.id == ids.maxEase || e.id == ids.minYFactor;
        if (!ours) kept.SetVector(e.id, e.value);
      }
      r->SetPropertyBlock(kept, slot);
    }
  }
  materialPropertyBlock.Clear();
  state = 0.0f;
  isSucked = false;
  isMoving = false;
  hole.Reset();
  onSuctionDone = nullptr;
}

void Suckable::BeginVertexSuction(Platform::Transform* newHole, SuctionDone callback) {
  // A second call changes neither hole nor callback, so one swallow reports once. A pull already
  // running needs no stopping, as Update tests isSucked first.
  if (isSucked) return;
  isSucked = true;
  hole = newHole;
  onSuctionDone = std::move(callback);
  for (auto& r : renderers)
    if (r) r->SetShadowCasting(false);
}

void Suckable::BeginMoveSuction(Platform::Transform* newHole) {
  // Once a swallow has begun, a pull can no longer replace its hole.
  if (isSucked || isMoving) return;
  isMoving = true;
  hole = newHole;
  if (isHuman && animator) animator->Play("Down");
}

void Suckable::TurnBackToHole(const Vector3& holePosition) {
  Platform::Transform& t = GetTransform();
  const Vector3 d = t.Position() - holePosition;
  // Faces away from the hole. For a thing 2 units along +x from it, d is (2, 0, 0), the angled
  // vector is (-2, 0) and the yaw is 90, which looks along +x.
  const float yaw = MathUtils::Angle2D({0.0f, 1.0f}, {-d.x, d.z});
  t.SetYaw(yaw);
}

void Suckable::Update() {
  Platform::Transform* h = hole.Get();
  if (!h || !settings) return;
  const float dt = GetWorld().GetTime().DeltaTime();
  if (isSucked) {
    if (isHuman) TurnBackToHole(h->Position());
    // The swallow lasts SuctionTime times suckTimeModifier seconds: 0.5 and 2 make 1 second, so a
    // frame of 0.02 s adds 0.02.
    state += dt * (1.0f / (settings->SuctionTime * suckTimeModifier));
    for (auto& r : renderers)
      if (Platform::Renderer* renderer = r.Get()) DisplaceVertex(*renderer);
    if (state >= 1.0f) {
      if (onSuctionDone) {
        // The callback may release what it captured; keep it alive for the call.
        SuctionDone done = std::move(onSuctionDone);
        // Emptied before the call, so the callback cannot run twice for one swallow.
        onSuctionDone = nullptr;
        done(*this);
      }
      // Comes after the callback, which therefore still finds the object active; for a pooled copy
      // this also marks it as free.
      GetSceneObject().SetActive(false);
    }
    return;
  }
  if (isMoving) {
    Platform::Transform& t = GetTransform();
    const Vector3 v = h->Position() - t.Position();
    // k is 1 at SuctionMoveRange or beyond and 0 at the hole, so the curve is read from 0 at the
    // edge to 1 at the hole. With a range of 4 and a distance of 1, k is 0.25 and the curve is
    // read at 0.75.
    const float k = Platform::Mathf::Clamp01(v.Magnitude() / settings->SuctionMoveRange);
    const float speed = Platform::Mathf::Lerp(settings->SuctionMinMoveSpeed, settings->SuctionMaxMoveSpeed,
                                              settings->SuctionMoveCurve.Evaluate(1.0f - k));
    const float step = speed * dt / suckTimeModifier;
    const Vector3 n = v.Normalized();
    // The height is kept, but it still counts in the direction: with the hole 3 away and 4 up, n.x
    // is 0.6, so only 0.6 of the step is made.
    t.SetPosition(t.Position() + Vector3{n.x * step, 0.0f, n.z * step});
    if (isHuman) {
      if (person) person->SetIsMoving(false);
      TurnBackToHole(h->Position());
    }
    return;
  }
  // Reached only with no pull or swallow running and a hole still set: a human who has come to lie
  // down gets up again.
  if (isHuman && animator && animator->GetCurrentAnimatorStateInfo(0).IsName("Lay")) animator->Play("Up");
}

// Update has already checked hole and settings, which are dereferenced here. The block and the
// corners are shared by all renderers of this object, one after another.
void Suckable::DisplaceVertex(Platform::Renderer& renderer) {
  FeedSwallowShader(renderer, hole->Position(), *settings, state, materialPropertyBlock, boundCorners);
}

}  // namespace Game

/*
 * Moves the camera after its target in one of two ways. Without framing, Update eases towards the
 * target's position minus a stored offset; with framing, LateUpdate builds a FramingRequest and
 * eases towards the position FramePosition returns. SetTarget prepares both: it stores the offset
 * and raises two flags, which the next framed LateUpdate uses up to search for the level's bounds
 * and to jump instead of easing. Both ways share velocity, the state SmoothDamp carries from frame
 * to frame.
 */
#include "game/cameras/FollowingCamera.h"

#include <algorithm>
#include <vector>

#include "game/cameras/Framing.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/serialize/TypeRegistry.h"

namespace Game {

void FollowingCamera::Describe(Platform::TypeBuilder<FollowingCamera>& t) {
  t.Field("smoothTime", &FollowingCamera::smoothTime)
      .AtLeast(0)
      .Field("framing", &FollowingCamera::framing)
      .Field("viewWidth", &FollowingCamera::viewWidth)
      .AtLeast(0)
      .Field("viewHeight", &FollowingCamera::viewHeight)
      .AtLeast(0)
      .Field("screenY", &FollowingCamera::screenY)
      .Range(0, 1)
      .Field("focusHeight", &FollowingCamera::focusHeight)
      .Field("zoomByPower", &FollowingCamera::zoomByPower)
      .AtLeast(0)
      .Field("power", &FollowingCamera::power)
      .Field("zoomTime", &FollowingCamera::zoomTime)
      .AtLeast(0)
      .Field("boundsTag", &FollowingCamera::boundsTag)
      .Field("boundsMargin", &FollowingCamera::boundsMargin)
      .AtLeast(0)
      .Field("safeX", &FollowingCamera::safeX)
      .Range(0, 1)
      .Field("safeY", &FollowingCamera::safeY)
      .Range(0, 1)
      .Field("seeThroughRadius", &FollowingCamera::seeThroughRadius)
      .AtLeast(0)
      .Method("SetTarget", &FollowingCamera::SetTarget)
      .Method("Reset", &FollowingCamera::Reset);
}

void FollowingCamera::Awake() { originalPos = GetTransform().Position(); }

void FollowingCamera::SetTarget(Platform::SceneObject* obj) {
  // A response may pass an object that is already gone; following nothing is the sound reading.
  if (!obj) {
    target.Reset();
    return;
  }
  target = &obj->GetTransform();
  // Target minus camera, so Update has to subtract it. With the target at x 5 and the camera at x
  // 2 the offset is 3; when the target reaches 9, the goal is 6.
  offset = target->Position() - GetTransform().Position();
  // A new level: its walls are found once it is built, and the camera cuts to its character.
  boundsPending = true;
  snapNext = true;
}

void FollowingCamera::Reset() {
  GetTransform().SetPosition(originalPos);
  // A velocity left over would carry the old motion into the next SmoothDamp. As the target stays,
  // the following updates ease away from this position again.
  velocity = {};
}

void FollowingCamera::Update() {
  if (framing) return;  // framed after everything has moved, in LateUpdate
  Platform::Transform* t = target.Get();
  if (!t) return;
  const Platform::Vector3 goal = t->Position() - offset;
  Platform::Transform& self = GetTransform();
  self.SetPosition(
      Platform::Vector3::SmoothDamp(self.Position(), goal, velocity, smoothTime, GetWorld().GetTime().DeltaTime()));
}

void FollowingCamera::LateUpdate() {
  if (framing && target) {
    if (boundsPending) FindBounds();
    Frame(snapNext);
    snapNext = false;
  }
  UpdateSeeThrough();
}

void FollowingCamera::UpdateSeeThrough() {
  // With a radius of zero the render settings are not touched at all, so values set elsewhere
  // stay.
  if (seeThroughRadius <= 0.0f) return;
  auto* rs = GetWorld().Get<Platform::RenderSystem>();
  if (!rs) return;
  Platform::RenderSettings& s = rs->Settings();
  s.seeThroughRadius = target ? seeThroughRadius : 0.0f;
  if (target) s.seeThroughCentre = target->Position() + Platform::Vector3{0.0f, focusHeight, 0.0f};
  s.silhouette = target;
}

void FollowingCamera::FindBounds() {
  // Cleared before the search, so it runs once per target even when it finds nothing.
  boundsPending = false;
  hasBounds = false;
  if (boundsTag.empty() || !target) return;
  Platform::Transform* root = target->GetParent();
  std::vector<Platform::SceneObject*> tagged;
  GetWorld().FindAllWithTag(boundsTag, tagged);
  for (Platform::SceneObject* o : tagged) {
    if (root) {
      // Climbs the parents up to root. Ending on null means the object lies outside the target's
      // parent, for example in another level, and is skipped; without a root every tagged object
      // counts.
      const Platform::Transform* t = &o->GetTransform();
      while (t && t != root) t = t->GetParent();
      if (!t) continue;
    }
    for (const auto& c : o->Components()) {
      auto* collider = dynamic_cast<Platform::Collider*>(c.get());
      if (!collider || collider->IsTrigger()) continue;
      const Platform::Bounds b = collider->GetBounds();
      // The ground plane is stored in two dimensions: y of these vectors holds the world z.
      const Platform::Vector2 lo{b.Min().x, b.Min().z}, hi{b.Max().x, b.Max().z};
      // The first collider replaces the box instead of widening it, since the fields may still
      // hold the previous level's values.
      boundsMin = hasBounds ? Platform::Vector2{std::min(boundsMin.x, lo.x), std::min(boundsMin.y, lo.y)} : lo;
      boundsMax = hasBounds ? Platform::Vector2{std::max(boundsMax.x, hi.x), std::max(boundsMax.y, hi.y)} : hi;
      hasBounds = true;
    }
  }
}

void FollowingCamera::Frame(bool snap) {
  const float dt = GetWorld().GetTime().DeltaTime();
  float wantedZoom = zoomByPower.empty() ? 1.0f : zoomByPower.front();
  // Power counts from 1 and the list from 0, and the clamp covers powers beyond either end. With
  // four entries, power 3 reads index 2, power 6 reads index 3 and power 0 reads index 0.
  if (power && !zoomByPower.empty())
    wantedZoom =
        zoomByPower[static_cast<size_t>(std::clamp(power->Value() - 1, 0, static_cast<int>(zoomByPower.size()) - 1))];
  if (snap) {
    zoom = wantedZoom;
    zoomVelocity = 0.0f;
  } else {
    zoom = Platform::Mathf::SmoothDamp(zoom, wantedZoom, zoomVelocity, zoomTime, dt);
  }

  FramingRequest r;
  Platform::Transform& self = GetTransform();
  r.focus = target->Position() + Platform::Vector3{0.0f, focusHeight, 0.0f};
  r.rotation = self.Rotation();
  // Without a Camera on the object the request keeps its default lens values.
  if (auto* lens = GetSceneObject().GetComponent<Platform::Camera>()) {
    r.fieldOfViewDegrees = lens->fieldOfView;
    r.aspect = lens->Aspect();
  }
  r.viewWidth = viewWidth;
  r.viewHeight = viewHeight;
  r.zoom = zoom;
  r.screenY = screenY;
  r.hasBounds = hasBounds;
  r.boundsMin = boundsMin;
  r.boundsMax = boundsMax;
  r.margin = boundsMargin;
  r.safeX = safeX;
  r.safeY = safeY;
  const Platform::Vector3 goal = FramePosition(r);
  if (snap) {
    self.SetPosition(goal);
    velocity = {};
  } else {
    self.SetPosition(Platform::Vector3::SmoothDamp(self.Position(), goal, velocity, smoothTime, dt));
  }
}

}  // namespace Game

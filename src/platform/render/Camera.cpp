/*
 * Holds the camera's projection maths and the hooks that connect cameras, the sun and the
 * environment to the world's RenderSystem. World points go through the view and projection
 * matrices to pixels, and ScreenToWorldPoint undoes that from the field of view and aspect. The
 * components look the RenderSystem up at each use and cope with its absence, so they also work in
 * a world that has none.
 */
#include "platform/render/Camera.h"

#include "platform/core/World.h"
#include "platform/math/Exact.h"
#include "platform/render/RenderSystem.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Range(1, 179)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .AtLeast(0)
      .Field("farClipPlane", &Camera::farClipPlane)
      .AtLeast(0)
      .Field("cullingMask", &Camera::cullingMask);
}

Camera* Camera::Main(World& world) {
  // A render system's answer is final, even when null; the tag search serves only worlds without
  // one.
  if (auto* rs = world.Get<RenderSystem>()) return rs->MainCamera();
  SceneObject* o = world.FindWithTag("MainCamera");
  Camera* c = o ? o->GetComponent<Camera>() : nullptr;
  return c && c->IsEnabled() ? c : nullptr;
}

float Camera::CullDistanceFor(int layer) const {
  // A layer outside 0 to 31 counts as unset. With the far plane at 500, a stored 80 gives 80,
  // while 0 or 800 gives 500.
  const float d = layer >= 0 && layer < 32 ? layerCullDistances_[static_cast<size_t>(layer)] : 0.0f;
  return d > 0.0f ? std::min(d, farClipPlane) : farClipPlane;
}

float Camera::PixelWidth() const {
  auto* rs = GetWorld().Get<RenderSystem>();
  return rs ? rs->ScreenSize().x : 1280.0f;
}

float Camera::PixelHeight() const {
  auto* rs = GetWorld().Get<RenderSystem>();
  return rs ? rs->ScreenSize().y : 720.0f;
}

float Camera::Aspect() const {
  const float h = PixelHeight();
  // A target of zero height gets a square aspect instead of a division by zero.
  return h > 0 ? PixelWidth() / h : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  // Our axes are left-handed (x right, y up, z forward); GL view space is right-handed looking down -z,
  // so only z flips.
  const Transform& t = GetTransform();
  Matrix4x4 flip;
  flip.m[2][2] = -1;
  // The object's scale is left out on purpose, so scaling the camera object does not scale the
  // view.
  return flip * Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
  return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector4 clip = ViewProjectionMatrix() * Vector4{world, 1.0f};
  const Vector3 local = GetTransform().InverseTransformPoint(world);
  // A point with w of 0 has no projection, so x and y are 0. Points behind the camera still get x
  // and y: check z before using them.
  if (clip.w == 0.0f) return {0, 0, local.z};
  const float nx = clip.x / clip.w, ny = clip.y / clip.w;
  return {(nx * 0.5f + 0.5f) * PixelWidth(), (ny * 0.5f + 0.5f) * PixelHeight(), local.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const float nx = screen.x / PixelWidth() * 2.0f - 1.0f, ny = screen.y / PixelHeight() * 2.0f - 1.0f;
  const float ty = Platform::Mathf::Tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  // At 1280x720 and 60 degrees, screen (1280, 360, 10) has nx 1, ny 0 and ty 0.577, which gives
  // local (10.26, 0, 10).
  const Vector3 local{nx * ty * Aspect() * screen.z, ny * ty * screen.z, screen.z};
  return GetTransform().TransformPoint(local);
}

void Camera::ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const {
  origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  // Two points on the same pixel, one unit apart in depth, give the direction; this holds even
  // with the near plane at 0.
  direction = (ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f}) - origin).Normalized();
}

void Camera::OnEnable() {
  // Main relies on the render system's choice, so it must hear of a camera switched on or off.
  if (auto* rs = GetWorld().Get<RenderSystem>()) rs->InvalidateMainCamera();
}
void Camera::OnDisable() {
  if (auto* rs = GetWorld().Get<RenderSystem>()) rs->InvalidateMainCamera();
}

void Light::Describe(TypeBuilder<Light>& t) {
  t.Field("color", &Light::color)
      .Range(0, 1)
      .Field("intensity", &Light::intensity)
      .AtLeast(0)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength)
      .Range(0, 1);
}

Vector3 Light::Direction() const { return GetTransform().Forward(); }

void Light::OnEnable() {
  if (auto* rs = GetWorld().Get<RenderSystem>()) rs->SetSun(this);
}
void Light::OnDisable() {
  if (auto* rs = GetWorld().Get<RenderSystem>()) rs->ClearSun(this);
}

void RenderEnvironment::Describe(TypeBuilder<RenderEnvironment>& t) {
  t.Field("skyTop", &RenderEnvironment::skyTop)
      .Range(0, 1)
      .Field("skyHorizon", &RenderEnvironment::skyHorizon)
      .Range(0, 1)
      .Field("ambientSky", &RenderEnvironment::ambientSky)
      .Range(0, 1)
      .Field("ambientGround", &RenderEnvironment::ambientGround)
      .Range(0, 1)
      .Field("fogStart", &RenderEnvironment::fogStart)
      .AtLeast(0)
      .Field("fogEnd", &RenderEnvironment::fogEnd)
      .AtLeast(0);
}

void RenderEnvironment::OnEnable() {
  auto* rs = GetWorld().Get<RenderSystem>();
  if (!rs) return;
  // Values are copied on enable only, and disabling does not put the former ones back.
  RenderSettings& s = rs->Settings();
  s.skyTop = skyTop;
  s.skyHorizon = skyHorizon;
  s.ambientSky = ambientSky;
  s.ambientGround = ambientGround;
  s.fogStart = fogStart;
  s.fogEnd = fogEnd;
}

}  // namespace Platform

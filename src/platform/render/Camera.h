#pragma once
#include <array>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

template <class T>
class TypeBuilder;
class RenderSystem;

/// A perspective camera looking along its object's +z. The one tagged "MainCamera" draws the frame; its
/// pixel size follows the window (or the offscreen target).
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  ///< vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 500.0f;
  /// Layers it draws.
  LayerMask cullingMask;

  /// The enabled camera on the active object tagged "MainCamera", or null.
  static Camera* Main(World& world);

  /// Per-layer cull distances (world units); 0 means the far plane. Copies in and out, like an array
  /// property: change a copy and give it back.
  std::array<float, 32> GetLayerCullDistances() const { return layerCullDistances_; }
  void SetLayerCullDistances(const std::array<float, 32>& d) { layerCullDistances_ = d; }
  /// Largest distance at which an object on layer is drawn.
  float CullDistanceFor(int layer) const;

  float PixelWidth() const;
  float PixelHeight() const;
  float Aspect() const;
  /// World to view space (GL convention: the camera looks down -z; x right, y up).
  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 ProjectionMatrix() const;
  Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }
  /// World point to screen: x, y in pixels from the bottom-left corner, z = distance in front of the camera.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  /// Screen point (pixels, z = distance in front of the camera) to world.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  /// Ray from the camera through a pixel: origin on the near plane, unit direction.
  void ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const;

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeBuilder<Camera>& t);

 private:
  std::array<float, 32> layerCullDistances_{};
};

/// The sun: a directional light along its object's +z, with a soft shadow map.
class Light : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  bool shadows = true;
  /// How dark shadows get (0 none, 1 black where only ambient light remains).
  float shadowStrength = 0.55f;

  Vector3 Direction() const;
  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeBuilder<Light>& t);
};

/// Scene-wide look: sky gradient, hemisphere ambient and fog. The last enabled one wins over the defaults.
class RenderEnvironment : public Component {
 public:
  Color skyTop{0.42f, 0.66f, 0.93f, 1};
  Color skyHorizon{0.80f, 0.90f, 0.98f, 1};
  Color ambientSky{0.66f, 0.72f, 0.84f, 1};
  Color ambientGround{0.52f, 0.48f, 0.44f, 1};
  /// Distance at which fog starts and where it is complete.
  float fogStart = 60.0f;
  float fogEnd = 220.0f;

  void OnEnable() override;
  static void Describe(TypeBuilder<RenderEnvironment>& t);
};

}  // namespace Platform

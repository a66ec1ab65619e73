#pragma once
#include <string>

#include "platform/core/Asset.h"
#include "platform/math/Color.h"

namespace Platform {

template <class T>
class TypeBuilder;

/// A shader and its properties, shared by every renderer slot that uses it. Stored as a data asset:
/// {"type": "Platform::Material", "shader": "Shaders/Lit", "color": "#e8d8b0", "texture": "Textures/Road"}.
class Material : public Asset {
 public:
  /// Detail the lit shader draws over the base colour from where a fragment lies, so large faces are not
  /// one flat colour without costing geometry. The numbers are what the shader receives.
  enum class Surface { Plain = 0, Asphalt = 1, Paving = 2, Grass = 3, Facade = 4, Glass = 5, Roof = 6, Water = 7 };

  Material() = default;
  explicit Material(const Color& c) : color(c) {}

  /// Resource path of the shader pair "<shader>.vert" / "<shader>.frag"; the lit shader (with the swallow
  /// deformation) by default.
  std::string shader = "Shaders/Lit";
  /// Base colour (display colour, alpha 1 for opaque).
  Color color;
  /// Optional image (resource path without extension, a PNG); empty: none.
  std::string texture;
  /// Cut away where it stands between the camera and the render settings' see-through point (walls and
  /// roofs that would hide the character).
  bool seeThrough = false;
  Surface surface = Surface::Plain;

  /// Checks that the shader and texture exist; logs one error naming the file and field otherwise.
  void OnEnable() override;
  /// Checks the new shader and texture again.
  void OnReloaded() override { OnEnable(); }
  /// Set when OnEnable found a missing shader: renderers skip the material instead of guessing.
  bool IsBroken() const { return broken_; }

  static void Describe(TypeBuilder<Material>& t);

 private:
  bool broken_ = false;
};

}  // namespace Platform

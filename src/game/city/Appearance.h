#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"

namespace Platform {
template <class T>
class TypeBuilder;
class HumanoidRenderer;
class Material;
class Renderer;
}  // namespace Platform

namespace Game {

/// Dresses a pedestrian when it is created: colours of shirt, skin, legs and hair, a hair style, and
/// by chance a skirt, a cap or a backpack, and a build, drawn from the cosmetic generator (a change to
/// the looks cannot change the play); and a size, drawn from the gameplay generator, as it sets the
/// size of what the vacuum pulls. A seed repeats a crowd. Place it before the components that collect
/// renderers.
class Outfit : public Platform::Behaviour {
 public:
  static void Describe(Platform::TypeBuilder<Outfit>& t);
  void Awake() override;

 private:
  Platform::Ref<Platform::HumanoidRenderer> humanoid;
  std::vector<Platform::Ref<Platform::Material>> shirts, skins, legs, hairs, extras;
  /// Hair styles to draw from (0 none, 1 short, 2 long, 3 bun); repeat an entry to weight it.
  std::vector<int> hairStyles{0, 1, 1, 1, 2, 2, 3};
  float skirtChance = 0.25f;
  float capChance = 0.15f;
  float backpackChance = 0.2f;
  /// Uniform scale of the object and the limbs' thickness, each drawn from [x, y].
  Platform::Vector2 scaleRange{0.88f, 1.08f};
  Platform::Vector2 thicknessRange{0.9f, 1.25f};
};

/// Picks a vehicle's look when it is created: one of its body variants (the others are deactivated)
/// and a paint for the renderers listed as painted, from the cosmetic generator (the car's collider
/// is the same for every variant). Place it before the components that collect renderers.
class Livery : public Platform::Behaviour {
 public:
  static void Describe(Platform::TypeBuilder<Livery>& t);
  void Awake() override;

 private:
  std::vector<Platform::Ref<Platform::SceneObject>> variants;
  /// Renderers whose first material slot takes the paint (those of every variant).
  std::vector<Platform::Ref<Platform::Renderer>> painted;
  std::vector<Platform::Ref<Platform::Material>> paints;
};

}  // namespace Game

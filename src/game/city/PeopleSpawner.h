#pragma once
#include "game/city/WayPoints.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"

namespace Game {

/// Places `amount` pedestrian copies on its loop when it is created, as siblings of itself.
class PeopleSpawner : public Platform::Behaviour {
 public:
  void Awake() override;
  static void Describe(Platform::TypeBuilder<PeopleSpawner>& t);

 private:
  void Spawn();
  WayPoints points;
  Platform::Ref<Platform::TemplateAsset> personTemplate;
  int amount = 10;
};

/// Draws a direction and a start index `amount` times when created and places nothing: cars are
/// placed in the scene with their loops.
class CarSpawner : public Platform::Behaviour {
 public:
  void Awake() override;
  static void Describe(Platform::TypeBuilder<CarSpawner>& t);

 private:
  std::vector<Platform::Ref<Platform::Transform>> points;
  std::vector<Platform::Ref<Platform::TemplateAsset>> carTemplates;
  int amount = 6;
};

}  // namespace Game

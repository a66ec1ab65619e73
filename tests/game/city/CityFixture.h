#pragma once
#include "game/city/CityModule.h"
#include "platform/anim/AnimationModule.h"
#include "platform/physics/PhysicsModule.h"
#include "support/TestWorld.h"

namespace CityTest {

/// A world with physics, animation and the city types, from the real resources.
class CityWorld : public TestSupport::TestWorld {
 public:
  CityWorld() {
    Platform::RegisterPhysics(world, types);
    Platform::RegisterAnimation(world, types);
    Game::RegisterCity(world, types);
  }
};

}  // namespace CityTest

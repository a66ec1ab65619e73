#pragma once
#include "game/city/CityModule.h"
#include "game/suction/SuctionModule.h"
#include "platform/anim/AnimationModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "support/TestWorld.h"

namespace CityTest {

/// A world with physics, animation and the city types, from the real resources. The shipped pedestrian
/// and car templates are suckable and drawn, so the suction and render types are registered too.
class CityWorld : public TestSupport::TestWorld {
 public:
  CityWorld() {
    Platform::RegisterPhysics(world, types);
    Platform::RegisterAnimation(world, types);
    Game::RegisterCity(world, types);
    Platform::RegisterRender(world, types);
    Game::RegisterSuction(world, types);
  }
};

}  // namespace CityTest

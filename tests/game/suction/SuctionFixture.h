/*
 * Gives each suction test its own world with the modules registered, one shared settings asset,
 * and short helpers to build an object, run frames and reach the input. Modules come first, then
 * the settings, then the objects whose JSON names them.
 */
#pragma once
// A headless world with every module the suction gameplay meets, and small builders for its objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/city/CityModule.h"
#include "game/flow/FlowModule.h"
#include "game/suction/SuctionModule.h"
#include "game/suction/SuctionSettings.h"
#include "platform/anim/AnimationModule.h"
#include "platform/particles/ParticlesModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/task/TaskModule.h"
#include "platform/tween/TweenModule.h"
#include "support/TestWorld.h"

namespace SuctionTest {

class SuctionFixture : public ::testing::Test {
 protected:
  // Registration is done in the constructor and not in SetUp, because the constructors of derived
  // fixtures already load assets and create the settings.
  SuctionFixture() {
    Platform::World& w = tw.world;
    Platform::RegisterTasks(w);
    Platform::RegisterTweens(w);
    Game::RegisterFlow(w, tw.types);
    Platform::RegisterPhysics(w, tw.types);
    Platform::RegisterAnimation(w, tw.types);
    Platform::RegisterRender(w, tw.types);
    Platform::RegisterParticles(w, tw.types);
    Game::RegisterCity(w, tw.types);
    Game::RegisterSuction(w, tw.types);
  }

  /// Linear curves and round numbers, so expected values are easy to write down. Registered as
  /// "Test/Settings" for files to refer to.
  Game::SuctionSettings& Settings() {
    // Later calls return the asset already registered, so a test can change one value and objects
    // that refer to the asset by name work with the same instance.
    if (auto* s = dynamic_cast<Game::SuctionSettings*>(tw.world.FindAsset("Test/Settings"))) return *s;
    auto s = std::make_unique<Game::SuctionSettings>();
    s->SuctionMoveRange = 10.0f;
    s->SuctionMinMoveSpeed = 1.0f;
    s->SuctionMaxMoveSpeed = 3.0f;
    s->SuctionMoveCurve = Platform::AnimationCurve::Linear(0, 0, 1, 1);
    s->SuctionTime = 1.0f;
    s->MinSuctionCurve = Platform::AnimationCurve::Linear(0, 0, 1, 1);
    s->MaxSuctionCurve = Platform::AnimationCurve::Linear(0, 0, 1, 0.5f);
    s->YFactorCurve = Platform::AnimationCurve::Constant(0, 1, 0.25f);
    // The world takes ownership. The cast is valid because the object was created as this type
    // just above.
    return *static_cast<Game::SuctionSettings*>(tw.world.AddAsset("Test/Settings", std::move(s)));
  }

  // Takes exactly one JSON object and returns its root.
  Platform::SceneObject* BuildOne(const std::string& objectJson) {
    return tw.Build("{\"objects\": [" + objectJson + "]}")[0];
  }

  void Step(int frames = 1, float dt = 1.0f / 60.0f) { tw.Step(frames, dt); }
  Platform::Input& In() { return tw.world.GetInput(); }

  TestSupport::TestWorld tw;
};

}  // namespace SuctionTest

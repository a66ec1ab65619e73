// The same seed, fixed dt and bot give the same play: a state hash of two runs of the real game agrees.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "app/AutoplayBot.h"
#include "app/Modules.h"
#include "game/flow/ReactiveValue.h"
#include "support/TestWorld.h"

namespace {

uint64_t Mix(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;  // FNV-1a
  return h;
}

/// Hash of every active object's name and world placement, plus the score, after `frames` frames.
uint64_t PlayAndHash(uint32_t seed, int frames) {
  TestSupport::TestWorld tw;
  tw.world.MakeCurrent();
  App::RegisterModules(tw.world, tw.types);
  tw.world.GetRandom().Seed(seed);
  App::AutoplayBot::Settings settings;
  settings.levelLimit = 0;
  settings.report = [](const std::string&) {};
  App::AutoplayBot bot(tw.world, settings);
  tw.world.GetInput().SetBackend(&bot);
  EXPECT_TRUE(Platform::LoadScene(tw.world, "Game"));
  for (int i = 0; i < frames; ++i) tw.world.Frame(1.0f / 60.0f);
  tw.world.GetInput().SetBackend(nullptr);

  uint64_t h = 1469598103934665603ull;
  std::vector<Platform::SceneObject*> stack(tw.world.Roots().begin(), tw.world.Roots().end());
  while (!stack.empty()) {
    Platform::SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->ActiveInHierarchy()) continue;
    h = Mix(h, o->Name().data(), o->Name().size());
    const Platform::Vector3 p = o->GetTransform().Position();
    const Platform::Quaternion q = o->GetTransform().Rotation();
    h = Mix(h, &p, sizeof p);
    h = Mix(h, &q, sizeof q);
    for (Platform::Transform* c : o->GetTransform().Children()) stack.push_back(&c->GetSceneObject());
  }
  const int score = tw.Res().Load<Game::IntValue>("Assets/Flow/Score")->Value();
  return Mix(h, &score, sizeof score);
}

TEST(Determinism, TwoPlaysWithTheSameSeedAndBotEndInTheSameState) {
  const uint64_t first = PlayAndHash(11, 1500);
  const uint64_t second = PlayAndHash(11, 1500);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, PlayAndHash(12, 1500)) << "the seed reaches the play (spawn places, clutter)";
}

}  // namespace

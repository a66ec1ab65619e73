/*
 * Tests a bench that lets a dev overlay slider set the swallow progress of a mesh by hand. A
 * slider change is compared with the previous frame's value, and if it is large enough the shader
 * values are computed from the mesh bounds and the hole's position and sent to the material slots.
 * Reading those property blocks back shows whether and what the bench sent.
 */
#include <cmath>

#include "SuctionFixture.h"
#include "game/suction/SuckTest.h"
#include "game/suction/SwallowShader.h"
#include "platform/app/DevOverlay.h"
#include "platform/render/Renderer.h"

using namespace Platform;

namespace {

class SwallowBench : public SuctionTest::SuctionFixture {
 protected:
  SwallowBench() {
    Settings();
    auto roots = tw.Build(R"({"objects": [
      {"name": "Hole", "position": [0, 0.5, -3]},
      {"name": "Mesh", "position": [0, 0.5, 0], "components": [{"type": "Platform::MeshRenderer",
        "materials": [{"asset": "Materials/Prop"}, {"asset": "Materials/Prop"}], "mesh": {"asset": "Primitives/Box"}}]},
      {"name": "Bench", "components": [{"type": "Game::SuckTest", "settings": {"asset": "Test/Settings"},
        "hole": {"object": "Hole"}, "meshRenderer": {"object": "Mesh", "component": "Platform::MeshRenderer"}}]}]})");
    hole = &roots[0]->GetTransform();
    mesh = roots[1]->GetComponent<Renderer>();
    // Found by part of its label; `slider` stays empty if the bench registered none, and calling
    // it would then throw.
    for (const auto& s : DevOverlay::Get(tw.world).Sliders())
      if (s.name.find("Swallow progress") != std::string::npos) slider = s.set;
  }
  /// What slot 0 last received, or -1 when nothing was sent.
  float Sent(int id) const {
    MaterialPropertyBlock b;
    mesh->GetPropertyBlock(b, 0);
    return b.HasProperty(id) ? b.GetFloat(id) : -1.0f;
  }
  Transform* hole = nullptr;
  Renderer* mesh = nullptr;
  std::function<void(float)> slider;
};

TEST_F(SwallowBench, SmallSlidesAgainstTheLastFrameSendNothingAndALargerOneSendsTheValuesThere) {
  ASSERT_TRUE(slider) << "the bench registers a dev overlay slider";
  const auto& id = Game::SwallowShaderIds::Get();
  Step();
  slider(0.0001f);
  Step();
  EXPECT_FALSE(mesh->HasPropertyBlock(0));
  // Each step is at most 0.0001. Together they reach 0.0021, but the comparison is with the last
  // frame and not with the last value sent, so the sum never counts.
  for (int i = 2; i <= 40; ++i) {  // creeping along in tiny steps never sends
    slider(0.0001f + 0.00005f * static_cast<float>(i));
    Step();
  }
  EXPECT_FALSE(mesh->HasPropertyBlock(0));
  slider(0.5f);
  Step();
  EXPECT_FLOAT_EQ(Sent(id.minEase), 0.5f);
  EXPECT_FLOAT_EQ(Sent(id.maxEase), 0.25f);
  EXPECT_FLOAT_EQ(Sent(id.minYFactor), 0.25f);
  // The box corner farthest from the hole is off by 0.5, 0.5 and 3.5: 0.25 + 0.25 + 12.25 = 12.75.
  EXPECT_FLOAT_EQ(Sent(id.max), std::sqrt(12.75f));
  MaterialPropertyBlock b1;
  mesh->GetPropertyBlock(b1, 1);
  EXPECT_EQ(b1.Count(), 6u);
}

TEST_F(SwallowBench, MovingTheHoleAloneChangesNothingUntilTheSliderMoves) {
  const auto& id = Game::SwallowShaderIds::Get();
  slider(0.3f);
  Step();
  const float before = Sent(id.min);
  hole->SetPosition({0, 0.5f, -6});
  Step(3);
  EXPECT_FLOAT_EQ(Sent(id.min), before);
  slider(0.4f);
  Step();
  // The hole's new place counts only now: from z = -6 to the near face at z = -0.5 is 5.5.
  EXPECT_FLOAT_EQ(Sent(id.min), std::sqrt(0.25f + 0.25f + 5.5f * 5.5f));
}

}  // namespace

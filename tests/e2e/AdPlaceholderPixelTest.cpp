// In a development build the simulated interstitial covers the centre of the screen, above the game's own
// UI, while it is on screen: the Game scene drawn by the real renderer into a hidden window.
#include <gtest/gtest.h>

#include "ads/AdSdkWrapperDummy.h"
#include "ads/GameAdManager.h"
#include "app/Modules.h"
#include "platform/app/Window.h"
#include "platform/render/RenderSystem.h"
#include "platform/serialize/Serialization.h"
#include "support/TestWorld.h"

namespace {

struct Rgb {
  int r, g, b;
};

class AdPlaceholderPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.world.MakeCurrent();
    App::RegisterModules(tw.world, tw.types);
    rs = tw.world.Get<Platform::RenderSystem>();
    Platform::WindowOptions o;
    o.width = 400;
    o.height = 300;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    if (!window.Open(o, error)) GTEST_SKIP() << "no GL context here: " << error;
    int w = 0, h = 0;
    window.GetDrawableSize(w, h);
    rs->SetScreenSize(w, h);
    ASSERT_TRUE(Platform::LoadScene(tw.world, "Game")) << tw.log.errors[0];
  }
  void TearDown() override {
    if (rs && rs->HasGpu()) rs->DetachGpu();
  }
  Rgb Centre() {
    tw.Step();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(rs->ReadPixels(px, w, h));
    const uint8_t* p = &px[(static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4];
    return {p[0], p[1], p[2]};
  }

  TestSupport::TestWorld tw;
  Platform::RenderSystem* rs = nullptr;
  Platform::Window window;
};

TEST_F(AdPlaceholderPixels, TheHalfRedPlaceholderCoversTheCentreAboveTheGameUiWhileTheAdIsOnScreen) {
  // Headless until the simulation is up and has an interstitial loaded; only then draw.
  Moxel::AdSdkWrapperDummy* dummy = nullptr;
  for (int i = 0; i < 2000 && !(dummy && dummy->InterstitialReady()); ++i) {
    tw.Step();
    if (auto* ads = Moxel::HcAd::GameAdManager::Existing())
      dummy = dynamic_cast<Moxel::AdSdkWrapperDummy*>(ads->Inner().Wrapper());
  }
  ASSERT_TRUE(dummy && dummy->InterstitialReady());
  std::string error;
  ASSERT_TRUE(rs->AttachGpu(error)) << error;
  // The game's win panel: an opaque banner over the centre of the screen.
  Platform::SceneObject* panel = nullptr;
  for (Platform::SceneObject* root : tw.world.Roots())
    if (root->Name() == "UI")
      for (Platform::Transform* t : root->GetTransform().Children())
        if (t->GetSceneObject().Name() == "WinPanel") panel = &t->GetSceneObject();
  ASSERT_NE(panel, nullptr);
  panel->SetActive(true);
  const Rgb game = Centre();

  auto& ads = *Moxel::HcAd::GameAdManager::Existing();
  ASSERT_EQ(ads.Inner().ShowInterstitial(nullptr, nullptr), Moxel::AdManager::ErrorType::None);
  // Drawn frames are slow on a software renderer: wait in quarter seconds.
  for (int i = 0; i < 20 && !dummy->GetImage()->IsEnabled(); ++i) tw.Step(1, 0.25f);
  ASSERT_TRUE(dummy->GetImage()->IsEnabled());
  const Rgb ad = Centre();
  // Half-transparent red over the panel: half the panel's colour plus half of full red.
  EXPECT_NEAR(ad.r, (game.r + 255) / 2.0, 6);
  EXPECT_NEAR(ad.g, game.g / 2.0, 6);
  EXPECT_NEAR(ad.b, game.b / 2.0, 6);

  for (int i = 0; i < 20 && dummy->GetImage()->IsEnabled(); ++i) tw.Step(1, 0.25f);
  const Rgb after = Centre();
  EXPECT_NEAR(after.r, game.r, 3) << "the placeholder is gone once the ad has closed";
  EXPECT_NEAR(after.g, game.g, 3);
  EXPECT_EQ(ads.Inner().State(), Moxel::AdManager::StateType::Idle);
}

}  // namespace

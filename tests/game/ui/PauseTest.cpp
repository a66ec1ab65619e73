// Pause, the settings kept between runs, the haptics they switch, and the safe area of the HUD.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "GameUiWorld.h"
#include "game/ui/PauseMenu.h"
#include "platform/app/Haptics.h"
#include "platform/app/SettingsStorage.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "sound/SoundManager.h"
#include "support/TempFolder.h"
#include "support/TextFiles.h"

namespace {

namespace fs = std::filesystem;
using Game::UI::PauseMenu;

// The pause button hangs 10 units in from the top right corner and carries a SafeArea, which the
// last test relies on. The canvas has no scaler, so units and pixels are the same. The menu gets
// text references for music and vibration only, so only the music label's wording is checked.
const char* kScene = R"({"objects": [
  {"name": "Sound", "components": [{"type": "Moxel::SoundManager"}]},
  {"name": "UI", "components": [{"type": "Platform::Canvas"}], "children": [
    {"name": "Menu", "components": [{"type": "Platform::RectTransform"}, {"type": "Game::UI::PauseMenu",
      "pauseButton": {"object": "UI/Menu/Pause", "component": "Platform::Button"},
      "panel": {"object": "UI/Menu/Panel"},
      "resumeButton": {"object": "UI/Menu/Panel/Resume", "component": "Platform::Button"},
      "musicButton": {"object": "UI/Menu/Panel/Music", "component": "Platform::Button"},
      "soundButton": {"object": "UI/Menu/Panel/Sound", "component": "Platform::Button"},
      "vibrationButton": {"object": "UI/Menu/Panel/Vibration", "component": "Platform::Button"},
      "musicText": {"object": "UI/Menu/Panel/Music", "component": "Platform::Text"},
      "vibrationText": {"object": "UI/Menu/Panel/Vibration", "component": "Platform::Text"},
      "music": ""}],
     "children": [
      {"name": "Pause", "components": [{"type": "Platform::RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
        "anchoredPosition": [-10, -10], "pivot": [1, 1]}, {"type": "Platform::SafeArea"}, {"type": "Platform::Button"}]},
      {"name": "Panel", "components": [{"type": "Platform::RectTransform"}], "children": [
        {"name": "Resume", "components": [{"type": "Platform::RectTransform"}, {"type": "Platform::Button"}]},
        {"name": "Music", "components": [{"type": "Platform::RectTransform"}, {"type": "Platform::Button"}, {"type": "Platform::Text"}]},
        {"name": "Sound", "components": [{"type": "Platform::RectTransform"}, {"type": "Platform::Button"}]},
        {"name": "Vibration", "components": [{"type": "Platform::RectTransform"}, {"type": "Platform::Button"}, {"type": "Platform::Text"}]}]}]}]}
]})";

// SetUp stops short of building the scene, so a test can first add the settings storage or choose
// a device that cannot vibrate.
class Pause : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::RegisterRender(tw.world, tw.types);
    TestSupport::InstallGameUi(tw);
  }
  /// Builds the scene; a vibrating device records its patterns in buzzes.
  PauseMenu& Build(bool canVibrate = true) {
    // The backend is set before the scene is built, so the menu finds the device's ability in
    // place when it starts. Without a backend the device counts as one that cannot vibrate.
    auto& haptics = Platform::Haptics::Of(tw.world);
    if (canVibrate) haptics.SetBackend([this](const std::vector<int>& p) { buzzes.push_back(p); });
    tw.Build(kScene);
    // Gives the new components one frame to start before a test touches them.
    tw.Step(1);
    return *tw.world.Find("UI")->GetTransform().Find("Menu")->GetSceneObject().GetComponent<PauseMenu>();
  }
  // Call before Build: the menu takes its settings from the storage as it comes up.
  void Store() { tw.world.AddSystem(std::make_unique<Platform::SettingsStorage>(file)); }
  Platform::SceneObject& Obj(const char* path) {
    return tw.world.Find("UI")->GetTransform().Find(path)->GetSceneObject();
  }
  // Only queues the event; it takes effect in the next Step.
  void Key(Platform::InputEvent::Type type) {
    Platform::InputEvent e;
    e.type = type;
    e.key = Platform::Key::Escape;
    tw.world.GetInput().Queue(e);
  }
  // Press and release go into separate frames, so that a second call is a new press and not a key
  // still held.
  void Escape() {
    Key(Platform::InputEvent::Type::KeyDown);
    tw.Step(1);
    Key(Platform::InputEvent::Type::KeyUp);
    tw.Step(1);
  }

  TestSupport::TestWorld tw{DUSTOPOLIS_TEST_DATA_DIR "/ui/resources"};
  TestSupport::TempFolder folder;
  // Initialised from folder, which therefore has to be declared first. The config folder does not
  // exist yet, so the first write has to create it.
  fs::path file = fs::path(folder.Path()) / "config" / "settings.json";
  // One entry for each pattern handed to the backend, so the size is the number of buzzes.
  std::vector<std::vector<int>> buzzes;
};

TEST_F(Pause, TheButtonEscapeAndTheBackgroundPauseAndOnlyResumeEndsIt) {
  PauseMenu& menu = Build();
  auto* sound = Moxel::SoundManager::Instance();
  // Noted before the pause, because resuming has to bring back exactly this volume and not some
  // default.
  const float volume = sound->MasterVolume();

  Obj("Menu/Pause").GetComponent<Platform::Button>()->Click();
  EXPECT_TRUE(menu.IsPaused());
  EXPECT_EQ(tw.world.GetTime().TimeScale(), 0.0f);
  // At or below -80 counts as silent in these tests.
  EXPECT_LE(sound->MasterVolume(), -80.0f);
  EXPECT_TRUE(Obj("Menu/Panel").ActiveSelf());
  EXPECT_FALSE(Obj("Menu/Pause").ActiveSelf());
  // With a time scale of 0 ten frames add nothing, so the two times can be compared exactly.
  const double before = tw.world.GetTime().TimeSinceStart();
  tw.Step(10);
  EXPECT_EQ(tw.world.GetTime().TimeSinceStart(), before);  // game time stands still

  Obj("Menu/Panel/Resume").GetComponent<Platform::Button>()->Click();
  EXPECT_FALSE(menu.IsPaused());
  EXPECT_EQ(tw.world.GetTime().TimeScale(), 1.0f);
  EXPECT_EQ(sound->MasterVolume(), volume);
  EXPECT_FALSE(Obj("Menu/Panel").ActiveSelf());

  // Escape works both ways: the first press opens the panel and the second closes it, just as
  // Resume does.
  Escape();
  EXPECT_TRUE(menu.IsPaused());
  Escape();
  EXPECT_FALSE(menu.IsPaused());

  // Back from the background the panel waits for the player.
  tw.world.SetApplicationPaused(true);
  EXPECT_TRUE(menu.IsPaused());
  tw.world.SetApplicationPaused(false);
  EXPECT_TRUE(menu.IsPaused());
}

// Two choices are switched off and the third is left alone, so the file has to hold all three
// values, not only the changed ones.
TEST_F(Pause, SettingsAreWrittenAtEachChangeAndReadByTheNextRun) {
  Store();
  PauseMenu& menu = Build();
  EXPECT_FALSE(fs::exists(file));  // nothing written until the player changes something
  Obj("Menu/Panel/Music").GetComponent<Platform::Button>()->Click();
  Obj("Menu/Panel/Vibration").GetComponent<Platform::Button>()->Click();
  EXPECT_EQ(Obj("Menu/Panel/Music").GetComponent<Platform::Text>()->GetText(), "Music: Off");
  EXPECT_LE(Moxel::SoundManager::Instance()->BgmVolume(), -80.0f);
  EXPECT_EQ(TestSupport::ReadFile(file), "{\"music\":false,\"soundEffects\":true,\"vibration\":false}\n");
  (void)menu;

  // A second world stands for the next run. It shares nothing with the first but the file.
  TestSupport::TestWorld next{DUSTOPOLIS_TEST_DATA_DIR "/ui/resources"};
  Platform::RegisterRender(next.world, next.types);
  TestSupport::InstallGameUi(next);
  // Added before Build, for the same reason as in Store.
  next.world.AddSystem(std::make_unique<Platform::SettingsStorage>(file));
  next.Build(kScene);
  auto* again = next.world.Find("UI")->GetTransform().Find("Menu")->GetSceneObject().GetComponent<PauseMenu>();
  EXPECT_FALSE(again->Settings().music);
  EXPECT_TRUE(again->Settings().soundEffects);
  EXPECT_FALSE(again->Settings().vibration);
  // The stored choice has to reach the haptics on loading, without a click on the button.
  EXPECT_FALSE(Platform::Haptics::Of(next.world).IsEnabled());
}

// A file that cannot be used is replaced at once, unlike a missing one, which is left unwritten
// until the player changes something. Nothing is kept from a file that is only partly wrong: one
// unknown key is enough for the defaults.
TEST_F(Pause, ADamagedOrUnknownSettingsFileIsReportedOnceAndReplacedByTheDefaults) {
  // Among them are JSON cut off in the middle, an array where an object is expected, a number in
  // place of a boolean, and a key the settings do not have.
  const char* bad[] = {"{\"music\": fals", "[]", "{\"music\": 1}", "{\"music\": true, \"volume\": 3}", ""};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // An ofstream does not create folders, so the parent has to exist first.
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // storage reads it.
    std::ofstream(file) << text;
    // A fresh world for each text, so its log holds only the errors of this round.
    TestSupport::TestWorld run{DUSTOPOLIS_TEST_DATA_DIR "/ui/resources"};
    Platform::RegisterRender(run.world, run.types);
    TestSupport::InstallGameUi(run);
    run.world.AddSystem(std::make_unique<Platform::SettingsStorage>(file));
    run.Build(kScene);
    // Several frames, to show that the error is not repeated in each of them.
    run.Step(3);
    ASSERT_EQ(run.log.errors.size(), 1u);
    EXPECT_NE(run.log.errors[0].find(file.string()), std::string::npos);
    EXPECT_NE(run.log.errors[0].find("default settings"), std::string::npos);
    EXPECT_EQ(TestSupport::ReadFile(file), "{\"music\":true,\"soundEffects\":true,\"vibration\":true}\n");
  }
}

// Tick is the short buzz of a swallow and is held back when it follows another too closely. Play
// passes its pattern on even straight after a Tick.
TEST_F(Pause, ABurstOfSwallowsIsOneBuzzAndTheSettingOrADeviceWithoutVibrationIsSilent) {
  PauseMenu& menu = Build();
  auto& haptics = Platform::Haptics::Of(tw.world);
  // Ten ticks 0.05 s apart: the last comes 0.45 s after the first and is still swallowed, so one
  // buzz is recorded.
  for (int i = 0; i < 10; ++i) {
    haptics.Tick();
    tw.Step(1, 0.05f);
  }
  EXPECT_EQ(buzzes.size(), 1u);
  // After this pause the next Tick buzzes again, which makes two, and the Play after it makes
  // three.
  tw.Step(1, 0.5f);
  haptics.Tick();
  haptics.Play({40, 60, 40});
  ASSERT_EQ(buzzes.size(), 3u);
  EXPECT_EQ(buzzes[2], (std::vector<int>{40, 60, 40}));

  Obj("Menu/Panel/Vibration").GetComponent<Platform::Button>()->Click();
  EXPECT_FALSE(menu.Settings().vibration);
  // Waits as long as before, so that the silence below comes from the setting and not from the gap
  // between ticks.
  tw.Step(1, 0.5f);
  haptics.Tick();
  haptics.Play({40});
  EXPECT_EQ(buzzes.size(), 3u);
}

// The menu takes the choice away rather than showing a button without effect.
TEST_F(Pause, NoVibrationChoiceWhereTheDeviceCannotVibrate) {
  Build(false);
  EXPECT_FALSE(Obj("Menu/Panel/Vibration").ActiveSelf());
}

// The button is anchored top right, so only the top inset of 40 and the right inset of 12 move it:
// x is -10 - 12 = -22 and y is -10 - 40 = -50. The 0 and the 30 belong to the edges it is not held
// to.
TEST_F(Pause, ASafeAreaElementMovesInFromTheEdgeItIsHeldTo) {
  Build();
  auto* rt = Obj("Menu/Pause").GetComponent<Platform::RectTransform>();
  EXPECT_EQ(rt->GetAnchoredPosition().x, -10.0f);
  tw.world.Get<Platform::UiSystem>()->SetSafeInsets({0, 40, 12, 30});
  // The new insets are applied in a frame, not at the call.
  tw.Step(1);
  EXPECT_EQ(rt->GetAnchoredPosition().x, -22.0f);  // a canvas without a scaler: one unit a pixel
  EXPECT_EQ(rt->GetAnchoredPosition().y, -50.0f);
}

}  // namespace

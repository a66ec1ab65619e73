// The ad wiring of the scenes: the Game scene breaks for an interstitial between levels; the SimpleAds scene
// is the same game serving ads through the simple manager, and must not drift from it.
#include <gtest/gtest.h>

#include "platform/serialize/SceneReader.h"

namespace {

// Reads the scene files as JSON and checks which calls their events make and which components sit
// on which objects, without running a game. Helpers look up objects and components and turn an
// event's calls into "target.method" strings that can be compared as lists. The last test strips
// the ad parts from both scenes and compares what remains, so a change made in only one of them
// fails.
Platform::Json Scene(const std::string& name) {
  const std::string file = std::string(DUSTOPOLIS_RESOURCES_DIR) + "/Scenes/" + name + ".scene.json";
  return Platform::SceneReader::ParseFile(file, "Scenes/" + name);
}

// Searches depth first, an object before its children, and returns the first match or null. The
// pointer leads into the given JSON, so it must not be used after the array holding it has been
// changed.
Platform::Json* FindObject(Platform::Json& list, const std::string& name) {
  for (auto& o : list) {
    if (o.value("name", "") == name) return &o;
    if (o.contains("children"))
      if (Platform::Json* found = FindObject(o["children"], name)) return found;
  }
  return nullptr;
}

// Throws when the type is missing, which is what the EXPECT_NO_THROW checks rely on. The reference
// is writable, and WithoutAds uses it to erase an event.
Platform::Json& Component(Platform::Json& object, const std::string& type) {
  for (auto& c : object["components"])
    if (c["type"] == type) return c;
  throw std::runtime_error("no " + type + " on " + object.value("name", ""));
}

std::vector<std::string> Calls(const Platform::Json& response) {
  std::vector<std::string> out;
  for (const auto& call : response) {
    const auto& t = call["target"];
    // A call targets either an asset or a scene object. An asset gives its path, as in
    // Assets/Flow/Score.SetValue, and an object its name, as in Ads.Begin.
    out.push_back((t.contains("asset") ? t["asset"].get<std::string>() : t["object"].get<std::string>()) + "." +
                  call["method"].get<std::string>());
  }
  return out;
}

/// The scene without what belongs to the ads: the "Ads" object, the hidden debugger button, the rewarded
/// boost's button and what the win effect hands over to.
Platform::Json WithoutAds(Platform::Json scene) {
  auto& objects = scene["objects"];
  for (auto it = objects.begin(); it != objects.end(); ++it)
    if ((*it)["name"] == "Ads") {
      // Erasing invalidates the iterator, so the loop has to end right here.
      objects.erase(it);
      break;
    }
  Platform::Json* label = FindObject(objects, "LevelLabel");
  if (label) {
    auto& children = (*label)["children"];
    for (auto it = children.begin(); it != children.end(); ++it)
      if ((*it)["name"] == "MediationDebuggerButton") {
        children.erase(it);
        break;
      }
  }
  Platform::Json& ui = *FindObject(objects, "UI");
  for (auto it = ui["children"].begin(); it != ui["children"].end(); ++it)
    if ((*it)["name"] == "BoostButton") {
      ui["children"].erase(it);
      break;
    }
  // Only the event goes; the effect's other settings are still compared between the two scenes.
  Component(*FindObject(objects, "WinPanelEffect"), "Game::UI::LevelCompleteEffect").erase("animationFinishedEvent");
  return scene;
}

TEST(AdScenes, TheGameBreaksForAnInterstitialBetweenTheWinEffectAndTheNextLevel) {
  Platform::Json game = Scene("Game");
  auto& objects = game["objects"];
  EXPECT_EQ(Calls(Component(*FindObject(objects, "WinPanelEffect"),
                            "Game::UI::LevelCompleteEffect")["animationFinishedEvent"]),
            std::vector<std::string>{"Ads.Begin"});
  Platform::Json& ads = *FindObject(objects, "Ads");
  // These are the same two calls, in the same order, that SimpleAds makes straight from its win
  // effect. Here they wait until the break has finished.
  EXPECT_EQ(Calls(Component(ads, "Game::InterstitialBreak")["finishedEvent"]),
            (std::vector<std::string>{"Assets/Flow/Score.SetValue", "Assets/Flow/GameStateController.LoadGame"}));
  EXPECT_NO_THROW(Component(ads, "Game::AdStarter"));
  EXPECT_NO_THROW(Component(ads, "Game::AdMoments"));
  EXPECT_EQ(Component(ads, "Game::RewardedBoost")["button"]["object"], "UI/BoostButton");
  ASSERT_NE(FindObject(objects, "BoostButton"), nullptr);
  Platform::Json* button = FindObject(objects, "MediationDebuggerButton");
  ASSERT_NE(button, nullptr);
  EXPECT_NO_THROW(Component(*button, "Platform::Button"));
  EXPECT_NO_THROW(Component(*button, "Game::UI::MediationDebuggerButton"));
}

TEST(AdScenes, TheSimpleAdsSceneIsTheGameWithTheSimpleManagerKickedAtEachLevelEnd) {
  Platform::Json simple = Scene("SimpleAds");
  auto& objects = simple["objects"];
  EXPECT_EQ(Calls(Component(*FindObject(objects, "WinPanelEffect"),
                            "Game::UI::LevelCompleteEffect")["animationFinishedEvent"]),
            (std::vector<std::string>{"Assets/Flow/Score.SetValue", "Assets/Flow/GameStateController.LoadGame"}));
  Platform::Json& ads = *FindObject(objects, "Ads");
  EXPECT_NO_THROW(Component(ads, "Moxel::HcAd::AdManager"));
  EXPECT_NO_THROW(Component(ads, "Moxel::HcAd::AdKicker"));
  Platform::Json& kick = Component(ads, "Game::BoolEventSubscriber");
  EXPECT_EQ(kick["eventSource"]["asset"], "Assets/Flow/LevelEndedEvent");
  EXPECT_EQ(Calls(kick["response"]), std::vector<std::string>{"Ads.TryShowInterstitialAd"});
  EXPECT_EQ(FindObject(objects, "MediationDebuggerButton"), nullptr);

  // Compares the dumped text of the whole scenes, so a difference in any remaining value or in the
  // order of objects or components fails.
  EXPECT_EQ(Platform::DumpJson(WithoutAds(Scene("Game"))), Platform::DumpJson(WithoutAds(Scene("SimpleAds"))))
      << "change resources/Scenes/SimpleAds.scene.json with resources/Scenes/Game.scene.json";
}

}  // namespace

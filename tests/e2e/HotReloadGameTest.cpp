// The running game takes changed files (a copy of the shipped resources, changed between frames): the
// level is built again from its changed template with the player where it stood, tuning and animator
// assets change in place, and a broken file is reported once while the game goes on with the last good.
// (How a reloaded reactive value treats its current value: tests/game/flow.)
#include <gtest/gtest.h>

#include "app/Setup.h"
#include "game/flow/Level.h"
#include "game/suction/SuctionSettings.h"
#include "platform/log/LogCapture.h"
#include "platform/resources/HotReload.h"
#include "platform/resources/Resources.h"
#include "support/TempFolder.h"

namespace {

using Lines = std::vector<std::string>;

class HotReloadGame : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    App::SetUpWorld(world, dir.Path());
    ASSERT_TRUE(App::LoadGame(world, "Game", 3, 0));
    std::string error;
    world.Get<Platform::HotReload>()->Watch(Platform::CreateFileWatchInotify(dir.Path(), error));
    ASSERT_TRUE(error.empty()) << error;
    Frames(5);
    ASSERT_NE(Level(), nullptr);
  }
  Game::Level* Level() { return world.FindObjectOfType<Game::Level>(); }
  Platform::SceneObject* Player() { return world.FindWithTag("Player"); }
  /// Runs frames; returns the errors, then the "reloaded" and "level" lines they logged.
  Lines Frames(int n = 1) {
    log.errors.clear();
    log.infos.clear();
    for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    Lines lines = log.errors;
    for (const auto& l : log.infos)
      if (l.rfind("reloaded ", 0) == 0 || l.rfind("level ", 0) == 0) lines.push_back(l);
    return lines;
  }
  /// The file with its first `from` replaced by `to`.
  void Edit(const std::string& rel, const std::string& from, const std::string& to) {
    std::string text = dir.Read(rel);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << rel << " has no " << from;
    dir.Write(rel, text.replace(at, from.size(), to));
  }

  TestSupport::TempFolder dir{DUSTOPOLIS_RESOURCES_DIR};
  Platform::World world;
  Platform::LogCapture log{world.GetLog()};
};

TEST_F(HotReloadGame, TheLevelIsBuiltAgainFromItsChangedTemplatesWithThePlayerWhereItStood) {
  Player()->GetTransform().SetPosition({3.5f, 0.0f, 4.25f});
  const std::string original = dir.Read("Levels/Level01.template.json");
  Edit("Levels/Level01.template.json", "\"name\": \"Buildings\"", "\"name\": \"Blocks\"");
  EXPECT_EQ(Frames(), (Lines{"reloaded resources/Levels/Level01.template.json", "level 1 loaded"}));
  Frames();
  ASSERT_NE(Level(), nullptr);
  EXPECT_NE(Level()->GetSceneObject().GetTransform().Find("Blocks"), nullptr) << "built from the new file";
  std::vector<Game::Level*> levels;
  world.FindObjectsOfType(levels);
  EXPECT_EQ(levels.size(), 1u) << "the old level is gone";
  EXPECT_EQ(Player()->GetTransform().Position(), (Platform::Vector3{3.5f, 0.0f, 4.25f}));

  // Broken: one line naming the file and the place; the level plays on.
  Game::Level* level = Level();
  dir.Write("Levels/Level01.template.json", original.substr(0, original.size() / 2));
  const Lines broken = Frames();
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_EQ(broken[0].rfind("resources/Levels/Level01.template.json: line ", 0), 0u) << broken[0];
  EXPECT_EQ(Frames(30), Lines{});
  EXPECT_EQ(Level(), level);

  // A template the level holds instances of counts as the level's.
  dir.Write("Levels/Level01.template.json", original);
  EXPECT_EQ(Frames(), (Lines{"reloaded resources/Levels/Level01.template.json", "level 1 loaded"}));
  level = Level();
  Edit("Templates/Props/Bench.template.json", "\"name\": \"Bench\"", "\"name\": \"Seat\"");
  EXPECT_EQ(Frames(), (Lines{"reloaded resources/Templates/Props/Bench.template.json", "level 1 loaded"}));
  Frames();
  EXPECT_NE(Level(), level);
  EXPECT_NE(world.Find("Seat"), nullptr);
}

TEST_F(HotReloadGame, AssetsChangeInPlaceAndAnimatorsTakeTheirNewController) {
  auto* settings = world.Get<Platform::Resources>()->Load<Game::SuctionSettings>("Assets/Suction/SuctionSettings");
  ASSERT_NE(settings, nullptr);
  const std::string tuning = dir.Read("Assets/Suction/SuctionSettings.asset.json");
  const size_t at = tuning.find("\"SuctionTime\": ");
  ASSERT_NE(at, std::string::npos);
  Edit("Assets/Suction/SuctionSettings.asset.json", tuning.substr(at, tuning.find(',', at) - at),
       "\"SuctionTime\": 1.25");
  EXPECT_EQ(Frames(), Lines{"reloaded resources/Assets/Suction/SuctionSettings.asset.json"});
  EXPECT_EQ(world.Get<Platform::Resources>()->Load<Game::SuctionSettings>("Assets/Suction/SuctionSettings"), settings);
  EXPECT_FLOAT_EQ(settings->SuctionTime, 1.25f);

  // Walking pedestrians start the changed controller; nothing they held of the old one is read again.
  Edit("Animators/Pedestrian.asset.json", "\"motion\": \"Walk\",\n          \"length\": 1.0",
       "\"motion\": \"Walk\",\n          \"length\": 0.5");
  EXPECT_EQ(Frames(), Lines{"reloaded resources/Animators/Pedestrian.asset.json"});
  EXPECT_EQ(Frames(120), Lines{});
}

}  // namespace

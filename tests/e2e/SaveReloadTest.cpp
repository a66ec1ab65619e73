// A running scene saved with the scene writer and read back in a fresh world goes on exactly as if it had
// never stopped: N frames, a snapshot, M frames in another world give the state of N+M frames of one play.
//
// The scene is a street of the shipped city (cars and pedestrians with the city's components, props and
// the player from the shipped templates), whose run-time state lives in placement and serialized fields.
// The game's own scene comes through such a save too (heavy mode, HeavyModeTest); what no field or saved
// state holds (pulls and swallows in progress, the player's drag, the camera's smoothing, animator
// states, tweens, tasks other than the ad layer's, physics contacts, held input, sound clips loading)
// starts from nothing.
#include <gtest/gtest.h>

#include <memory>

#include <fstream>
#include <sstream>
#include "app/Setup.h"
#include "game/city/Car.h"
#include "game/city/Person.h"

#include "platform/replay/StateHash.h"
#include "platform/serialize/Serialization.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kN = 300;  // five seconds: cars and walkers are between way points when the snapshot is taken
constexpr int kM = 420;  // seven more: each passes a way point after the reload and turns onto the next leg
const std::string kScene = std::string(DUSTOPOLIS_TEST_DATA_DIR) + "/e2e/SavedCity.scene.json";

std::unique_ptr<Platform::World> NewWorld() {
  auto w = std::make_unique<Platform::World>();
  w->MakeCurrent();
  App::SetUpWorld(*w, DUSTOPOLIS_RESOURCES_DIR);
  w->SeedRandom(21);
  return w;
}

void Step(Platform::World& w, int frames) {
  for (int i = 0; i < frames; ++i) w.Frame(kDt);
}

/// The way-point indices walkers and cars are heading for, in scene order.
std::vector<int> Targets(Platform::World& w) {
  std::vector<int> out;
  std::vector<Game::Car*> cars;
  w.FindObjectsOfType(cars);
  for (auto* c : cars) out.push_back(c->CurrentIdx);
  std::vector<Game::Person*> people;
  w.FindObjectsOfType(people);
  for (auto* p : people) out.push_back(p->CurrentIdx());
  return out;
}

TEST(SaveReload, ASavedStreetGoesOnExactlyAsContinuousPlay) {
  std::stringstream file;
  file << std::ifstream(kScene).rdbuf();
  const std::string scene = file.str();

  auto continuous = NewWorld();
  Platform::BuildSceneFromText(*continuous, scene, "SavedCity");
  Step(*continuous, kN + kM);
  const Platform::StateDigest expected = Platform::StateDigest::Of(*continuous);

  auto saved = NewWorld();
  Platform::BuildSceneFromText(*saved, scene, "SavedCity");
  Step(*saved, kN);
  const std::vector<int> targetsAtSave = Targets(*saved);
  const std::string text = Platform::WriteSceneSnapshot(*saved, saved->Roots());
  // The generator belongs to the world, not to the scene: a save carries it beside the file.
  const Platform::Random::State generator = saved->GetRandom().GetState();
  saved.reset();

  auto reloaded = NewWorld();
  reloaded->GetRandom().SetState(generator);
  Platform::BuildSceneFromText(*reloaded, text, "snapshot");
  Step(*reloaded, kM);
  const Platform::StateDigest actual = Platform::StateDigest::Of(*reloaded);

  EXPECT_NE(Targets(*reloaded), targetsAtSave) << "the play after the reload should pass way points";
  ASSERT_EQ(actual.Entries().size(), expected.Entries().size());
  for (size_t i = 0; i < actual.Entries().size(); ++i)
    ASSERT_EQ(actual.Entries()[i].hash, expected.Entries()[i].hash) << "first difference: " << actual.Describe(i);
  EXPECT_EQ(actual.Total(), expected.Total());
}

}  // namespace

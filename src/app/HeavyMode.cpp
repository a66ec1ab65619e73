/*
 * Plays a scene while repeatedly saving it, rebuilding it in a fresh world and carrying on there,
 * to find state that a save loses. Each round trip compares a digest of the world before the save
 * with one of the rebuilt world, and the first difference ends the run. An optional twin plays the
 * same input without reloads; its first difference is recorded as drift, but play continues.
 * Worlds are made current one at a time, so whichever world is about to run a frame has to be
 * current first.
 */
#include "app/HeavyMode.h"

#include <map>
#include <memory>

#include "app/Setup.h"
#include "platform/core/World.h"
#include "platform/file/ReadFile.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/LogCapture.h"
#include "platform/replay/StateHash.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/Serialization.h"

namespace App {

namespace {

// Members are destroyed in reverse order, so the log capture goes before the world whose log it
// points into.
struct Run {
  std::unique_ptr<Platform::World> world;
  std::unique_ptr<Platform::LogCapture> log;
  Platform::ScriptedInput input;
};

// Leaves the new world current, so a caller that wants to go on in another one has to switch back.
// The log capture is attached before the setup, so that errors logged during setup are caught as
// well.
Run NewWorld(const HeavySettings& s) {
  Run r;
  r.world = std::make_unique<Platform::World>();
  r.world->MakeCurrent();
  r.log = std::make_unique<Platform::LogCapture>(r.world->GetLog());
  SetUpWorld(*r.world, s.resourcesDir);
  return r;
}

std::string FirstError(const Run& r) { return r.log->errors.empty() ? std::string() : r.log->errors.front(); }

// The scene the settings name, built in the run's world; an error, or empty.
std::string LoadScene(Run& run, const HeavySettings& s) {
  if (s.sceneFile.empty()) return LoadGame(*run.world, s.scene, s.seed, s.level) ? std::string() : FirstError(run);
  std::string text, reason;
  if (!Platform::ReadWholeFile(s.sceneFile, text, reason)) return s.sceneFile + ": " + reason;
  // The generator is seeded before the build, so random draws made while building follow the seed.
  // The level setting has no effect on this path.
  run.world->SeedRandom(s.seed);
  try {
    Platform::BuildSceneFromText(*run.world, text, s.sceneFile);
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

}  // namespace

// Which entries differ, by what they are: the measure of what a save does not hold yet.
std::string HeavyDifference(const Platform::StateDigest& before, const Platform::StateDigest& after, uint64_t frame,
                            bool twin) {
  // Entries are paired by position, so one extra entry in the middle can make all that follow it
  // count as different. Entries past the end of the shorter list show only in the size message.
  const auto& a = before.Entries();
  const auto& b = after.Entries();
  // The shorter length stands for "none found yet", as no compared index can reach it.
  size_t first = std::min(a.size(), b.size()), differing = 0;
  std::map<std::string, size_t> byKind;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i].hash == b[i].hash) continue;
    if (first == std::min(a.size(), b.size())) first = i;
    ++differing;
    const std::string d = before.Describe(i);
    // Takes the kind out of the last parentheses: for "A/B (Game::Spawner)" open is 3 and the size
    // 19, so 13 characters from index 5 give "Game::Spawner".
    const size_t open = d.rfind(" (");
    ++byKind[open == std::string::npos ? d : d.substr(open + 2, d.size() - open - 3)];
  }
  std::string out = "frame " + std::to_string(frame) + ": ";
  if (a.size() != b.size())
    out += twin ? "the twin had " + std::to_string(a.size()) + " state entries, the reloaded play " +
                      std::to_string(b.size()) + "; "
                : "the state had " + std::to_string(a.size()) + " entries before the round trip, " +
                      std::to_string(b.size()) + " after; ";
  out += std::to_string(differing) + " of " + std::to_string(a.size()) + " state entries differ";
  if (first < std::min(a.size(), b.size())) out += ", first " + before.Describe(first);
  if (!byKind.empty()) {
    out += "; by kind:";
    for (const auto& [kind, n] : byKind) out += " " + kind + " " + std::to_string(n) + ",";
    out.pop_back();
  }
  return out;
}

HeavyResult RunHeavy(const HeavySettings& s) {
  HeavyResult result;
  Run run = NewWorld(s);
  if (!s.inputFile.empty()) {
    if (!run.input.LoadFile(s.inputFile, result.error)) return result;
    // The world gets a pointer to run.input, so this waits until run has its final place. Reloads
    // replace only the world and the log of run, so the address stays the same.
    run.world->GetInput().SetBackend(&run.input);
  }
  result.error = LoadScene(run, s);
  if (!result.error.empty()) return result;
  Run twin;
  if (s.twin) {
    twin = NewWorld(s);
    if (!s.inputFile.empty()) {
      // The twin reads from its own copy, taken before any frame is played, so the two plays do
      // not share one device.
      twin.input = run.input;
      twin.world->GetInput().SetBackend(&twin.input);
    }
    if (const std::string e = LoadScene(twin, s); !e.empty()) {
      result.error = "the twin: " + e;
      return result;
    }
    run.world->MakeCurrent();
  }
  result.loaded = true;
  for (uint64_t frame = 1; frame <= s.frames; ++frame) {
    // Once a drift is recorded the twin is no longer advanced or compared.
    if (twin.world && result.drift.empty()) {
      twin.world->MakeCurrent();
      twin.world->Frame(s.dt);
      run.world->MakeCurrent();
    }
    run.world->Frame(s.dt);
    result.frames = frame;
    // With every at 60 the second test picks frames 1, 61 and 121, the first after each reload.
    // The right side is 1 % every, not 1, so that every = 1 gives 0 and matches each frame. Both
    // intervals must be above 0.
    const bool compare = frame % s.twinEvery == 0 || frame % s.every == 1 % s.every;
    if (twin.world && result.drift.empty() && compare) {
      const Platform::StateDigest kept = Platform::StateDigest::Of(*twin.world);
      const Platform::StateDigest played = Platform::StateDigest::Of(*run.world);
      if (kept.Total() != played.Total()) result.drift = HeavyDifference(kept, played, frame, true);
    }
    if (frame % s.every != 0) continue;
    // The digest, the text and the generator state are taken with no frame played between them, so
    // they describe the same moment.
    const Platform::StateDigest before = Platform::StateDigest::Of(*run.world);
    const std::string text = Platform::WriteSceneSnapshot(*run.world, run.world->Roots());
    const Platform::Random::State generator = run.world->GetRandom().GetState();
    Run fresh = NewWorld(s);
    fresh.world->GetRandom().SetState(generator);
    fresh.world->GetCosmeticRandom().SetState(run.world->GetCosmeticRandom().GetState());
    // The clock too: timers, the fixed step's remainder and the frame count go on from where they were.
    fresh.world->GetTime() = run.world->GetTime();
    // What is held down stays held, and the input goes on from the same device.
    fresh.world->GetInput() = run.world->GetInput();
    // The assets the play had loaded, as the state machine and the levels loaded them on their way.
    if (auto* resources = fresh.world->Get<Platform::Resources>()) {
      // Paths are gathered first and loaded afterwards; an asset without a path is skipped, and a
      // failed load is not reported here.
      std::vector<std::string> paths;
      run.world->ForEachAsset([&](const Platform::Asset& a) {
        if (!a.Path().empty()) paths.push_back(a.Path());
      });
      std::string ignored;
      for (const std::string& path : paths) resources->TryLoadAsset(path, ignored);
    }
    fresh.world->SetRestoring(true);
    try {
      Platform::BuildSceneFromText(*fresh.world, text, "heavy mode snapshot");
      Platform::CopyAssetStates(*run.world, *fresh.world);
      fresh.world->SetRestoring(false);
    } catch (const std::exception& e) {
      result.error = std::string("frame ") + std::to_string(frame) + ": the snapshot does not build: " + e.what();
      return result;
    }
    const Platform::StateDigest after = Platform::StateDigest::Of(*fresh.world);
    // On a mismatch the round trip is not counted: with every at 60, a first failure at frame 120
    // returns frames 120 and roundTrips 1.
    if (after.Total() != before.Total()) {
      result.mismatch = HeavyDifference(before, after, frame);
      return result;
    }
    ++result.roundTrips;
    // The old world goes (its log capture first, which points into it); play goes on in the new one.
    run.log.reset();
    // Assigning destroys the old world at once, which is why its log capture has to be gone by
    // now.
    run.world = std::move(fresh.world);
    run.log = std::move(fresh.log);
    run.world->MakeCurrent();
  }
  return result;
}

}  // namespace App

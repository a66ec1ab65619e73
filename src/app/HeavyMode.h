#pragma once
#include <cstdint>
#include <string>

namespace Platform {
class StateDigest;
}

namespace App {

/// Heavy mode: the scene plays headless, and every `every` frames it is saved with the scene snapshot
/// writer, built again from that text in a fresh world (the generators, the clock, the loaded assets and
/// their run-time state carried across, as a save carries them; the world restoring, so that spawners
/// and looks make nothing the save holds), and play goes on in the new world. The state hash must be the same before
/// and after each round trip. Every run-time state the play goes on from comes through (a component
/// that had started is not started again), so play after a reload goes as it would have without it;
/// a twin that is never reloaded shows that.
struct HeavySettings {
  std::string resourcesDir;
  /// A scene under resources/Scenes, or (sceneFile set) a scene file anywhere.
  std::string scene = "Game";
  std::string sceneFile;
  uint32_t seed = 1;
  int level = 0;  // > 0: the first level built is this one (the Game scene)
  uint64_t frames = 600;
  uint64_t every = 60;
  float dt = 1.0f / 60.0f;
  /// Also play a twin that is never reloaded, and compare it with the reloaded play every frame: what
  /// a save loses shows here even where the state hash does not cover it, once play goes on from it.
  bool twin = false;
  /// The twin is compared on the first frame after each reload and on every twinEvery-th frame (reading
  /// the two states costs many times a frame of play).
  uint64_t twinEvery = 1;
  /// Input read from this file (the --input format), fed frame by frame to the play, across its reloads
  /// as a device stays plugged in, and to the twin alike; empty: no input, so no level starts.
  std::string inputFile;
};

struct HeavyResult {
  bool loaded = false;
  uint64_t frames = 0;      // frames played
  uint64_t roundTrips = 0;  // that kept the hash
  /// Empty while every round trip kept the hash; else "frame F: 12 of 8195 state entries differ after the
  /// round trip, first LevelManager/... (Game::Spawner); by kind: Game::Spawner 10, ...".
  std::string mismatch;
  /// With the twin: empty while the reloaded play kept step with it; else "frame F: ... entries differ
  /// from the twin ...", in HeavyDifference's words.
  std::string drift;
  std::string error;  // a load failed (the log's first error)
};

HeavyResult RunHeavy(const HeavySettings& settings);

/// Which entries of two states differ, by what they are: the measure of what a save does not hold yet
/// ("frame F: 12 of 8195 state entries differ, first ...; by kind: ..."). With `twin`, before is the
/// never reloaded twin and after the reloaded play.
std::string HeavyDifference(const Platform::StateDigest& before, const Platform::StateDigest& after, uint64_t frame,
                            bool twin = false);

}  // namespace App

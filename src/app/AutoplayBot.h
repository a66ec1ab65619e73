#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector.h"

namespace Platform {
class World;
class SceneObject;
}  // namespace Platform
namespace Game {
class GameStateController;
class IntValue;
class Player;
class Suckable;
namespace UI {
class PauseMenu;
}
}  // namespace Game
class MessMaker;

namespace App {

/// Input of --autoplay: plays through the same pointer path a person uses. It taps to start each level,
/// then holds the pointer down and drags it from the press point (the centre of the virtual stick)
/// toward what is best worth the walk: an object the vacuum can take, weighed by its score and by what
/// lies around it against the length of the way there round walls (on a grid of the level), or, when
/// that pays better, a mess maker to walk into so that it puts its clutter down again. After levelLimit
/// won levels it presses Escape, which ends a headless run.
class AutoplayBot : public Platform::InputBackend {
 public:
  struct Settings {
    /// Won levels after which Escape is pressed; 0: play on.
    int levelLimit = 2;
    /// Where the pointer goes down, in pixels (y up).
    Platform::Vector2 pressPoint{640.0f, 360.0f};
    /// Distance of the dragged pointer from the press point, in pixels.
    float dragRadiusPixels = 120.0f;
    /// Seconds a level waits after loading before the bot taps.
    float tapDelaySeconds = 0.5f;
    /// Seconds after which a target that was not taken is left alone for a while.
    float giveUpSeconds = 12.0f;
    /// Receives one line per won level ("level 1 won in 83.4 s (power 2 at 4.1 s, 3 at 11.0 s, 4 at 25.2 s)");
    /// default: stdout.
    std::function<void(const std::string&)> report;
  };

  explicit AutoplayBot(Platform::World& world);
  AutoplayBot(Platform::World& world, Settings settings);
  void Poll(uint64_t frame, std::vector<Platform::InputEvent>& out) override;

  int LevelsWon() const { return levelsWon_; }
  /// True once the level limit was reached (Escape has been pressed).
  bool IsFinished() const { return finished_; }

 private:
  /// Walkable cells of the level: everything but the inflated boxes of active "Wall" colliders.
  struct Grid {
    float cell = 1.0f;
    Platform::Vector2 origin;  // world x/z of cell (0, 0)'s corner
    int width = 0, height = 0;
    std::vector<uint8_t> blocked;
    std::vector<float> distance;  // from the player's cell, filled by Flood
    std::vector<int32_t> parent;
    std::vector<std::pair<float, int32_t>> heap;
    size_t signature = 0;  // of the wall set the cells were made from

    bool Inside(int x, int z) const { return x >= 0 && z >= 0 && x < width && z < height; }
    int Index(int x, int z) const { return z * width + x; }
    int CellOf(const Platform::Vector3& p) const;
    Platform::Vector3 Centre(int index) const;
  };

  bool Bind();
  void Tap(std::vector<Platform::InputEvent>& out);
  void Play(std::vector<Platform::InputEvent>& out);
  void Release(std::vector<Platform::InputEvent>& out);
  void RebuildGridIfWallsChanged();
  void Flood(int from);
  void Plan(const Platform::Vector3& playerPos, int power);
  int ReachableCellNear(int cell) const;
  void GiveUp(Platform::Object* what, double now);
  bool IsIgnored(const Platform::Object* what) const;
  Platform::Vector3 Steer(const Platform::Vector3& playerPos);
  void Push(std::vector<Platform::InputEvent>& out, Platform::InputEvent::Type type, Platform::Vector2 at,
            Platform::Key key = Platform::Key::None);

  Platform::World& world_;
  Settings settings_;
  Platform::Ref<Game::GameStateController> state_;
  Platform::Ref<Game::IntValue> levelNumber_;
  int lastState_ = -1;
  double stateSince_ = 0.0;
  double playStarted_ = 0.0;
  int levelsWon_ = 0;
  bool finished_ = false;
  bool pressed_ = false;
  bool tapPending_ = false;
  bool ResumeIfPaused(std::vector<Platform::InputEvent>& out);
  // A windowed run that lost its focus comes back paused: the bot presses Resume like a person.
  Platform::Ref<Game::UI::PauseMenu> pauseMenu_;
  bool resumePending_ = false;
  Platform::Vector2 resumeAt_;
  int escapeFrames_ = 0;

  Grid grid_;
  Platform::Ref<Game::Player> player_;
  int lastPower_ = 1;
  std::string upgrades_;  // "power 2 at 4.1 s, ..." of the level in play
  std::vector<Game::Suckable*> scratch_;
  std::vector<MessMaker*> makers_;
  std::vector<float> clusterValue_;  // score the vacuum can take per coarse cell of the grid
  std::vector<float> clusterCount_;  // and how many objects hold it
  std::vector<Platform::SceneObject*> walls_;
  std::vector<Platform::Bounds> wallBoxes_;
  // What was given up on (a suckable or a mess maker) and until when.
  std::vector<Platform::Ref<Platform::Object>> ignored_;
  std::vector<double> ignoredUntil_;
  Platform::Ref<Game::Suckable> target_;
  Platform::Ref<MessMaker> makerTarget_;
  double targetSince_ = 0.0;
  Platform::Vector3 progressAt_;  // where the player was when it last made headway
  double progressSince_ = 0.0;
  std::vector<int32_t> path_;  // cells from the player toward the target
  size_t pathStep_ = 0;
  uint64_t lastPlanFrame_ = 0;
};

/// Frames an --autoplay run lasts at most without --frames (20 minutes of game time at 60 frames a second).
constexpr uint64_t kAutoplayFrameLimit = 20ull * 60ull * 60ull;

}  // namespace App

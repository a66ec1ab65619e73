#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/replay/ReplayFile.h"

namespace Platform {

class StateDigest;
class World;

/// Records a play: every input event the world's input applies (whatever its source: window, script,
/// bot or queued events) and a checkpoint of the state every Replay::kCheckpointFrames frames.
/// Frame 1 is the first frame after the recorder was attached.
class ReplayRecorder : public InputObserver {
 public:
  /// header gives everything but the events and checkpoints. Observes world's input until destroyed.
  ReplayRecorder(World& world, Replay header);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  /// Reads the device (screen, network) before every frame; a change is recorded for that frame. The
  /// header's device is the first one compared with.
  void SetDeviceSampler(std::function<Replay::Device()> sample) { sample_ = std::move(sample); }
  void OnFrameEvents(uint64_t frame, const std::vector<InputEvent>& events) override;
  /// Call after every frame: takes the checkpoint when one is due.
  void AfterFrame();
  /// Ends the recording with the checkpoint of the last frame and returns it. Later calls return the same.
  const Replay& Finish();
  /// The recording as Finish would end it now, while it goes on (the page's "save replay").
  Replay SoFar() const;
  /// Frames recorded so far.
  uint64_t Frames() const;

 private:
  World& world_;
  Replay replay_;
  uint64_t firstFrame_ = 0;  // world frame number of recorded frame 1; 0 until then
  uint64_t lastCheckpointFrame_ = 0;
  Vector2 pointer_;
  std::vector<uint16_t> entries_;  // folded entry hashes of the last checkpoint
  bool finished_ = false;
  std::function<Replay::Device()> sample_;
};

/// Plays a replay's events back as the world's input (nothing live) and checks every checkpoint.
class ReplayPlayer : public InputBackend {
 public:
  enum class Status { Running, Matched, Mismatched };

  /// Keeps a reference to replay. Install with world.GetInput().SetBackend(&player) before the first frame.
  ReplayPlayer(World& world, const Replay& replay);
  /// Sets the device up as recorded when a frame changed it (the start's is the caller's to set up).
  void SetDeviceApplier(std::function<void(const Replay::Device&)> apply) { apply_ = std::move(apply); }
  void Poll(uint64_t frame, std::vector<InputEvent>& out) override;
  /// Call after every frame: checks the checkpoint of that frame, if any. Matched once the end frame
  /// checked out; Mismatched at the first checkpoint that does not (see Mismatch()).
  Status AfterFrame();
  Status GetStatus() const { return status_; }
  /// Frames played so far.
  uint64_t Frames() const;
  size_t CheckpointsMatched() const { return matched_; }
  /// "frame 1260: the state differs at LevelManager/Level/Player (Game::Player)".
  const std::string& Mismatch() const { return mismatch_; }
  /// The hash of the last checked frame.
  uint64_t LastHash() const { return lastHash_; }

 private:
  World& world_;
  const Replay& replay_;
  uint64_t firstFrame_ = 0;
  size_t nextEvent_ = 0;
  size_t nextDevice_ = 0;
  size_t nextCheckpoint_ = 0;
  size_t matched_ = 0;
  std::vector<uint16_t> recorded_;
  Status status_ = Status::Running;
  std::string mismatch_;
  uint64_t lastHash_ = 0;
  std::function<void(const Replay::Device&)> apply_;
};

/// The checkpoint of a digest: its entries folded, with those that differ from previous (which becomes
/// the new list).
Replay::Checkpoint MakeCheckpoint(uint64_t frame, const StateDigest& digest, std::vector<uint16_t>& previous);
/// Applies a checkpoint's changes to the folded entries of the previous one.
void ApplyCheckpoint(const Replay::Checkpoint& checkpoint, std::vector<uint16_t>& entries);

}  // namespace Platform

/*
 * Records a play as input events plus checkpoints of the state, and plays it back while checking
 * that the world reaches the same states. The recorder observes the input: OnFrameEvents stores
 * what a frame applied, then AfterFrame adds a checkpoint when one is due. The player hands the
 * stored events out in Poll and compares digests in AfterFrame. Both number frames from 1 at the
 * first one they see, so the world's own count does not matter. A checkpoint lists only changed
 * entries, so checkpoints must be applied in order from the first.
 */
#include "platform/replay/ReplaySession.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/replay/StateHash.h"

namespace Platform {

Replay::Checkpoint MakeCheckpoint(uint64_t frame, const StateDigest& digest, std::vector<uint16_t>& previous) {
  Replay::Checkpoint cp;
  cp.frame = frame;
  cp.hash = digest.Total();
  const auto& entries = digest.Entries();
  cp.entryCount = static_cast<uint32_t>(entries.size());
  // The first checkpoint lists everything: a fold of zero must not pass for "unchanged".
  const bool first = previous.empty();
  // New entries start at 0, and one that folds to 0 is not listed; ApplyCheckpoint pads with the
  // same 0, so both lists stay equal. From {5, 7} to {5, 9, 0} only (1, 9) is listed, with a count
  // of 3.
  previous.resize(entries.size(), 0);
  for (size_t i = 0; i < entries.size(); ++i) {
    const uint16_t folded = FoldEntryHash(entries[i].hash);
    if (first || folded != previous[i]) {
      cp.changed.emplace_back(static_cast<uint32_t>(i), folded);
      previous[i] = folded;
    }
  }
  return cp;
}

void ApplyCheckpoint(const Replay::Checkpoint& checkpoint, std::vector<uint16_t>& entries) {
  entries.resize(checkpoint.entryCount, 0);
  for (const auto& [index, folded] : checkpoint.changed)
    if (index < entries.size()) entries[index] = folded;
}

ReplayRecorder::ReplayRecorder(World& world, Replay header) : world_(world), replay_(std::move(header)) {
  replay_.events.clear();
  replay_.deviceChanges.clear();
  replay_.checkpoints.clear();
  world_.GetInput().SetObserver(this);
}

ReplayRecorder::~ReplayRecorder() {
  // Another observer may have taken over since, and it must stay registered.
  if (world_.GetInput().GetObserver() == this) world_.GetInput().SetObserver(nullptr);
}

uint64_t ReplayRecorder::Frames() const { return firstFrame_ == 0 ? 0 : world_.FrameNumber() - firstFrame_ + 1; }

void ReplayRecorder::OnFrameEvents(uint64_t frame, const std::vector<InputEvent>& events) {
  if (finished_) return;
  if (firstFrame_ == 0) {
    firstFrame_ = frame;
    const Vector3 p = world_.GetInput().MousePosition();
    pointer_ = {p.x, p.y};
  }
  const uint64_t recorded = frame - firstFrame_ + 1;
  if (sample_) {
    Replay::Device d = sample_();
    d.vibration = replay_.device.vibration;  // offered or not from the start
    // Before the first frame nothing has met the device yet: a window opened since is the start's.
    if (recorded == 1) replay_.device = d;
    // Compared with the latest change, so a device that stays as it is adds nothing.
    const Replay::Device& last = replay_.deviceChanges.empty() ? replay_.device : replay_.deviceChanges.back().second;
    if (!(d == last)) replay_.deviceChanges.emplace_back(recorded, d);
  }
  for (const InputEvent& e : events) {
    const bool pointer = e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerMove ||
                         e.type == InputEvent::Type::PointerUp;
    // A move to where the pointer already is changes nothing; bots and mice send many.
    if (e.type == InputEvent::Type::PointerMove && e.x == pointer_.x && e.y == pointer_.y) continue;
    if (pointer) pointer_ = {e.x, e.y};
    replay_.events.emplace_back(recorded, e);
  }
}

void ReplayRecorder::AfterFrame() {
  if (finished_ || firstFrame_ == 0) return;
  const uint64_t frame = Frames();
  // The second test keeps a repeated call within one frame from adding the same checkpoint twice.
  if (frame % Replay::kCheckpointFrames != 0 || frame == lastCheckpointFrame_) return;
  replay_.checkpoints.push_back(MakeCheckpoint(frame, StateDigest::Of(world_), entries_));
  lastCheckpointFrame_ = frame;
}

const Replay& ReplayRecorder::Finish() {
  // Frames() goes on with the world's count, so a later call must return before it could add a
  // checkpoint for a newer frame.
  if (finished_) return replay_;
  finished_ = true;
  if (world_.GetInput().GetObserver() == this) world_.GetInput().SetObserver(nullptr);
  const uint64_t frame = Frames();
  if (frame == 0) return replay_;
  // The end is a checkpoint of its own; a due checkpoint of the same frame becomes it.
  if (!replay_.checkpoints.empty() && replay_.checkpoints.back().frame == frame) return replay_;
  replay_.checkpoints.push_back(MakeCheckpoint(frame, StateDigest::Of(world_), entries_));
  return replay_;
}

Replay ReplayRecorder::SoFar() const {
  Replay copy = replay_;
  const uint64_t frame = Frames();
  if (frame == 0 || finished_ || (!copy.checkpoints.empty() && copy.checkpoints.back().frame == frame)) return copy;
  // MakeCheckpoint overwrites the list it compares with; on a copy, entries_ stays at the last
  // stored checkpoint, which the next one's changes are measured against.
  std::vector<uint16_t> entries = entries_;
  copy.checkpoints.push_back(MakeCheckpoint(frame, StateDigest::Of(world_), entries));
  return copy;
}

ReplayPlayer::ReplayPlayer(World& world, const Replay& replay) : world_(world), replay_(replay) {}

uint64_t ReplayPlayer::Frames() const { return firstFrame_ == 0 ? 0 : world_.FrameNumber() - firstFrame_ + 1; }

void ReplayPlayer::Poll(uint64_t frame, std::vector<InputEvent>& out) {
  if (firstFrame_ == 0) firstFrame_ = frame;
  const uint64_t recorded = frame - firstFrame_ + 1;
  const auto& devices = replay_.deviceChanges;
  // The positions only move forward, so the lists must be in frame order. A change is passed over
  // even when no applier is set.
  for (; nextDevice_ < devices.size() && devices[nextDevice_].first <= recorded; ++nextDevice_)
    if (apply_) apply_(devices[nextDevice_].second);
  const auto& events = replay_.events;
  while (nextEvent_ < events.size() && events[nextEvent_].first <= recorded) out.push_back(events[nextEvent_++].second);
}

ReplayPlayer::Status ReplayPlayer::AfterFrame() {
  if (status_ != Status::Running || firstFrame_ == 0) return status_;
  const uint64_t frame = Frames();
  const auto& checkpoints = replay_.checkpoints;
  // Reached only by a replay without checkpoints: it counts as matched after its first frame.
  if (nextCheckpoint_ >= checkpoints.size()) return status_ = Status::Matched;
  const Replay::Checkpoint& cp = checkpoints[nextCheckpoint_];
  // A checkpoint is compared at exactly its own frame and later ones wait behind it, so no frame
  // may go by without this call.
  if (cp.frame != frame) return status_;
  ++nextCheckpoint_;
  // Must come before the comparison: the changes build on the previous list, and recorded_ then
  // holds every entry of this frame.
  ApplyCheckpoint(cp, recorded_);
  const StateDigest digest = StateDigest::Of(world_);
  lastHash_ = digest.Total();
  // The entries are compared too: a damaged recording whose hash still matches must not pass.
  const auto& ours = digest.Entries();
  size_t first = 0;
  const size_t common = std::min(ours.size(), recorded_.size());
  while (first < common && FoldEntryHash(ours[first].hash) == recorded_[first]) ++first;
  const bool entriesMatch = first == common && ours.size() == recorded_.size();
  if (lastHash_ != cp.hash || !entriesMatch) {
    std::string where;
    // With 5 entries here, 4 recorded and those 4 equal, first is 4 and names the extra entry.
    // With 4 here and 5 recorded there is nothing to name, so the counts are given. If all folds
    // agree but the totals differ, the 16-bit folds hid the difference.
    if (first < ours.size() && (first < common || ours.size() != recorded_.size()))
      where = " at " + digest.Describe(first);
    else if (first < recorded_.size())
      where = ": the recording has " + std::to_string(recorded_.size()) + " state entries, this play " +
              std::to_string(ours.size());
    else where = " (no single entry can be named)";
    mismatch_ = "frame " + std::to_string(frame) + ": the state differs" + where;
    if (lastHash_ == cp.hash) mismatch_ += " (the state hash matches: the recording is damaged)";
    return status_ = Status::Mismatched;
  }
  ++matched_;
  if (nextCheckpoint_ == checkpoints.size()) status_ = Status::Matched;
  return status_;
}

}  // namespace Platform

#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/city/WalkStep.h"
#include "platform/core/System.h"
#include "platform/core/Transform.h"

namespace Platform {
class World;
}

namespace Game {

class Person;

/// Walks every started, enabled pedestrian in one pass right after the every-frame hooks.
///
/// A city holds thousands of walkers, and a component-by-component update pays several scattered memory
/// reads for each (the component, its list of points, the handle of the target, the target itself).
/// Here the state a walker reads every frame sits in one dense table in walking order, one array per
/// field, and each distinct loop of way points is shared by all its walkers and read once per frame. The
/// step's arithmetic runs on batches of walkers, several per instruction (see StepWalkers).
///
/// The table is also the one home of each pedestrian's run-time state (see Walker): a Person keeps only
/// its slot in it.
class Walkers : public Platform::System {
 public:
  /// The world's walkers, added on first use.
  static Walkers& Of(Platform::World& world);
  ~Walkers() override;

  void RunPhase(Platform::FramePhase phase, float dt) override;
  /// Pedestrians walking (started and enabled).
  size_t Count() const { return walking; }
  /// Distinct loops in use.
  size_t LoopCount() const { return loops.size() - freeLoops.size(); }
  /// How the steps are computed (the widest the machine runs by default); every kind gives the same bits.
  StepIsa Isa() const { return isa; }
  void SetIsa(StepIsa kind) { isa = CanRun(kind) ? kind : StepIsa::Scalar; }

 private:
  friend class Person;

  /// A pedestrian's run-time state, as a Person reads it; the defaults are those of a new Person.
  struct Walker {
    int currentIdx = 0;
    float speed = 1.0f;
    bool isMoving = true;
    bool isCounter = false;
  };
  static constexpr uint8_t kMoving = 1, kCounter = 2;
  /// A run of points in refs and places; free when no walker uses it.
  struct Loop {
    uint64_t hash = 0;
    uint32_t first = 0;
    uint32_t count = 0;
    int users = 0;
  };

  // The rows hold raw pointers to their Person and to its transform. What keeps them valid:
  // - A Person adds its row (parked) the first time its state is written or it joins, and removes it in
  //   its destructor, so a row never outlives its Person; the Person's object destroys its components
  //   before its transform.
  // - Join (Person::Start, and OnEnable once started) and Leave (OnDisable, which the world always runs
  //   before a component or its object is destroyed) only move a row between the walking part
  //   [0, walking) and the parked part of the table; they swap rows and update both Persons' slots.
  // - No hook runs during the pass (a walker that cannot walk is told after it), so nothing joins,
  //   leaves or dies while the table is walked.
  uint32_t AddRow(Person& person);
  void RemoveRow(uint32_t slot);
  bool IsWalking(uint32_t slot) const { return slot < walking; }
  void Join(uint32_t slot, const std::vector<Platform::Ref<Platform::Transform>>& points);
  void Leave(uint32_t slot);
  Walker At(uint32_t slot) const {
    return {indices[slot], speeds[slot], (flags[slot] & kMoving) != 0, (flags[slot] & kCounter) != 0};
  }
  void SetFlag(uint32_t slot, uint8_t flag, bool on) {
    flags[slot] = static_cast<uint8_t>(on ? flags[slot] | flag : flags[slot] & ~flag);
  }
  void SetLoop(uint32_t slot, const std::vector<Platform::Ref<Platform::Transform>>& points);
  void SetIndex(uint32_t slot, int32_t index) {
    indices[slot] = index;
    if (IsWalking(slot)) goals[slot] = GoalOf(slot);
  }
  void SwapRows(uint32_t a, uint32_t b);
  /// A walking row's place of its target in the point table, or kNoGoal when its index is off the loop.
  uint32_t GoalOf(uint32_t slot) const {
    const Loop& l = loops[loopOf[slot]];
    const auto idx = static_cast<uint32_t>(indices[slot]);
    return idx < l.count ? l.first + idx : kNoGoal;
  }

  uint32_t Intern(const std::vector<Platform::Ref<Platform::Transform>>& points);
  void Release(uint32_t loop);
  void RefreshPoints();
  void Walk(float dt);
  /// Gathers walkers [begin, end) that can step into the batch; returns how many.
  size_t Gather(size_t begin, size_t end, float dt);

  // The table, one array per field (the pass reads each densely): walking rows first, in the order they
  // joined, then the parked ones.
  std::vector<Platform::Transform*> transforms;
  std::vector<Person*> people;
  std::vector<uint32_t> loopOf;  // while walking: the shared loop of its points
  std::vector<int32_t> indices;
  // While walking: GoalOf, kept with the index and the loops, so that a step reads its target in one go.
  std::vector<uint32_t> goals;
  static constexpr uint32_t kNoGoal = ~0u;
  std::vector<float> speeds;
  std::vector<uint8_t> flags;
  uint32_t walking = 0;
  StepIsa isa = BestStepIsa();
  std::unique_ptr<StepBatch> batch = std::make_unique<StepBatch>();
  uint32_t lanes[StepBatch::kSize];  // row of each lane of the batch
  std::vector<Loop> loops;
  std::vector<uint32_t> freeLoops;
  std::unordered_multimap<uint64_t, uint32_t> byHash;
  // The loops' points, one run per loop, and their world positions, refreshed at the start of every
  // pass (a point that is gone has its flag cleared). Freed runs hold null refs until packed. The refs
  // are resolved again only after the table changed or an object of the world went away.
  std::vector<Platform::Ref<Platform::Transform>> refs;
  std::vector<Platform::Transform*> resolved;
  bool refsChanged = true;
  const Platform::HandleTable* handles = nullptr;  // of every resolved point, when they share one
  uint64_t seenReleases = 0;
  uint64_t seenWatched = 0;  // the handles' watched changes after the last refresh (the points are watched)
  struct Place {
    float x = 0, y = 0, z = 0;
    uint32_t present = 0;  // beside the position: one read for both
  };
  std::vector<Place> places;
  size_t freePoints = 0;
  struct Report {
    Platform::Ref<Person> person;
    int index;
    int count;
  };
  std::vector<Report> reports;  // walkers that cannot walk, told after the pass
};

}  // namespace Game

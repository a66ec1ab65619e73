#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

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
/// Here the state a walker reads every frame sits in one dense table in walking order, and each distinct
/// loop of way points is shared by all its walkers and read once per frame.
class Walkers : public Platform::System {
 public:
  /// The world's walkers, added on first use.
  static Walkers& Of(Platform::World& world);

  void RunPhase(Platform::FramePhase phase, float dt) override;
  size_t Count() const { return walkers_.size(); }
  /// Distinct loops in use.
  size_t LoopCount() const { return loops_.size() - freeLoops_.size(); }

 private:
  friend class Person;

  /// What one walk step reads and writes, 32 bytes.
  struct Walker {
    Platform::Transform* transform;
    Person* person;
    uint32_t loop;
    int currentIdx;
    float speed;
    bool isMoving;
    bool isCounter;
  };
  /// A run of points in refs_/positions_; free when no walker uses it.
  struct Loop {
    uint64_t hash = 0;
    uint32_t first = 0;
    uint32_t count = 0;
    int users = 0;
  };

  uint32_t Add(Person& person);
  void Remove(uint32_t slot);
  Walker& At(uint32_t slot) { return walkers_[slot]; }
  void SetLoop(uint32_t slot, const std::vector<Platform::Ref<Platform::Transform>>& points);

  uint32_t Intern(const std::vector<Platform::Ref<Platform::Transform>>& points);
  void Release(uint32_t loop);
  void RefreshPoints();
  void Walk(float dt);

  std::vector<Walker> walkers_;
  std::vector<Loop> loops_;
  std::vector<uint32_t> freeLoops_;
  std::unordered_multimap<uint64_t, uint32_t> byHash_;
  // The loops' points, one run per loop, and their world positions, refreshed at the start of every
  // pass (a point that is gone has its flag cleared). Freed runs hold null refs until packed.
  std::vector<Platform::Ref<Platform::Transform>> refs_;
  std::vector<const Platform::Transform*> resolved_;
  std::vector<Platform::Vector3> positions_;
  std::vector<uint8_t> present_;
  size_t freePoints_ = 0;
  struct Report {
    Platform::Ref<Person> person;
    int index;
    int count;
  };
  std::vector<Report> reports_;  // walkers that cannot walk, told after the pass
};

}  // namespace Game

#include "game/city/Walkers.h"

#include <algorithm>
#include <memory>

#include "game/city/Person.h"
#include "platform/core/World.h"

namespace Game {

using Platform::Quaternion;
using Platform::Ref;
using Platform::Transform;
using Platform::Vector3;

namespace {

uint64_t HashOf(const std::vector<Ref<Transform>>& points) {
  uint64_t h = 1469598103934665603ull ^ points.size();
  for (const Ref<Transform>& p : points) {
    h ^= reinterpret_cast<uintptr_t>(p.Get());
    h *= 1099511628211ull;
  }
  return h;
}

bool SameRefs(const Ref<Transform>* a, const std::vector<Ref<Transform>>& b) {
  for (size_t i = 0; i < b.size(); ++i)
    if (!(a[i] == b[i]) || a[i].IsNull() != b[i].IsNull()) return false;
  return true;
}

}  // namespace

Walkers& Walkers::Of(Platform::World& world) {
  if (Walkers* w = world.Get<Walkers>()) return *w;
  return world.AddSystem(std::make_unique<Walkers>());
}

Walkers::~Walkers() {
  // The world frees its objects before its systems; a Person that outlives this anyway forgets it.
  for (Person* p : people) p->walkers = nullptr;
}

uint32_t Walkers::AddRow(Person& person) {
  const Walker row;
  transforms.push_back(&person.GetTransform());
  people.push_back(&person);
  loopOf.push_back(0);
  indices.push_back(row.currentIdx);
  goals.push_back(kNoGoal);
  speeds.push_back(row.speed);
  flags.push_back(static_cast<uint8_t>((row.isMoving ? kMoving : 0) | (row.isCounter ? kCounter : 0)));
  return static_cast<uint32_t>(people.size() - 1);
}

void Walkers::RemoveRow(uint32_t slot) {
  if (IsWalking(slot)) {
    Leave(slot);
    slot = walking;  // Leave moved the row to the start of the parked part
  }
  const uint32_t last = static_cast<uint32_t>(people.size() - 1);
  if (slot != last) SwapRows(slot, last);
  transforms.pop_back();
  people.pop_back();
  loopOf.pop_back();
  indices.pop_back();
  goals.pop_back();
  speeds.pop_back();
  flags.pop_back();
}

void Walkers::Join(uint32_t slot, const std::vector<Ref<Transform>>& points) {
  loopOf[slot] = Intern(points);
  if (slot != walking) SwapRows(slot, walking);
  goals[walking] = GoalOf(walking);
  ++walking;
}

void Walkers::Leave(uint32_t slot) {
  Release(loopOf[slot]);
  --walking;
  if (slot != walking) SwapRows(slot, walking);
}

void Walkers::SwapRows(uint32_t a, uint32_t b) {
  std::swap(transforms[a], transforms[b]);
  std::swap(people[a], people[b]);
  std::swap(loopOf[a], loopOf[b]);
  std::swap(indices[a], indices[b]);
  std::swap(goals[a], goals[b]);
  std::swap(speeds[a], speeds[b]);
  std::swap(flags[a], flags[b]);
  people[a]->slot = a;
  people[b]->slot = b;
}

void Walkers::SetLoop(uint32_t slot, const std::vector<Ref<Transform>>& points) {
  const uint32_t loop = Intern(points);
  Release(loopOf[slot]);
  loopOf[slot] = loop;
  goals[slot] = GoalOf(slot);
}

uint32_t Walkers::Intern(const std::vector<Ref<Transform>>& points) {
  const uint64_t hash = HashOf(points);
  for (auto [it, end] = byHash.equal_range(hash); it != end; ++it) {
    Loop& l = loops[it->second];
    if (l.count == points.size() && SameRefs(refs.data() + l.first, points)) {
      ++l.users;
      return it->second;
    }
  }
  uint32_t index;
  if (!freeLoops.empty()) {
    index = freeLoops.back();
    freeLoops.pop_back();
  } else {
    index = static_cast<uint32_t>(loops.size());
    loops.emplace_back();
  }
  Loop& l = loops[index];
  l.hash = hash;
  l.users = 1;
  l.first = static_cast<uint32_t>(refs.size());
  l.count = static_cast<uint32_t>(points.size());
  refs.insert(refs.end(), points.begin(), points.end());
  resolved.resize(refs.size(), nullptr);
  places.resize(refs.size());
  refsChanged = true;
  byHash.emplace(hash, index);
  return index;
}

void Walkers::Release(uint32_t loop) {
  Loop& l = loops[loop];
  if (--l.users > 0) return;
  for (auto [it, end] = byHash.equal_range(l.hash); it != end; ++it)
    if (it->second == loop) {
      byHash.erase(it);
      break;
    }
  for (uint32_t k = 0; k < l.count; ++k) refs[l.first + k].Reset();
  refsChanged = true;
  freePoints += l.count;
  l.count = 0;
  freeLoops.push_back(loop);
  // Levels come and go: once most of the point table is dead, pack the live runs together.
  if (freePoints < 256 || freePoints * 2 < refs.size()) return;
  // In the order the runs lie in, so that moving one down never overwrites one still to be moved
  // (a reused loop sits at the end, whatever its number).
  std::vector<uint32_t> order;
  for (uint32_t i = 0; i < loops.size(); ++i)
    if (loops[i].users > 0) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return loops[a].first < loops[b].first; });
  uint32_t next = 0;
  for (uint32_t i : order) {
    Loop& live = loops[i];
    for (uint32_t k = 0; k < live.count; ++k) {
      refs[next + k] = refs[live.first + k];
      places[next + k] = places[live.first + k];
    }
    live.first = next;
    next += live.count;
  }
  refs.resize(next);
  resolved.resize(next);
  places.resize(next);
  freePoints = 0;
  for (uint32_t i = 0; i < walking; ++i) goals[i] = GoalOf(i);
}

void Walkers::RunPhase(Platform::FramePhase phase, float dt) {
  if (phase != Platform::FramePhase::Update || walking == 0) return;
  RefreshPoints();
  Walk(dt);
}

void Walkers::RefreshPoints() {
  // Two passes, so that the scattered point transforms can be fetched ahead of their turn: first the
  // handles (a dense table), then the transforms. While no object went away, the handles resolve as
  // they did.
  const size_t n = refs.size();
  const bool resolve = refsChanged || !handles || handles->Releases() != seenReleases;
  if (resolve) {
    const Platform::HandleTable* shared = nullptr;
    bool one = true;
    for (size_t i = 0; i < n; ++i) {
      Transform* t = refs[i].Get();
      resolved[i] = t;
      if (!t) continue;
      if (!shared) shared = t->Handles();
      one = one && t->Handles() == shared;
    }
    handles = one ? shared : nullptr;
    seenReleases = handles ? handles->Releases() : 0;
    refsChanged = false;
  }
  // The points are watched: while none of them (nor an ancestor) changed, their positions stand, and a
  // city's thousands of them are not read again.
  if (!resolve && handles && handles->WatchedChanges() == seenWatched) return;
  for (size_t i = 0; i < n; ++i) {
    if (i + 64 < n)
      if (const Transform* ahead = resolved[i + 64]) __builtin_prefetch(&ahead->LocalPosition(), 1);
    Transform* t = resolved[i];
    places[i].present = t != nullptr;
    if (!t) continue;
    const Vector3 p = t->Position();
    places[i].x = p.x;
    places[i].y = p.y;
    places[i].z = p.z;
    t->Watch();
  }
  seenWatched = handles ? handles->WatchedChanges() : 0;
}

size_t Walkers::Gather(size_t begin, size_t end, float dt) {
  StepBatch& b = *batch;
  const size_t n = walking;
  size_t m = 0;
  for (size_t i = begin; i < end; ++i) {
    // The transforms live in the scene objects, in creation order: ask for them ahead of their turn.
    if (i + 64 < n) __builtin_prefetch(&transforms[i + 64]->LocalPosition(), 1);
    if (!(flags[i] & kMoving)) {
      // Stopped by the pull; walking resumes on the next frame once back on its feet.
      if (people[i]->ReadyToWalk()) flags[i] |= kMoving;
      continue;
    }
    const uint32_t at = goals[i];
    if (at == kNoGoal || !places[at].present) [[unlikely]] {
      if (!people[i]->reported) reports.push_back({people[i], indices[i], static_cast<int>(loops[loopOf[i]].count)});
      continue;
    }
    // Field by field from the transform: a copy of the whole vector goes through the stack, and reading
    // its parts back waits on the store.
    const Transform& t = *transforms[i];
    if (!t.GetParent()) [[likely]] {
      const Vector3& p = t.LocalPosition();
      b.px[m] = p.x;
      b.py[m] = p.y;
      b.pz[m] = p.z;
    } else {
      const Vector3 p = t.Position();
      b.px[m] = p.x;
      b.py[m] = p.y;
      b.pz[m] = p.z;
    }
    const Place& g = places[at];
    b.gx[m] = g.x;
    b.gy[m] = g.y;
    b.gz[m] = g.z;
    b.dist[m] = speeds[i] * dt;
    lanes[m++] = static_cast<uint32_t>(i);
  }
  return m;
}

void Walkers::Walk(float dt) {
  // In batches: each walker's position and target are gathered from the scattered transforms, the
  // arithmetic then runs over the batch as plain arrays (several walkers per instruction), and the
  // results go back to the transforms, which are still in the cache.
  const StepBatch& b = *batch;
  const size_t n = walking;
  for (size_t base = 0; base < n; base += StepBatch::kSize) {
    const size_t m = Gather(base, std::min(n, base + StepBatch::kSize), dt);
    StepWalkers(*batch, m, isa);
    for (size_t k = 0; k < m; ++k) {
      const uint32_t i = lanes[k];
      Transform* t = transforms[i];
      const Quaternion yaw{0.0f, b.qy[k], 0.0f, b.qw[k]};
      if (b.moved[k]) t->SetYawRotationAndPosition(yaw, {b.nx[k], b.ny[k], b.nz[k]});
      else t->SetYawRotation(yaw);
      // A walker arrives once in hundreds of frames: a branch that is all but always right is cheaper
      // here than computing every walker's next index.
      if (b.arrived[k]) [[unlikely]] {
        const Loop& loop = loops[loopOf[i]];
        indices[i] = NextIndex(indices[i], (flags[i] & kCounter) != 0, static_cast<int>(loop.count));
        goals[i] = loop.first + static_cast<uint32_t>(indices[i]);
      }
    }
  }
  // Logged once the table is no longer walked: whatever a log line sets off cannot pull it from under
  // the pass.
  if (reports.empty()) return;
  for (const Report& r : reports)
    if (Person* p = r.person.Get()) p->ReportNoPoint(r.index, r.count);
  reports.clear();
}

}  // namespace Game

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
  for (Person* p : person_) p->walkers_ = nullptr;
}

uint32_t Walkers::AddRow(Person& person) {
  const Walker row;
  transform_.push_back(&person.GetTransform());
  person_.push_back(&person);
  loop_.push_back(0);
  index_.push_back(row.currentIdx);
  speed_.push_back(row.speed);
  flags_.push_back(static_cast<uint8_t>((row.isMoving ? kMoving : 0) | (row.isCounter ? kCounter : 0)));
  return static_cast<uint32_t>(person_.size() - 1);
}

void Walkers::RemoveRow(uint32_t slot) {
  if (IsWalking(slot)) {
    Leave(slot);
    slot = walking_;  // Leave moved the row to the start of the parked part
  }
  const uint32_t last = static_cast<uint32_t>(person_.size() - 1);
  if (slot != last) SwapRows(slot, last);
  transform_.pop_back();
  person_.pop_back();
  loop_.pop_back();
  index_.pop_back();
  speed_.pop_back();
  flags_.pop_back();
}

void Walkers::Join(uint32_t slot, const std::vector<Ref<Transform>>& points) {
  loop_[slot] = Intern(points);
  if (slot != walking_) SwapRows(slot, walking_);
  ++walking_;
}

void Walkers::Leave(uint32_t slot) {
  Release(loop_[slot]);
  --walking_;
  if (slot != walking_) SwapRows(slot, walking_);
}

void Walkers::SwapRows(uint32_t a, uint32_t b) {
  std::swap(transform_[a], transform_[b]);
  std::swap(person_[a], person_[b]);
  std::swap(loop_[a], loop_[b]);
  std::swap(index_[a], index_[b]);
  std::swap(speed_[a], speed_[b]);
  std::swap(flags_[a], flags_[b]);
  person_[a]->slot_ = a;
  person_[b]->slot_ = b;
}

void Walkers::SetLoop(uint32_t slot, const std::vector<Ref<Transform>>& points) {
  const uint32_t loop = Intern(points);
  Release(loop_[slot]);
  loop_[slot] = loop;
}

uint32_t Walkers::Intern(const std::vector<Ref<Transform>>& points) {
  const uint64_t hash = HashOf(points);
  for (auto [it, end] = byHash_.equal_range(hash); it != end; ++it) {
    Loop& l = loops_[it->second];
    if (l.count == points.size() && SameRefs(refs_.data() + l.first, points)) {
      ++l.users;
      return it->second;
    }
  }
  uint32_t index;
  if (!freeLoops_.empty()) {
    index = freeLoops_.back();
    freeLoops_.pop_back();
  } else {
    index = static_cast<uint32_t>(loops_.size());
    loops_.emplace_back();
  }
  Loop& l = loops_[index];
  l.hash = hash;
  l.users = 1;
  l.first = static_cast<uint32_t>(refs_.size());
  l.count = static_cast<uint32_t>(points.size());
  refs_.insert(refs_.end(), points.begin(), points.end());
  resolved_.resize(refs_.size(), nullptr);
  positions_.resize(refs_.size());
  present_.resize(refs_.size(), 0);
  refsChanged_ = true;
  byHash_.emplace(hash, index);
  return index;
}

void Walkers::Release(uint32_t loop) {
  Loop& l = loops_[loop];
  if (--l.users > 0) return;
  for (auto [it, end] = byHash_.equal_range(l.hash); it != end; ++it)
    if (it->second == loop) {
      byHash_.erase(it);
      break;
    }
  for (uint32_t k = 0; k < l.count; ++k) refs_[l.first + k].Reset();
  refsChanged_ = true;
  freePoints_ += l.count;
  l.count = 0;
  freeLoops_.push_back(loop);
  // Levels come and go: once most of the point table is dead, pack the live runs together.
  if (freePoints_ < 256 || freePoints_ * 2 < refs_.size()) return;
  // In the order the runs lie in, so that moving one down never overwrites one still to be moved
  // (a reused loop sits at the end, whatever its number).
  std::vector<uint32_t> order;
  for (uint32_t i = 0; i < loops_.size(); ++i)
    if (loops_[i].users > 0) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return loops_[a].first < loops_[b].first; });
  uint32_t next = 0;
  for (uint32_t i : order) {
    Loop& live = loops_[i];
    for (uint32_t k = 0; k < live.count; ++k) {
      refs_[next + k] = refs_[live.first + k];
      positions_[next + k] = positions_[live.first + k];
    }
    live.first = next;
    next += live.count;
  }
  refs_.resize(next);
  resolved_.resize(next);
  positions_.resize(next);
  present_.resize(next);
  freePoints_ = 0;
}

void Walkers::RunPhase(Platform::FramePhase phase, float dt) {
  if (phase != Platform::FramePhase::Update || walking_ == 0) return;
  RefreshPoints();
  Walk(dt);
}

void Walkers::RefreshPoints() {
  // Two passes, so that the scattered point transforms can be fetched ahead of their turn: first the
  // handles (a dense table), then the transforms. While no object went away, the handles resolve as
  // they did.
  const size_t n = refs_.size();
  if (refsChanged_ || !handles_ || handles_->Releases() != seenReleases_) {
    const Platform::HandleTable* shared = nullptr;
    bool one = true;
    for (size_t i = 0; i < n; ++i) {
      const Transform* t = refs_[i].Get();
      resolved_[i] = t;
      if (!t) continue;
      if (!shared) shared = t->Handles();
      one = one && t->Handles() == shared;
    }
    handles_ = one ? shared : nullptr;
    seenReleases_ = handles_ ? handles_->Releases() : 0;
    refsChanged_ = false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (i + 8 < n)
      if (const Transform* ahead = resolved_[i + 8]) __builtin_prefetch(&ahead->LocalPosition());
    const Transform* t = resolved_[i];
    present_[i] = t != nullptr;
    if (t) positions_[i] = t->Position();
  }
}

size_t Walkers::Gather(size_t begin, size_t end, float dt) {
  StepBatch& b = *batch_;
  const size_t n = walking_;
  size_t m = 0;
  for (size_t i = begin; i < end; ++i) {
    // The transforms live in the scene objects, in creation order: ask for them ahead of their turn.
    if (i + 16 < n) __builtin_prefetch(&transform_[i + 16]->LocalPosition(), 1);
    if (!(flags_[i] & kMoving)) {
      // Stopped by the pull; walking resumes on the next frame once back on its feet.
      if (person_[i]->ReadyToWalk()) flags_[i] |= kMoving;
      continue;
    }
    const Loop& loop = loops_[loop_[i]];
    const int32_t idx = index_[i];
    const uint32_t at = loop.first + static_cast<uint32_t>(idx);
    if (static_cast<uint32_t>(idx) >= loop.count || !present_[at]) {
      if (!person_[i]->reported_) reports_.push_back({person_[i], idx, static_cast<int>(loop.count)});
      continue;
    }
    const Vector3 p = transform_[i]->Position();
    const Vector3& g = positions_[at];
    b.px[m] = p.x;
    b.py[m] = p.y;
    b.pz[m] = p.z;
    b.gx[m] = g.x;
    b.gy[m] = g.y;
    b.gz[m] = g.z;
    b.dist[m] = speed_[i] * dt;
    which_[m++] = static_cast<uint32_t>(i);
  }
  return m;
}

void Walkers::Walk(float dt) {
  // In batches: each walker's position and target are gathered from the scattered transforms, the
  // arithmetic then runs over the batch as plain arrays (several walkers per instruction), and the
  // results go back to the transforms, which are still in the cache.
  const StepBatch& b = *batch_;
  const size_t n = walking_;
  for (size_t base = 0; base < n; base += StepBatch::kSize) {
    const size_t m = Gather(base, std::min(n, base + StepBatch::kSize), dt);
    StepWalkers(*batch_, m, isa_);
    for (size_t k = 0; k < m; ++k) {
      const uint32_t i = which_[k];
      Transform* t = transform_[i];
      const Quaternion yaw{0.0f, b.qy[k], 0.0f, b.qw[k]};
      if (b.moved[k]) t->SetYawRotationAndPosition(yaw, {b.nx[k], b.ny[k], b.nz[k]});
      else t->SetYawRotation(yaw);
      // A walker arrives once in hundreds of frames: a branch that is all but always right is cheaper
      // here than computing every walker's next index.
      if (b.arrived[k]) [[unlikely]]
        index_[i] = NextIndex(index_[i], (flags_[i] & kCounter) != 0, static_cast<int>(loops_[loop_[i]].count));
    }
  }
  // Logged once the table is no longer walked: whatever a log line sets off cannot pull it from under
  // the pass.
  if (reports_.empty()) return;
  for (const Report& r : reports_)
    if (Person* p = r.person.Get()) p->ReportNoPoint(r.index, r.count);
  reports_.clear();
}

}  // namespace Game

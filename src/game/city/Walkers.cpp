#include "game/city/Walkers.h"

#include <algorithm>
#include <memory>

#include "game/city/Person.h"
#include "platform/core/World.h"

namespace Game {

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
  for (Walker& w : walkers_) w.person->walkers_ = nullptr;
}

uint32_t Walkers::AddRow(Person& person) {
  Walker row;
  row.transform = &person.GetTransform();
  row.person = &person;
  walkers_.push_back(row);
  return static_cast<uint32_t>(walkers_.size() - 1);
}

void Walkers::RemoveRow(uint32_t slot) {
  if (IsWalking(slot)) {
    Leave(slot);
    slot = walking_;  // Leave moved the row to the start of the parked part
  }
  const uint32_t last = static_cast<uint32_t>(walkers_.size() - 1);
  if (slot != last) SwapRows(slot, last);
  walkers_.pop_back();
}

void Walkers::Join(uint32_t slot, const std::vector<Ref<Transform>>& points) {
  walkers_[slot].loop = Intern(points);
  if (slot != walking_) SwapRows(slot, walking_);
  ++walking_;
}

void Walkers::Leave(uint32_t slot) {
  Release(walkers_[slot].loop);
  --walking_;
  if (slot != walking_) SwapRows(slot, walking_);
}

void Walkers::SwapRows(uint32_t a, uint32_t b) {
  std::swap(walkers_[a], walkers_[b]);
  walkers_[a].person->slot_ = a;
  walkers_[b].person->slot_ = b;
}

void Walkers::SetLoop(uint32_t slot, const std::vector<Ref<Transform>>& points) {
  const uint32_t loop = Intern(points);
  Release(walkers_[slot].loop);
  walkers_[slot].loop = loop;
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
  // handles (a dense table), then the transforms.
  const size_t n = refs_.size();
  for (size_t i = 0; i < n; ++i) resolved_[i] = refs_[i].Get();
  for (size_t i = 0; i < n; ++i) {
    if (i + 8 < n)
      if (const Transform* ahead = resolved_[i + 8]) {
        __builtin_prefetch(ahead);
        __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
      }
    const Transform* t = resolved_[i];
    present_[i] = t != nullptr;
    if (t) positions_[i] = t->Position();
  }
}

void Walkers::Walk(float dt) {
  // In batches: each walker's position and target are gathered from the scattered transforms, the
  // arithmetic then runs over the batch as plain arrays (several walkers per instruction), and the
  // results go back to the transforms, which are still in the cache.
  constexpr size_t kBatch = 64;
  alignas(32) float px[kBatch], py[kBatch], pz[kBatch], gx[kBatch], gy[kBatch], gz[kBatch], dist[kBatch];
  alignas(32) float nx[kBatch], ny[kBatch], nz[kBatch], qy[kBatch], qw[kBatch];
  alignas(32) int32_t moved[kBatch], arrived[kBatch];
  uint32_t which[kBatch];
  const size_t n = walking_;
  Walker* w = walkers_.data();
  for (size_t base = 0; base < n; base += kBatch) {
    const size_t end = std::min(n, base + kBatch);
    size_t m = 0;
    for (size_t i = base; i < end; ++i) {
      // The transforms live in the scene objects, in creation order: ask for them ahead of their turn.
      if (i + 16 < n) __builtin_prefetch(&w[i + 16].transform->LocalPosition(), 1);
      Walker& s = w[i];
      if (!s.isMoving) {
        // Stopped by the pull; walking resumes on the next frame once back on its feet.
        if (s.person->ReadyToWalk()) s.isMoving = true;
        continue;
      }
      const Loop& loop = loops_[s.loop];
      const int count = static_cast<int>(loop.count);
      const uint32_t at = loop.first + static_cast<uint32_t>(s.currentIdx);
      if (s.currentIdx < 0 || s.currentIdx >= count || !present_[at]) {
        if (!s.person->reported_) reports_.push_back({s.person, s.currentIdx, count});
        continue;
      }
      const Vector3 p = s.transform->Position();
      const Vector3& g = positions_[at];
      px[m] = p.x;
      py[m] = p.y;
      pz[m] = p.z;
      gx[m] = g.x;
      gy[m] = g.y;
      gz[m] = g.z;
      dist[m] = s.speed * dt;
      which[m++] = static_cast<uint32_t>(i);
    }
    for (size_t k = 0; k < m; ++k) {
      const Step st = StepMath({px[k], py[k], pz[k]}, {gx[k], gy[k], gz[k]}, dist[k]);
      nx[k] = st.position.x;
      ny[k] = st.position.y;
      nz[k] = st.position.z;
      qy[k] = st.yaw.y;
      qw[k] = st.yaw.w;
      moved[k] = st.moved;
      arrived[k] = st.arrived;
    }
    for (size_t k = 0; k < m; ++k) {
      Walker& s = w[which[k]];
      s.transform->SetYawRotation({0.0f, qy[k], 0.0f, qw[k]});
      if (moved[k]) s.transform->SetPosition({nx[k], ny[k], nz[k]});
      if (arrived[k]) s.currentIdx = NextIndex(s.currentIdx, s.isCounter, static_cast<int>(loops_[s.loop].count));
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

#include "platform/physics/internal/GridBroadphase.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/DynamicsWorld.h"

namespace Platform::PhysicsDetail {

namespace {
// The table starts at this and grows once there are more nodes than buckets: a crowd of a hundred
// thousand then walks lists of one cell each instead of several cells sharing a bucket.
constexpr uint32_t kBuckets = 1u << 16;
}  // namespace

GridBroadphase::GridBroadphase(float cellSize, btOverlappingPairCache* cache)
    : inv_(1.0f / (cellSize > 0.01f ? cellSize : 0.01f)), bucketMask_(kBuckets - 1) {
  if (!cache) {
    ownedCache_ = std::make_unique<btHashedOverlappingPairCache>();
    cache = ownedCache_.get();
  }
  cache_ = cache;
  buckets_.assign(kBuckets, -1);
}

GridBroadphase::~GridBroadphase() = default;

void GridBroadphase::Prefetch(const btBroadphaseProxy* proxy, const Rect& rect, int depth) const {
  if (depth == 0) __builtin_prefetch(proxy);
  if (rect.Cells() > kMaxCells) return;
  if (depth > 0) {
    // The proxy's own nodes, for unlinking them: one more of them per level.
    int32_t n = static_cast<const Proxy*>(proxy)->firstNode;
    for (int d = 1; d < depth && n >= 0; ++d) n = links_[static_cast<size_t>(n)].sibling;
    if (n >= 0) {
      __builtin_prefetch(&nodes_[static_cast<size_t>(n)]);
      __builtin_prefetch(&links_[static_cast<size_t>(n)]);
    }
  }
  for (int32_t x = rect.x0; x <= rect.x1; ++x)
    for (int32_t z = rect.z0; z <= rect.z1; ++z) {
      const int32_t* bucket = &buckets_[BucketIndex(x, z)];
      if (depth == 0) {
        __builtin_prefetch(bucket);
        continue;
      }
      int32_t n = *bucket;
      for (int d = 1; d < depth && n >= 0; ++d) n = nodes_[static_cast<size_t>(n)].next;
      if (n >= 0) __builtin_prefetch(&nodes_[static_cast<size_t>(n)]);
    }
}

void GridBroadphase::Grow() {
  const size_t size = buckets_.size() * 4;
  std::vector<int32_t> old(size, -1);
  old.swap(buckets_);
  bucketMask_ = static_cast<uint32_t>(size - 1);
  // Nodes of one cell share their old bucket and go on to the same new one: appended in list order,
  // they keep their order among themselves.
  std::vector<int32_t> tails(size, -1);
  for (const int32_t head : old)
    for (int32_t n = head; n >= 0;) {
      Node& node = nodes_[static_cast<size_t>(n)];
      Link& link = links_[static_cast<size_t>(n)];
      const int32_t next = node.next;
      const uint32_t b = link.hash & bucketMask_;
      int32_t& tail = tails[b];
      if (tail >= 0) nodes_[static_cast<size_t>(tail)].next = n;
      else buckets_[b] = n;
      link.prev = tail;
      node.next = -1;
      tail = n;
      n = next;
    }
}

void GridBroadphase::Insert(Proxy* p) {
  if (p->rect.Cells() > kMaxCells) {
    p->bigIndex = static_cast<int32_t>(big_.size());
    big_.push_back(p);
    return;
  }
  if (nodes_.size() > buckets_.size()) Grow();
  for (int32_t x = p->rect.x0; x <= p->rect.x1; ++x)
    for (int32_t z = p->rect.z0; z <= p->rect.z1; ++z) {
      int32_t n = freeNode_;
      if (n >= 0) {
        freeNode_ = nodes_[static_cast<size_t>(n)].next;
      } else {
        n = static_cast<int32_t>(nodes_.size());
        nodes_.push_back({});
        links_.push_back({});
      }
      const uint32_t hash = Hash(x, z);
      int32_t& head = buckets_[hash & bucketMask_];
      if (head >= 0) links_[static_cast<size_t>(head)].prev = n;
      nodes_[static_cast<size_t>(n)] = {p, head, p->plain};
      links_[static_cast<size_t>(n)] = {-1, p->firstNode, hash};
      head = n;
      p->firstNode = n;
    }
}

void GridBroadphase::Erase(Proxy* p) {
  if (p->bigIndex >= 0) {
    big_[static_cast<size_t>(p->bigIndex)] = big_.back();
    big_[static_cast<size_t>(p->bigIndex)]->bigIndex = p->bigIndex;
    big_.pop_back();
    p->bigIndex = -1;
    return;
  }
  for (int32_t n = p->firstNode; n >= 0;) {
    Node& node = nodes_[static_cast<size_t>(n)];
    const Link& link = links_[static_cast<size_t>(n)];
    if (link.prev >= 0) nodes_[static_cast<size_t>(link.prev)].next = node.next;
    else buckets_[link.hash & bucketMask_] = node.next;
    if (node.next >= 0) links_[static_cast<size_t>(node.next)].prev = link.prev;
    const int32_t sibling = link.sibling;
    node.next = freeNode_;
    freeNode_ = n;
    n = sibling;
  }
  p->firstNode = -1;
}

void GridBroadphase::Visit(Proxy* p, const Proxy* q, const Rect& before, const Rect& after, bool existed,
                           btDispatcher* dispatcher) {
  if (q == p) return;
  const bool was = existed && q->rect.Intersects(before);
  const bool is = q->rect.Intersects(after);
  if (was == is) return;
  auto* qq = const_cast<Proxy*>(q);
  if (is) cache_->addOverlappingPair(p, qq);  // the cache applies the filter; duplicates are found
  else cache_->removeOverlappingPair(p, qq, dispatcher);
}

void GridBroadphase::UpdatePairs(Proxy* p, const Rect& before, const Rect& after, bool existed,
                                 btDispatcher* dispatcher) {
  const bool bigNow = after.Cells() > kMaxCells;
  const bool bigBefore = existed && before.Cells() > kMaxCells;
  if (bigNow || bigBefore) {
    // Large proxies are rare; checking all is simpler than walking their cells.
    for (Proxy* q : proxies_) Visit(p, q, before, after, existed, dispatcher);
    return;
  }
  for (Proxy* q : big_) Visit(p, q, before, after, existed, dispatcher);
  // Cells of the old rectangle, then of the new one; a proxy met twice is harmless (the test is exact).
  if (existed)
    for (int32_t x = before.x0; x <= before.x1; ++x)
      for (int32_t z = before.z0; z <= before.z1; ++z)
        for (int32_t n = Bucket(x, z); n >= 0; n = nodes_[static_cast<size_t>(n)].next)
          VisitNode(p, nodes_[static_cast<size_t>(n)], before, after, existed, dispatcher);
  for (int32_t x = after.x0; x <= after.x1; ++x)
    for (int32_t z = after.z0; z <= after.z1; ++z) {
      if (existed && x >= before.x0 && x <= before.x1 && z >= before.z0 && z <= before.z1) continue;
      for (int32_t n = Bucket(x, z); n >= 0; n = nodes_[static_cast<size_t>(n)].next)
        VisitNode(p, nodes_[static_cast<size_t>(n)], before, after, existed, dispatcher);
    }
}

btBroadphaseProxy* GridBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                               void* userPtr, int group, int mask, btDispatcher* dispatcher) {
  Proxy* p;
  if (!free_.empty()) {
    p = free_.back();
    free_.pop_back();
  } else {
    p = &pool_.emplace_back();
    // Room for every proxy on the free list, so destroying one mid-play never allocates.
    if (free_.capacity() < pool_.size()) free_.reserve(pool_.size() * 2);
  }
  p->m_clientObject = userPtr;
  p->m_collisionFilterGroup = group;
  p->m_collisionFilterMask = mask;
  p->m_aabbMin = aabbMin;
  p->m_aabbMax = aabbMax;
  p->m_uniqueId = uid_++;
  (void)shapeType;
  p->rect = RectOf(aabbMin, aabbMax);
  p->index = static_cast<int32_t>(proxies_.size());
  p->bigIndex = -1;
  p->firstNode = -1;
  // The flags are set before the object enters the world and never change while it is in it.
  const int flags = static_cast<const btCollisionObject*>(userPtr)->getUserIndex2();
  p->plain = !(flags & (kTrigger | kHasBody));
  proxies_.push_back(p);
  UpdatePairs(p, p->rect, p->rect, false, dispatcher);
  Insert(p);
  return p;
}

void GridBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto* p = static_cast<Proxy*>(proxy);
  Erase(p);
  cache_->removeOverlappingPairsContainingProxy(p, dispatcher);
  proxies_[static_cast<size_t>(p->index)] = proxies_.back();
  proxies_[static_cast<size_t>(p->index)]->index = p->index;
  proxies_.pop_back();
  p->index = -1;
  p->m_clientObject = nullptr;
  free_.push_back(p);
}

void GridBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher* dispatcher) {
  auto* p = static_cast<Proxy*>(proxy);
  p->m_aabbMin = aabbMin;
  p->m_aabbMax = aabbMax;
  // A box still inside the cells it is filed under stays there: a walker then re-files once per cell it
  // enters rather than also once per cell it leaves, and a pair may outlive its overlap by one cell
  // (pairs are candidates; the tests that follow are exact).
  if (Covers(p->rect, aabbMin, aabbMax)) return;
  const Rect r = RectOf(aabbMin, aabbMax);
  const Rect before = p->rect;
  Erase(p);
  p->rect = r;
  UpdatePairs(p, before, r, true, dispatcher);
  Insert(p);
}

void GridBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void GridBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                             const btVector3& aabbMin, const btVector3& aabbMax) {
  // Ray casts are rare next to steps: a slab test against every box is fast enough and exact.
  (void)rayTo;
  for (size_t i = 0; i < proxies_.size(); ++i) {
    Proxy* p = proxies_[i];
    const btVector3 bounds[2] = {p->m_aabbMin - aabbMax, p->m_aabbMax - aabbMin};
    btScalar tmin = 0.0f;
    if (btRayAabb2(rayFrom, callback.m_rayDirectionInverse, callback.m_signs, bounds, tmin, 0.0f,
                   callback.m_lambda_max))
      callback.process(p);
  }
}

void GridBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  for (size_t i = 0; i < proxies_.size(); ++i) {
    Proxy* p = proxies_[i];
    if (TestAabbAgainstAabb2(aabbMin, aabbMax, p->m_aabbMin, p->m_aabbMax)) callback.process(p);
  }
}

void GridBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin.setValue(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
  aabbMax.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
}

}  // namespace Platform::PhysicsDetail

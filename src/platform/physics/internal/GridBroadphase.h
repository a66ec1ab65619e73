#pragma once
// A broadphase for many small, slowly moving objects.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/internal/BlockVector.h"

namespace Platform::PhysicsDetail {

/// Uniform grid on x/z. A pair exists while two proxies share a grid cell (a superset of AABB
/// overlap; the narrow phase decides the rest), so a proxy that moves inside its cells costs one
/// comparison and pairs change only when it crosses a cell border. Proxies spanning many cells are
/// kept in a short list of large ones that everything is checked against.
class GridBroadphase : public btBroadphaseInterface {
 public:
  /// Cells covered by a box: x0..x1 by z0..z1, inclusive.
  struct Rect {
    int32_t x0, z0, x1, z1;
    bool operator==(const Rect&) const = default;
    bool Intersects(const Rect& o) const { return x0 <= o.x1 && o.x0 <= x1 && z0 <= o.z1 && o.z0 <= z1; }
    int64_t Cells() const { return int64_t(x1 - x0 + 1) * int64_t(z1 - z0 + 1); }
  };
  explicit GridBroadphase(float cellSize, btOverlappingPairCache* cache = nullptr);
  ~GridBroadphase() override;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int group, int mask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin, const btVector3& aabbMax) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher*) override {}
  btOverlappingPairCache* getOverlappingPairCache() override { return cache_; }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return cache_; }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void printStats() override {}

  size_t ProxyCount() const { return proxies_.size(); }
  /// The cells a proxy is filed under: they cover its box, and may keep one more row or column that
  /// the box has just left (see setAabb).
  const Rect& CoverOf(const btBroadphaseProxy* proxy) const { return static_cast<const Proxy*>(proxy)->rect; }
  /// True when every cell the box touches is in cover (RectOf(mn, mx) lies inside it), found without
  /// rounding down.
  bool Covers(const Rect& cover, const btVector3& mn, const btVector3& mx) const {
    return Covers(Edges::Of(cover), mn, mx);
  }
  /// The edges of a rectangle of cells as Covers compares them, for a caller that tests many boxes
  /// against the same one.
  struct Edges {
    float x0, z0, x1, z1;
    static Edges Of(const Rect& r) {
      return {static_cast<float>(r.x0), static_cast<float>(r.z0), static_cast<float>(r.x1) + 1.0f,
              static_cast<float>(r.z1) + 1.0f};
    }
  };
  bool Covers(const Edges& e, const btVector3& mn, const btVector3& mx) const {
    return mn.x() * inv_ >= e.x0 && mn.z() * inv_ >= e.z0 && mx.x() * inv_ < e.x1 && mx.z() * inv_ < e.z1;
  }
  /// Asks for what re-filing a proxy reads in the cells of rect, one level per call: depth 0 the proxy
  /// and the cells' buckets, depth d the d-th node of each of their lists (reading the ones before,
  /// asked for by the earlier calls). A batch of re-filings asked for level by level then finds the lists of
  /// the cells each leaves in the cache.
  void Prefetch(const btBroadphaseProxy* proxy, const Rect& rect, int depth) const;
  /// Cells covered by a box.
  Rect RectOf(const btVector3& mn, const btVector3& mx) const {
    return {CellOf(mn.x()), CellOf(mn.z()), CellOf(mx.x()), CellOf(mx.z())};
  }

 private:
  struct Proxy : btBroadphaseProxy {
    Rect rect{};
    int32_t index = -1;      // in proxies_
    int32_t bigIndex = -1;   // in big_, when large
    int32_t firstNode = -1;  // the last of its nodes filed; the rest follow through Link::sibling
    bool plain = false;      // neither trigger nor body: the filter refuses every pair of two such
  };
  static constexpr int64_t kMaxCells = 64;
  int32_t CellOf(float v) const {
    const float c = v * inv_;
    // Far-away or non-finite coordinates collapse into the outermost cells instead of overflowing.
    if (!(c > -1.0e8f)) return -100000000;
    if (!(c < 1.0e8f)) return 100000000;
    const int32_t i = static_cast<int32_t>(c);
    return c < static_cast<float>(i) ? i - 1 : i;  // floor without a library call
  }

  static uint32_t Hash(int32_t x, int32_t z) {
    return static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
  }
  uint32_t BucketIndex(int32_t x, int32_t z) const { return Hash(x, z) & bucketMask_; }
  int32_t& Bucket(int32_t x, int32_t z) { return buckets_[BucketIndex(x, z)]; }
  /// Four times the buckets, each list keeping the order of its nodes.
  void Grow();
  void Insert(Proxy* p);
  void Erase(Proxy* p);
  /// Adds and removes the pairs of p after its rectangle went from before to after.
  void UpdatePairs(Proxy* p, const Rect& before, const Rect& after, bool existed, btDispatcher* dispatcher);
  void Visit(Proxy* p, const Proxy* q, const Rect& before, const Rect& after, bool existed, btDispatcher* dispatcher);
  struct Node;
  /// Visit for a proxy met in a bucket: two plain proxies are passed over without reading the other one.
  void VisitNode(Proxy* p, const Node& node, const Rect& before, const Rect& after, bool existed,
                 btDispatcher* dispatcher) {
    if (!(p->plain && node.plain)) Visit(p, node.proxy, before, after, existed, dispatcher);
  }

  float inv_;
  std::unique_ptr<btOverlappingPairCache> ownedCache_;
  btOverlappingPairCache* cache_;
  // Buckets are linked lists of pooled nodes, so moving between cells never allocates once the pool
  // has grown to the number of covered cells.
  struct Node {
    Proxy* proxy;
    int32_t next;
    bool plain;  // the proxy's, so that a crowd moving among its own kind never reads the others
  };
  // Apart from Node, which the pair walks read: what unlinks a proxy's nodes without walking the
  // lists to find them (in a big crowd each node walked is a cache miss).
  struct Link {
    int32_t prev;     // -1 at the head of the bucket
    int32_t sibling;  // the proxy's next node
    uint32_t hash;    // of its cell; the bucket is this under the mask
  };
  std::vector<int32_t> buckets_;
  std::vector<Node> nodes_;
  std::vector<Link> links_;  // parallel to nodes_
  int32_t freeNode_ = -1;
  uint32_t bucketMask_;
  std::vector<Proxy*> proxies_;
  std::vector<Proxy*> big_;
  BlockVector<Proxy> pool_;
  std::vector<Proxy*> free_;
  int uid_ = 1;
};

}  // namespace Platform::PhysicsDetail

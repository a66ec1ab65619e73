#include "platform/physics/internal/GridBroadphase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/physics/internal/DynamicsWorld.h"

namespace {

using Platform::PhysicsDetail::GridBroadphase;
using Platform::PhysicsDetail::kTrigger;

struct Lcg {
  uint32_t state = 7u;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
};

using PairList = std::vector<std::pair<int, int>>;

// A crowd packed into a few cells, so that every bucket list holds many nodes and proxies leave from
// its head, middle and tail; some are destroyed and made again. After every change the pairs must be
// exactly the proxies whose covers share a cell. With filler, enough lone proxies join far away after
// the crowd to make the table grow under it. Returns the pair list, in the cache's order, after every step.
std::vector<PairList> RunCrowd(int filler) {
  constexpr int kCount = 40;
  GridBroadphase grid(1.0f);
  std::array<btCollisionObject, kCount> objects;
  std::array<btBroadphaseProxy*, kCount> proxies{};
  Lcg rng;
  auto box = [&](btVector3& mn, btVector3& mx) {
    const btVector3 c(rng.Next() * 4.0f, 0.0f, rng.Next() * 4.0f);
    const float h = 0.1f + rng.Next() * 0.8f;  // from inside one cell to across four
    mn = c - btVector3(h, h, h);
    mx = c + btVector3(h, h, h);
  };
  auto make = [&](int i) {
    btVector3 mn, mx;
    box(mn, mx);
    proxies[static_cast<size_t>(i)] = grid.createProxy(mn, mx, 0, &objects[static_cast<size_t>(i)], -1, -1, nullptr);
  };
  for (int i = 0; i < kCount; ++i) {
    objects[static_cast<size_t>(i)].setUserIndex2(kTrigger);
    make(i);
  }
  btCollisionObject lone;
  lone.setUserIndex2(kTrigger);
  std::vector<btBroadphaseProxy*> fillers;
  for (int i = 0; i < filler; ++i) {
    const int column = i % 300, row = i / 300;
    const btVector3 c(1000.5f + static_cast<float>(column), 0.0f, 0.5f + static_cast<float>(row));
    const btVector3 h(0.2f, 0.2f, 0.2f);
    fillers.push_back(grid.createProxy(c - h, c + h, 0, &lone, -1, -1, nullptr));
  }
  std::vector<PairList> lists;
  for (int step = 0; step < 400; ++step) {
    const int i = static_cast<int>(rng.Next() * kCount);
    btBroadphaseProxy*& p = proxies[static_cast<size_t>(i)];
    if (step % 7 == 3) {
      grid.destroyProxy(p, nullptr);
      make(i);
    } else {
      btVector3 mn, mx;
      box(mn, mx);
      grid.setAabb(p, mn, mx, nullptr);
    }
    btOverlappingPairCache& cache = *grid.getOverlappingPairCache();
    int expected = 0;
    for (int a = 0; a < kCount; ++a)
      for (int b = a + 1; b < kCount; ++b) {
        btBroadphaseProxy* pa = proxies[static_cast<size_t>(a)];
        btBroadphaseProxy* pb = proxies[static_cast<size_t>(b)];
        const bool shared = grid.CoverOf(pa).Intersects(grid.CoverOf(pb));
        expected += shared ? 1 : 0;
        EXPECT_EQ(shared, cache.findPair(pa, pb) != nullptr) << "step " << step << ", proxies " << a << " and " << b;
      }
    EXPECT_EQ(expected, cache.getNumOverlappingPairs()) << "step " << step;
    PairList& list = lists.emplace_back();
    const btBroadphasePairArray& array = cache.getOverlappingPairArray();
    for (int k = 0; k < array.size(); ++k) {
      const auto index = [&](const btBroadphaseProxy* q) {
        return static_cast<int>(static_cast<const btCollisionObject*>(q->m_clientObject) - objects.data());
      };
      const int a = index(array[k].m_pProxy0), b = index(array[k].m_pProxy1);
      list.emplace_back(std::min(a, b), std::max(a, b));
    }
  }
  for (btBroadphaseProxy* p : proxies) grid.destroyProxy(p, nullptr);
  for (btBroadphaseProxy* p : fillers) grid.destroyProxy(p, nullptr);
  EXPECT_EQ(0, grid.getOverlappingPairCache()->getNumOverlappingPairs());
  return lists;
}

TEST(GridBroadphase, PairsFollowSharedCellsThroughMovesAndRemovals) { RunCrowd(0); }

// Growing re-files every node: the pairs must come and go in the same order as in a table that never grew.
TEST(GridBroadphase, AGrownTableKeepsTheOrderPairsAreMadeIn) {
  const std::vector<PairList> small = RunCrowd(0);
  const std::vector<PairList> grown = RunCrowd(70000);
  ASSERT_EQ(small.size(), grown.size());
  for (size_t step = 0; step < small.size(); ++step) ASSERT_EQ(small[step], grown[step]) << "step " << step;
}

}  // namespace

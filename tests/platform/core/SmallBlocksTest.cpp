/*
 * Exercises the small block allocator directly, through its owning pointers, from several threads
 * at once and through the components of a world. Blocks are asked for and released by size, and a
 * released block should come back for the next request of the same size class. Checks of that
 * reuse apply only when kPooled is set; alignment, separation of blocks and correct destruction
 * are checked in any build.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "platform/core/SmallBlocks.h"
#include "platform/core/World.h"

using namespace Platform;

namespace {

TEST(SmallBlocks, EverySizeGetsAlignedRoomOfItsOwnAndFreedRoomIsReused) {
  struct Block {
    unsigned char* p;
    size_t size;
  };
  std::vector<Block> blocks;
  // The sizes include zero and sit on both sides of 32 and 1024, where an error of one in the
  // rounding would give a block too little room.
  for (size_t size : {size_t{0}, size_t{1}, size_t{31}, size_t{32}, size_t{33}, size_t{136}, size_t{384}, size_t{1023},
                      size_t{1024}, size_t{1025}, size_t{5000}})
    for (int i = 0; i < 300; ++i) {  // enough for the 384-byte class to leave its first block
      auto* p = static_cast<unsigned char*>(SmallBlocks::Allocate(size));
      ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % SmallBlocks::kAlignment, 0u) << size;
      // Each block is filled to its full size with its index modulo 256. A block that overlapped a
      // neighbour would change the neighbour's bytes, and the loop below would find them.
      std::memset(p, static_cast<int>(blocks.size() & 0xff), size);
      blocks.push_back({p, size});
    }
  // Nothing overwrote anything else.
  for (size_t i = 0; i < blocks.size(); ++i)
    for (size_t k = 0; k < blocks[i].size; ++k) ASSERT_EQ(blocks[i].p[k], static_cast<unsigned char>(i & 0xff)) << i;
  // The last freed room of a class is what the next allocation of that class gets (sanitizer builds
  // hand everything to the global allocator instead).
  Block& some = blocks[5 * 300];  // a 136-byte block
  // 136 is the sixth size and each size has 300 blocks, so its blocks begin at index 5 * 300 =
  // 1500.
  ASSERT_EQ(some.size, 136u);
  SmallBlocks::Release(some.p, some.size);
  // 136 and 150 both round up to 160, the next multiple of 32, so they share a class.
  void* again = SmallBlocks::Allocate(150);  // same 32-byte class
  if (SmallBlocks::kPooled) {
    EXPECT_EQ(again, some.p);
  }
  // The entry takes over the new block and its size so that the final loop releases what is really
  // held. Leaving the old pointer there would release that block twice if the allocator returned a
  // different one.
  some.p = static_cast<unsigned char*>(again);
  some.size = 150;
  for (const Block& b : blocks) SmallBlocks::Release(b.p, b.size);
}

struct Base {
  virtual ~Base() = default;
  int base = 1;
};
struct Derived : Base {
  explicit Derived(int* d) : destroyed(d) {}
  ~Derived() override { ++*destroyed; }
  int* destroyed;
  // Makes Derived more than 200 bytes larger than Base, so returning the block by the size of Base
  // would put it in the wrong class.
  char payload[200] = {};
};

TEST(SmallBlocks, ObjectsMadeAsADerivedTypeAreDestroyedAndReturnedThroughTheirBase) {
  int destroyed = 0;
  void* where;
  {
    SmallBlocks::Ptr<Base> p = SmallBlocks::New<Base, Derived>(&destroyed);
    where = p.get();
    EXPECT_EQ(p->base, 1);
  }
  EXPECT_EQ(destroyed, 1);
  // The counter is declared before this pointer and so outlives it, which matters because the
  // destructor writes to it at the end of the test.
  SmallBlocks::Ptr<Base> q = SmallBlocks::New<Base, Derived>(&destroyed);
  if (SmallBlocks::kPooled) {
    EXPECT_EQ(static_cast<void*>(q.get()), where) << "the room came back to its class";
  }
}

TEST(SmallBlocks, ThreadsAllocatingAtOnceNeverShareABlock) {
  constexpr int kPerThread = 20000;
  std::vector<std::vector<void*>> got(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        void* p = SmallBlocks::Allocate(96);
        // Releasing every third block mixes reuse with fresh allocation while the threads compete.
        // Each thread keeps 13333 of its 20000 blocks and appends only to its own list, so the
        // lists need no lock.
        if (i % 3 == 0) SmallBlocks::Release(p, 96);
        else got[static_cast<size_t>(t)].push_back(p);
      }
    });
  for (auto& th : threads) th.join();
  std::set<void*> all;
  size_t count = 0;
  for (auto& v : got) {
    count += v.size();
    all.insert(v.begin(), v.end());
  }
  // A block handed out twice would appear once in the set but twice in the count. Nothing kept is
  // released before this point, so a repeated address cannot be legitimate reuse.
  EXPECT_EQ(all.size(), count);
  for (auto& v : got)
    for (void* p : v) SmallBlocks::Release(p, 96);
}

TEST(SmallBlocks, ComponentsOfAnyAlignmentLiveAndDieWithTheirObjects) {
  struct Plain : Component {
    int value = 7;
  };
  // Asks for 64-byte alignment of its own, so its address is checked against 64 and not against
  // kAlignment.
  struct alignas(64) Wide : Component {
    float lanes[16] = {};
  };
  World world;
  SceneObject* o = world.CreateObject("o");
  auto* plain = o->AddComponent<Plain>();
  auto* wide = o->AddComponent<Wide>();
  EXPECT_EQ(reinterpret_cast<uintptr_t>(plain) % SmallBlocks::kAlignment, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
  EXPECT_EQ(plain->value, 7);
  world.DestroyImmediate(o);
}

}  // namespace

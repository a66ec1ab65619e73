// The state hash sees every change that matters for a replay and nothing that does not.
#include <gtest/gtest.h>

#include <functional>

#include "ReplayFixture.h"
#include "platform/replay/StateHash.h"

using namespace Platform;
using ReplayTests::ReplayWorld;

namespace {

// Each case gets a freshly built world, makes one change and compares it with the digest of an
// untouched reference. The total must differ, and the first entry that differs must describe the
// place changed, so the hash is checked for noticing a change and for pointing at it.
TEST(StateHash, EveryKindOfStateChangesTheHashAndIsNamed) {
  struct Case {
    const char* what;
    std::function<void(ReplayWorld&)> change;
    const char* named;  // Describe() of the first entry that differs
  };
  const Case cases[] = {
      {"a field", [](ReplayWorld& w) { w.SecondWalker()->steps = 3; }, "Street/Legs[1] (Test::Walker)"},
      {"a reference", [](ReplayWorld& w) { w.SecondWalker()->target = &w.roots[0]->GetTransform(); },
       "Street/Legs[1] (Test::Walker)"},
      {"declared run-time state", [](ReplayWorld& w) { w.SecondWalker()->presses_ = 2; },
       "Street/Legs[1] (Test::Walker)"},
      {"the enabled flag", [](ReplayWorld& w) { w.SecondWalker()->SetEnabled(false); },
       "Street/Legs[1] (Test::Walker)"},
      {"a position",
       [](ReplayWorld& w) {
         w.SecondWalker()->GetTransform().SetLocalPosition({0, 0, 2.0001f});
       },
       "Street/Legs[1] (placement and activity)"},
      {"a rotation",
       [](ReplayWorld& w) {
         w.roots[0]->GetTransform().SetLocalEulerAngles({0, 1, 0});
       },
       "Street (placement and activity)"},
      {"activity", [](ReplayWorld& w) { w.SecondWalker()->GetSceneObject().SetActive(false); },
       "Street/Legs[1] (placement and activity)"},
      // The first walker refers to the sign by its path, so the reference is the first to differ.
      {"a name", [](ReplayWorld& w) { w.roots[0]->GetTransform().GetChild(2)->GetSceneObject().SetName("Post"); },
       "Street/Legs[0] (Test::Walker)"},
      {"a new object", [](ReplayWorld& w) { w.world.CreateObject("Extra", &w.roots[0]->GetTransform()); },
       "Street/Extra (placement and activity)"},
      {"the gameplay generator", [](ReplayWorld& w) { w.world.GetRandom().NextUInt(); },
       "the gameplay random generator"},
  };
  ReplayWorld reference;
  const StateDigest before = StateDigest::Of(reference.world);
  for (const Case& c : cases) {
    ReplayWorld w;
    // Checked before the change: were the fresh world already different, the later inequality
    // would prove nothing about the change.
    ASSERT_EQ(StateHash(w.world), before.Total()) << "two builds of one scene hash alike";
    c.change(w);
    const StateDigest after = StateDigest::Of(w.world);
    EXPECT_NE(after.Total(), before.Total()) << c.what;
    size_t first = 0;
    // Stops at the end of the shorter list, since a case such as "a new object" can give the two
    // digests different numbers of entries.
    while (first < after.Entries().size() && first < before.Entries().size() &&
           after.Entries()[first].hash == before.Entries()[first].hash)
      ++first;
    // The changed world's digest is asked for the name, because an added object such as
    // Street/Extra does not exist in the reference.
    EXPECT_EQ(after.Describe(first), c.named) << c.what;
  }
}

// The counterpart of the "declared run-time state" case above: presses_ counts in the hash, yet a
// file naming "presses" is refused with its JSON path. FAIL() is reached only if Build accepts the
// key.
TEST(StateHash, DeclaredRunTimeStateIsNoFieldOfAFile) {
  TestSupport::TestWorld tw;
  tw.types.Component<ReplayTests::Walker>("Test::Walker");
  try {
    tw.Build(R"({"objects": [{"name": "Legs", "components": [{"type": "Test::Walker", "presses": 3}]}]})");
    FAIL() << "a file gave run-time state";
  } catch (const Platform::LoadError& e) {
    EXPECT_STREQ(e.what(), "inline: /objects/0/components/0/presses: unknown field of Test::Walker");
  }
}

TEST(StateHash, ALookOnlyFieldDoesNotCount) {
  ReplayWorld plain, tinted;
  tinted.SecondWalker()->tint = 0.5f;
  EXPECT_EQ(StateHash(tinted.world), StateHash(plain.world));
}

TEST(StateHash, AllocationOrderAndTheCosmeticGeneratorDoNotCount) {
  ReplayWorld plain;
  TestSupport::TestWorld churned;
  churned.types.Component<ReplayTests::Walker>("Test::Walker");
  // Other handles, other addresses: objects made and destroyed before the same scene is built.
  for (int i = 0; i < 50; ++i) churned.world.DestroyImmediate(churned.world.CreateObject("Scratch"));
  // Held until the test ends, so these 100 small blocks stay occupied while the scene is built and
  // its allocations have to go elsewhere.
  std::vector<std::unique_ptr<int>> hold;
  for (int i = 0; i < 100; ++i) hold.push_back(std::make_unique<int>(i));
  churned.Build(ReplayTests::kScene);
  // One draw here must leave the hash alone, whereas one draw from GetRandom() changes it in the
  // first test.
  churned.world.GetCosmeticRandom().NextUInt();
  EXPECT_EQ(StateHash(churned.world), StateHash(plain.world));
}

TEST(StateHash, HashesReadBackFromTheirText) {
  for (uint64_t h : {0ull, 1ull, 0x0123456789abcdefull, ~0ull}) {
    // Starts as 7, which is none of the tested values, so a ParseHash that returned true without
    // writing its result would be caught.
    uint64_t back = 7;
    ASSERT_TRUE(ParseHash(FormatHash(h), back));
    EXPECT_EQ(back, h);
  }
  uint64_t out = 0;
  // Refused in turn: no text, too few digits, capital letters, a last character that is no hex
  // digit, and 17 digits where 16 are wanted.
  for (const char* bad : {"", "123", "0123456789ABCDEF", "0123456789abcdeg", "0123456789abcdef0"})
    EXPECT_FALSE(ParseHash(bad, out)) << bad;
}

}  // namespace

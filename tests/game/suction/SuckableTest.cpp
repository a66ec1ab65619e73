/*
 * Drives a suckable object directly, without a player, through its two motions: the pull along the
 * ground and the swallow that deforms it and then hides it. Tests build a crate or a pedestrian,
 * hand it a hole to move toward, and run frames of a chosen length against the round numbers of
 * the shared test settings. The expected times, speeds and shader values can therefore be worked
 * out by hand. The later cases cover how the two motions meet, how an object starts over when it
 * is activated again, and what a pull does to a walking person.
 */
#include <cmath>

#include "SuctionFixture.h"
#include "game/city/Person.h"
#include "game/suction/Suckable.h"
#include "game/suction/SwallowShader.h"
#include "platform/anim/Animator.h"
#include "platform/render/Renderer.h"

using namespace Platform;
using Game::Suckable;

namespace {

class Suckables : public SuctionTest::SuctionFixture {
 protected:
  // Registers "Test/Settings" before any object is built, as the JSON of the crates and
  // pedestrians refers to it by that name.
  Suckables() { Settings(); }

  // `modifier` stretches the swallow and slows the pull. `slots` repeats the same material, to
  // give the one renderer several slots to fill.
  Suckable* Crate(const Vector3& at, float modifier = 1.0f, int slots = 1) {
    std::string materials;
    for (int i = 0; i < slots; ++i) materials += std::string(i ? ", " : "") + "{\"asset\": \"Materials/Prop\"}";
    char pos[96];
    std::snprintf(pos, sizeof pos, "[%g, %g, %g]", at.x, at.y, at.z);
    SceneObject* o = BuildOne(
        R"({"name": "Crate", "tag": "Suckable", "position": )" + std::string(pos) +
        R"(, "components": [{"type": "Platform::MeshRenderer", "materials": [)" + materials +
        R"(], "mesh": {"asset": "Primitives/Box"}}, {"type": "Game::Suckable", "settings": {"asset": "Test/Settings"}, "suckPowerNeeded": 0, "suckTimeModifier": )" +
        std::to_string(modifier) + "}]}");
    return o->GetComponent<Suckable>();
  }
  // A bare object is enough, since only its transform is used as the target. The world owns it,
  // and the pointer is good only as long as the object lives.
  Transform* Hole(const Vector3& at) {
    SceneObject* h = tw.world.CreateObject("Hole");
    h->GetTransform().SetPosition(at);
    return &h->GetTransform();
  }
};

struct SwallowCase {
  float modifier;
  int lastFrameBefore;  // frames of 0.25 s after which the swallow is still running
};

class SwallowDuration : public Suckables, public ::testing::WithParamInterface<SwallowCase> {};

// Frames of 0.25 s add up exactly in binary, so the total time meets the limit on a whole frame.
// The callback and the hiding must both happen on that frame, and the four extra frames show that
// the callback does not run again.
TEST_P(SwallowDuration, CompletesOnTheFirstFrameWhoseTimeReachesSuctionTimeTimesTheModifier) {
  Suckable* s = Crate({0, 0, 0}, GetParam().modifier);
  std::vector<Suckable*> done;
  s->BeginVertexSuction(Hole({0, 0, 2}), [&](Suckable& x) { done.push_back(&x); });
  Step(GetParam().lastFrameBefore, 0.25f);
  EXPECT_TRUE(done.empty());
  EXPECT_TRUE(s->GetSceneObject().ActiveSelf());
  Step(1, 0.25f);
  EXPECT_EQ(done, std::vector<Suckable*>{s});
  EXPECT_FALSE(s->GetSceneObject().ActiveSelf());
  Step(4, 0.25f);
  EXPECT_EQ(done.size(), 1u);
}

// With SuctionTime 1 s, modifier 1 ends on frame 4 and modifier 2 on frame 8, so 3 and 7 are the
// last frames before the end.
INSTANTIATE_TEST_SUITE_P(Modifiers, SwallowDuration, ::testing::Values(SwallowCase{1.0f, 3}, SwallowCase{2.0f, 7}));

// Once a swallow has begun it runs to its end: a second begin neither restarts it nor replaces its
// callback, and Stop, which does end a pull, leaves it alone.
TEST_F(Suckables, ASecondBeginKeepsTheFirstCallbackStopChangesNothingAndWithoutCallbackItOnlyVanishes) {
  Suckable* s = Crate({0, 0, 0});
  Transform* hole = Hole({0, 0, 2});
  int first = 0, second = 0;
  s->BeginVertexSuction(hole, [&](Suckable&) { ++first; });
  s->BeginVertexSuction(hole, [&](Suckable&) { ++second; });
  s->Stop();
  Step(4, 0.25f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);

  Suckable* quiet = Crate({3, 0, 0});
  quiet->BeginVertexSuction(hole, nullptr);
  Step(4, 0.25f);
  EXPECT_FALSE(quiet->GetSceneObject().ActiveSelf());
}

// The expected value is a velocity, which the test multiplies by its 0.1 s frame. `name` becomes
// part of the test's name, so it may hold only letters and digits.
struct PullCase {
  const char* name;
  Vector3 hole;
  float modifier;
  Vector3 expectedStepPerSecond;
};

class PullSpeed : public Suckables, public ::testing::WithParamInterface<PullCase> {};

// Range 10, speeds 1..3, linear curve: closeness 1 - d/10 picks the speed.
TEST_P(PullSpeed, FollowsTheCurveOfTheDistanceAlongTheGroundOnly) {
  Suckable* s = Crate({0, 0, 0}, GetParam().modifier);
  s->BeginMoveSuction(Hole(GetParam().hole));
  Step(1, 0.1f);
  const Vector3 p = s->GetTransform().Position();
  const Vector3 e = GetParam().expectedStepPerSecond * 0.1f;
  EXPECT_NEAR(p.x, e.x, 1e-5f);
  EXPECT_FLOAT_EQ(p.y, 0.0f);
  EXPECT_NEAR(p.z, e.z, 1e-5f);
}

// The speed is (1 + 2 * closeness) / modifier, and closeness is held at 0 beyond the range. For
// the hole at (3, 4, 0) the distance is 5 with the height counted, so the speed is 2, but only 3/5
// of the direction lies along the ground, which leaves 1.2 in x.
INSTANTIATE_TEST_SUITE_P(Cases, PullSpeed,
                         ::testing::Values(PullCase{"BeyondTheRangeAtMinimumSpeed", {0, 0, 20}, 1.0f, {0, 0, 1}},
                                           PullCase{"HalfwayAtTheBlend", {0, 0, 5}, 1.0f, {0, 0, 2}},
                                           PullCase{"SlowerWithAModifier", {0, 0, 5}, 2.0f, {0, 0, 1}},
                                           PullCase{"NozzleAboveShortensTheStep", {3, 4, 0}, 1.0f, {0.6f * 2, 0, 0}},
                                           PullCase{"NozzleStraightAboveDoesNotMove", {0, 5, 0}, 1.0f, {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Suckables, AReleasedObjectStaysAndADestroyedHoleFreezesIt) {
  Suckable* s = Crate({0, 0, 0});
  Transform* hole = Hole({0, 0, 5});
  s->BeginMoveSuction(hole);
  Step(1, 0.1f);
  s->Stop();
  const Vector3 at = s->GetTransform().Position();
  Step(3, 0.1f);
  EXPECT_EQ(s->GetTransform().Position(), at);

  // The hole is gone before the new pull has had a frame. The object must notice that and stay
  // where it is instead of following a dead transform.
  s->BeginMoveSuction(hole);
  tw.world.DestroyImmediate(&hole->GetSceneObject());
  Step(3, 0.1f);
  EXPECT_EQ(s->GetTransform().Position(), at);
}

TEST_F(Suckables, EverySlotOfEveryRendererGetsTheSixValuesWithTheSameDistances) {
  Suckable* s = Crate({0, 0.5f, 0}, 1.0f, 3);
  auto* r = s->GetSceneObject().GetComponent<Renderer>();
  // The distances expected below are worked out from these bounds, so the test stops here if the
  // box has another size or place.
  ASSERT_EQ(r->GetBounds().Min(), (Vector3{-0.5f, 0, -0.5f}));
  ASSERT_EQ(r->GetBounds().Max(), (Vector3{0.5f, 1, 0.5f}));
  EXPECT_TRUE(r->IsShadowCasting());
  s->BeginVertexSuction(Hole({0, 0.5f, -3}), nullptr);
  // Shadows go off inside the call itself, while the shader values arrive only with the next
  // frame.
  EXPECT_FALSE(r->IsShadowCasting());
  EXPECT_FALSE(r->HasPropertyBlock(0));  // undeformed until the first frame of the swallow
  Step(1, 0.25f);

  const auto& id = Game::SwallowShaderIds::Get();
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    // A new block for each slot, so that values read from the slot before cannot make this one
    // pass.
    MaterialPropertyBlock b;
    r->GetPropertyBlock(b, slot);
    EXPECT_EQ(b.Count(), 6u);
    EXPECT_EQ(b.GetVector(id.hole), (Vector4{0, 0.5f, -3, 1}));
    // Distances are measured to the corners of the bounds. From the hole at z = -3, a far corner
    // gives 3.5² + 0.5² + 0.5² = 12.75 and a near one 2.5² + 0.5² + 0.5² = 6.75.
    EXPECT_FLOAT_EQ(b.GetFloat(id.max), std::sqrt(12.75f));  // far corners, z = +0.5
    EXPECT_FLOAT_EQ(b.GetFloat(id.min), std::sqrt(6.75f));   // near corners, z = -0.5
    // A quarter of the 1 s swallow has passed, so the line up to 1 gives 0.25, the line up to 0.5
    // gives 0.125, and the constant curve stays at 0.25.
    EXPECT_FLOAT_EQ(b.GetFloat(id.minEase), 0.25f);
    EXPECT_FLOAT_EQ(b.GetFloat(id.maxEase), 0.125f);
    EXPECT_FLOAT_EQ(b.GetFloat(id.minYFactor), 0.25f);
  }
}

// A pooled copy handed out again starts over, however it was hidden: swallowed, or hidden by its mess
// maker while half swallowed or pulled. It must not finish at once, nor go on toward the nozzle, nor score.
TEST_F(Suckables, AnObjectActivatedAgainStartsOverUndeformedWhereverItWasHidden) {
  enum class Hidden { Swallowed, HalfSwallowed, Pulled };
  for (Hidden how : {Hidden::Swallowed, Hidden::HalfSwallowed, Hidden::Pulled}) {
    SCOPED_TRACE(static_cast<int>(how));
    Suckable* s = Crate({0, 0, 0});
    auto* r = s->GetSceneObject().GetComponent<Renderer>();
    int done = 0;
    Transform* hole = Hole({0, 0, 2});
    if (how == Hidden::Pulled) s->BeginMoveSuction(hole);
    else s->BeginVertexSuction(hole, [&](Suckable&) { ++done; });
    // Four frames make the full second and finish the swallow; two stop it halfway.
    Step(how == Hidden::Swallowed ? 4 : 2, 0.25f);
    ASSERT_EQ(done, how == Hidden::Swallowed ? 1 : 0);
    s->GetSceneObject().SetActive(false);
    // Moved while hidden, so that a pull left over from before would show as a shift away from
    // this spot.
    s->GetTransform().SetPosition({20, 0, 0});
    s->GetSceneObject().SetActive(true);
    // Two seconds are longer than a whole swallow, so an old one that went on would have ended by
    // now and raised `done` or hidden the object.
    Step(8, 0.25f);
    EXPECT_EQ(done, how == Hidden::Swallowed ? 1 : 0);
    EXPECT_TRUE(s->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(s->IsSucked());
    EXPECT_FALSE(s->IsBeingPulled());
    EXPECT_EQ(s->GetTransform().Position(), (Vector3{20, 0, 0}));
    EXPECT_FALSE(r->HasPropertyBlock(0));
    EXPECT_TRUE(r->IsShadowCasting());
  }
}

class Pedestrians : public Suckables {
 protected:
  // The walking target is 50 units away at speed 1, so the walk cannot end by itself within the
  // few frames of a test.
  Suckable* Pedestrian() {
    auto roots = tw.Build(R"({"objects": [
      {"name": "Point", "position": [0, 0, -50]},
      {"name": "Ped", "tag": "Suckable", "components": [
        {"type": "Platform::Animator", "controller": {"asset": "Animators/Pedestrian"}},
        {"type": "Game::Person", "animator": {"object": "Ped", "component": "Platform::Animator"},
         "speed": 1.0, "Points": [{"object": "Point"}]},
        {"type": "Game::Suckable", "settings": {"asset": "Test/Settings"}, "suckPowerNeeded": 0, "isHuman": true,
         "animator": {"object": "Ped", "component": "Platform::Animator"},
         "person": {"object": "Ped", "component": "Game::Person"}}]}]})");
    return roots[1]->GetComponent<Suckable>();
  }
  // This name hides the fixture's In() for input, which in this class has to be called as
  // SuctionFixture::In().
  static bool In(const Suckable* s, const char* state) {
    return s->GetSceneObject().GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName(state);
  }
};

TEST_F(Pedestrians, ThePullKnocksThemDownStopsTheirWalkAndTurnsTheirBackToTheNozzle) {
  Suckable* s = Pedestrian();
  auto* person = s->GetSceneObject().GetComponent<Game::Person>();
  Step(2);
  ASSERT_TRUE(person->IsMoving());
  s->BeginMoveSuction(Hole({0, 0, 5}));
  // The knock-down state is set inside the call, before any frame; the walk is checked one frame
  // later.
  EXPECT_TRUE(In(s, "Down"));
  Step(1);
  EXPECT_FALSE(person->IsMoving());
  EXPECT_NEAR(s->GetTransform().EulerAngles().y, 180.0f, 1e-3f);  // nozzle at +z: facing -z
}

// Stop during "Down" does not cut the fall short. The object remembers that it was released and
// gets up once the controller has reached "Lay".
TEST_F(Pedestrians, OnceReleasedTheyGetUpOnlyFromLay) {
  Suckable* s = Pedestrian();
  s->BeginMoveSuction(Hole({0, 0, 5}));
  Step(1, 0.1f);
  s->Stop();
  Step(1, 0.1f);
  EXPECT_TRUE(In(s, "Down"));  // not "Lay" yet: the state is kept
  Step(10, 0.1f);              // Down ends and the controller moves on to Lay
  EXPECT_TRUE(In(s, "Up"));
}

TEST_F(Pedestrians, APullStartedDuringTheSwallowDoesNotKnockThemDownAgain) {
  Suckable* s = Pedestrian();
  s->BeginVertexSuction(Hole({0, 0, 5}), nullptr);
  // The swallow has already begun, so this pull must leave the animation in "Walk".
  s->BeginMoveSuction(Hole({0, 0, 5}));
  EXPECT_TRUE(In(s, "Walk"));
  Step(1);
  EXPECT_NEAR(s->GetTransform().EulerAngles().y, 180.0f, 1e-3f);
}

}  // namespace

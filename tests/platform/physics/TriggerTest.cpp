/*
 * Walks, rests, deactivates and destroys colliders inside trigger spheres and compares the
 * resulting enter and exit messages with exact lists. Messages are gathered by Recorder components
 * on either object and by subscriptions to the collider's observables. Changes made between steps
 * are reported by the next Step, so a test makes its change, steps, then reads the lists. The
 * crossing test repeats one walk for several broadphases and shapes; the others use the world's
 * default setup.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace Platform;
using PhysicsTest::PhysicsWorld;
using PhysicsTest::Recorder;

namespace {

struct CrossingCase {
  const char* name;
  Broadphase broadphase;
  ColliderShape otherShape;
};

class TriggerCrossing : public ::testing::TestWithParam<CrossingCase> {};

// Each shape reaches 0.5 from its centre along x, so the crossing test can expect the same steps
// for all of them. The world creates the object and the caller just borrows the pointer. A new
// shape needs a case here, or the walker has no collider to enter with.
SceneObject* MakeOther(PhysicsWorld& w, ColliderShape shape, const Vector3& at) {
  auto* o = w.world.CreateObject("walker");
  o->GetTransform().SetPosition(at);
  switch (shape) {
    case ColliderShape::Sphere: o->AddComponent<SphereCollider>()->SetRadius(0.5f); break;
    case ColliderShape::Box: o->AddComponent<BoxCollider>()->SetSize({1, 1, 1}); break;
    case ColliderShape::Capsule: o->AddComponent<CapsuleCollider>()->SetRadius(0.5f); break;
  }
  return o;
}

}  // namespace

TEST_P(TriggerCrossing, AColliderWalkingThroughATriggerEntersAndExitsOnceAtTheRightSteps) {
  PhysicsDesc desc;
  desc.broadphase = GetParam().broadphase;
  desc.cellSize = 1.0f;  // many cell borders on the way
  PhysicsWorld w(desc);
  auto* trigger = w.Sphere("trigger", {0, 0, 0}, 2.0f, true);
  auto* tRec = trigger->AddComponent<Recorder>();
  // Declared before the subscriptions, whose callbacks hold a reference to it, so that it is
  // destroyed after them.
  std::vector<std::string> observed;
  auto sub = trigger->GetComponent<Collider>()->OnTriggerEnterAsObservable().Subscribe(
      [&](Collider* c) { observed.push_back("enter " + c->GetSceneObject().Name()); });
  auto sub2 = trigger->GetComponent<Collider>()->OnTriggerExitAsObservable().Subscribe(
      [&](Collider* c) { observed.push_back("exit " + c->GetSceneObject().Name()); });
  auto* walker = MakeOther(w, GetParam().otherShape, {-6, 0, 0});
  auto* oRec = walker->AddComponent<Recorder>();

  // 0.1 units per step from x = -6 to +6; the surfaces touch at |x| = 2.5.
  int enteredAt = -1, exitedAt = -1;
  for (int step = 1; step <= 120; ++step) {
    walker->GetTransform().SetPosition({-6.0f + 0.1f * static_cast<float>(step), 0, 0});
    const size_t before = tRec->events.size();
    w.Step();
    // The conditional picks which variable receives the step number, by whether the newest message
    // starts with "enter". The list's size is compared first, so steps without a message leave
    // both alone.
    if (tRec->events.size() > before) (tRec->events.back().rfind("enter", 0) == 0 ? enteredAt : exitedAt) = step;
  }
  // Each side names the other: the trigger's recorder hears of the walker and the walker's of the
  // trigger. Comparing whole lists also catches a repeated message.
  EXPECT_EQ(tRec->events, (std::vector<std::string>{"enter walker", "exit walker"}));
  EXPECT_EQ(oRec->events, (std::vector<std::string>{"enter trigger", "exit trigger"}));
  EXPECT_EQ(observed, tRec->events);
  // x = -6 + 0.1 step: inside while |x| < 2.5 (+- the shape's rounding of a box corner-free crossing).
  EXPECT_NEAR(enteredAt, 36, 1);
  // Step 35 gives x = -2.5, just touching, so step 36 is the first inside. On the far side step 85
  // gives x = 2.5, the first no longer inside. One step of slack covers float rounding at the
  // touching points.
  EXPECT_NEAR(exitedAt, 85, 1);

  // And back again: the cells a box is filed under lag behind it, which must not lose a pair.
  for (int step = 1; step <= 120; ++step) {
    // The z offset runs from 0 to 0.3 and drops back to 0 every seven steps, so the way back is
    // not a straight line along x as the way out was.
    walker->GetTransform().SetPosition(
        {6.0f - 0.1f * static_cast<float>(step), 0, 0.05f * static_cast<float>(step % 7)});
    w.Step();
  }
  EXPECT_EQ(tRec->events, (std::vector<std::string>{"enter walker", "exit walker", "enter walker", "exit walker"}));
  EXPECT_EQ(observed, tRec->events);
}

// The lambda makes the case's name the last part of the test's name. GoogleTest wants these names
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ShapesAndBroadphases, TriggerCrossing,
                         ::testing::Values(CrossingCase{"GridSphere", Broadphase::Grid, ColliderShape::Sphere},
                                           CrossingCase{"GridBox", Broadphase::Grid, ColliderShape::Box},
                                           CrossingCase{"GridCapsule", Broadphase::Grid, ColliderShape::Capsule},
                                           CrossingCase{"SweepSphere", Broadphase::SweepAndPrune,
                                                        ColliderShape::Sphere},
                                           CrossingCase{"SweepBox", Broadphase::SweepAndPrune, ColliderShape::Box},
                                           CrossingCase{"TreeSphere", Broadphase::Dbvt, ColliderShape::Sphere},
                                           CrossingCase{"TreeBox", Broadphase::Dbvt, ColliderShape::Box}),
                         [](const auto& info) { return std::string(info.param.name); });

// The constructor's step already delivers the first enter, so each test starts with "enter inside"
// in rec and exits at 0. The small sphere reaches at most 1 unit from the centre of a trigger of
// radius 2, so it lies wholly inside. The subscription is declared after the world and the
// counter, and is therefore destroyed before them.
class TriggerLifecycle : public ::testing::Test {
 protected:
  TriggerLifecycle() {
    trigger = w.Sphere("trigger", {0, 0, 0}, 2.0f, true);
    rec = trigger->AddComponent<Recorder>();
    exits = 0;
    sub = trigger->GetComponent<Collider>()->OnTriggerExitAsObservable().Subscribe([this](Collider*) { ++exits; });
    inside = w.Sphere("inside", {0.5f, 0, 0}, 0.5f);
    w.Step();
  }
  PhysicsWorld w;
  SceneObject* trigger = nullptr;
  SceneObject* inside = nullptr;
  Recorder* rec = nullptr;
  int exits = 0;
  Disposable sub;
};

TEST_F(TriggerLifecycle, AnObjectRestingInsideIsReportedOnceNotEveryStep) {
  w.Step(30);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"enter inside"}));
  EXPECT_EQ(w.physics->Stats().triggerTests, 0) << "nothing moved: no exact test needed";
}

TEST_F(TriggerLifecycle, DeactivatingInsideReportsAnExitAfterTheNextStepAndReactivatingEntersAgain) {
  // Added after the setup step, so this recorder missed the first enter and starts empty. The
  // "enter trigger" at the end can therefore come from the reactivation alone.
  auto* otherRec = inside->AddComponent<Recorder>();
  inside->SetActive(false);
  EXPECT_EQ(rec->events.size(), 1u) << "nothing is reported from inside the deactivation";
  w.Step();
  EXPECT_EQ(rec->events, (std::vector<std::string>{"enter inside", "exit inside"}));
  EXPECT_EQ(exits, 1);
  EXPECT_TRUE(otherRec->events.empty()) << "the inactive object's hooks are not called";
  // Further steps must not repeat the exit while the object stays inactive.
  w.Step(5);
  EXPECT_EQ(rec->events.size(), 2u);
  inside->SetActive(true);
  w.Step();
  EXPECT_EQ(rec->events.back(), "enter inside");
  EXPECT_EQ(otherRec->events, (std::vector<std::string>{"enter trigger"}));
}

TEST_F(TriggerLifecycle, DestroyingInsideEndsTheOverlapSilently) {
  // Destruction waits for the end of the frame, so the first Step still runs with the object
  // present and the next three run without it. Unlike a deactivation, no exit follows, and the
  // count of overlaps must still fall to 0.
  w.world.Destroy(inside);
  w.Step();  // destroyed at the end of this frame
  w.Step(3);
  EXPECT_EQ(rec->events, (std::vector<std::string>{"enter inside"}));
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(w.physics->Stats().insideTriggers, 0);
}

TEST_F(TriggerLifecycle, DeactivatingTheTriggerTellsTheObjectsInsideAndItsObservers) {
  auto* otherRec = inside->AddComponent<Recorder>();
  trigger->SetActive(false);
  w.Step();
  EXPECT_EQ(otherRec->events, (std::vector<std::string>{"exit trigger"}));
  EXPECT_EQ(exits, 1) << "observers of the trigger still hear the exit";
}

// Both newcomers enter in the same step, and the hook deactivates each while messages are still
// being delivered. The second one's enter must still arrive, and both exits wait for the following
// step. The sphere from the setup entered before the hook was added, so it stays active and has no
// exit.
TEST_F(TriggerLifecycle, AHookThatDeactivatesTheOtherObjectDuringDeliveryIsSafe) {
  struct Swallow : Component {
    void OnTriggerEnter(Collider& other) override { other.GetSceneObject().SetActive(false); }
  };
  trigger->AddComponent<Swallow>();
  auto* a = w.Sphere("a", {10, 0, 0}, 0.5f);
  auto* b = w.Sphere("b", {10, 0, 1}, 0.5f);
  a->GetTransform().SetPosition({0, 0, 1});
  b->GetTransform().SetPosition({0, 0, -1});
  w.Step();
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_FALSE(b->ActiveSelf());
  w.Step();
  EXPECT_EQ(rec->events, (std::vector<std::string>{"enter inside", "enter a", "enter b", "exit a", "exit b"}));
}

// Four colliders overlap the trigger and one is reported. The prop fails on its layer alone. The
// other trigger and the trigger's own child are both on the allowed layer 9, so they must be left
// out for what they are and not for their layer.
TEST(TriggerFiltering, TriggersDetectOnlyTheLayersTheyAllowAndNeverEachOtherOrTheirOwnBody) {
  PhysicsWorld w;
  auto* trigger = w.Sphere("trigger", {0, 0, 0}, 2.0f, true);
  trigger->SetLayer(8);
  LayerMask peds;
  peds.value = 1u << 9;
  trigger->GetComponent<Collider>()->SetCollidesWith(peds);
  auto* rec = trigger->AddComponent<Recorder>();
  auto* ped = w.world.CreateObject("ped");
  ped->SetLayer(9);
  ped->AddComponent<SphereCollider>();
  auto* prop = w.Sphere("prop", {0.5f, 0, 0}, 0.5f);  // layer 0
  auto* other = w.Sphere("otherTrigger", {0, 0.5f, 0}, 1.0f, true);
  other->SetLayer(9);
  // A collider on a child of the trigger's body is part of the same body.
  trigger->AddComponent<RigidBody>()->SetKinematic(true);
  auto* own = w.Sphere("own", {0, 0, 0}, 0.3f);
  own->SetLayer(9);
  own->GetTransform().SetParent(&trigger->GetTransform());
  // Switched off and on after the new parent is set, so the collider is enabled while it is
  // already under the trigger's body.
  own->GetComponent<Collider>()->SetEnabled(false);
  own->GetComponent<Collider>()->SetEnabled(true);
  w.Step();
  EXPECT_EQ(rec->events, (std::vector<std::string>{"enter ped"}));
  (void)prop;
}

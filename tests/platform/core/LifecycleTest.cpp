/*
 * Checks when a World runs the hooks of its behaviours: on creation, activation, enabling,
 * destruction and scene unloading. Recorder components append each hook to a log shared through
 * the fixture, and the tests compare that log with an exact list, so an extra, missing or
 * misplaced call fails. Most tests build objects with MakeQuiet, move the world on with Step, and
 * clear the log when only the later hooks matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"

using namespace Platform;

namespace {

using Events = std::vector<std::string>;

// Records every hook as "<object>.<Hook>"; an optional action runs inside Update.
class Recorder : public Behaviour {
 public:
  Events* events = nullptr;
  std::function<void(Recorder&)> onUpdate;
  int updates = 0;

  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void Update() override {
    ++updates;
    Add("Update");
    // Runs after the count and the log entry, so an action that destroys this object still leaves
    // its Update recorded.
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }

 private:
  void Add(const char* hook) {
    // With no log set, the hook goes unrecorded instead of writing through a null pointer.
    if (events) events->push_back(GetSceneObject().Name() + "." + hook);
  }
};

struct LifecycleFixture : ::testing::Test {
  Events events;  // before the world: its teardown still runs hooks that record
  World world;
  // Adds through an inactive object so the log is set before the creation hooks run.
  Recorder* MakeQuiet(const char* name, Transform* parent = nullptr) {
    SceneObject* o = world.CreateObject(name, parent);
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    r->events = &events;
    o->SetActive(true);
    return r;
  }
  // Each frame lasts 0.02 s.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(0.02f);
  }
};

TEST_F(LifecycleFixture, HooksRunInOrderAndOnce) {
  Recorder* a = MakeQuiet("A");
  EXPECT_EQ(events, (Events{"A.Awake", "A.OnEnable"}));
  Step(2);
  world.Destroy(&a->GetSceneObject());
  world.Destroy(&a->GetSceneObject());                   // twice: harmless
  EXPECT_TRUE(a->GetSceneObject().ActiveInHierarchy());  // deferred: present until the end of the frame
  // The first of these frames gives the third Update and then the teardown hooks; the second adds
  // nothing, since the object is gone.
  Step(2);
  EXPECT_EQ(events, (Events{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.Update", "A.Update", "A.OnDisable",
                            "A.OnDestroy"}));
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleFixture, ActivationFollowsTheHierarchy) {
  Recorder* parent = MakeQuiet("P");
  Recorder* child = MakeQuiet("C", &parent->GetTransform());
  Step();
  events.clear();
  SceneObject& p = parent->GetSceneObject();
  SceneObject& c = child->GetSceneObject();

  p.SetActive(false);
  EXPECT_TRUE(c.ActiveSelf());
  EXPECT_FALSE(c.ActiveInHierarchy());
  Step();  // neither updates
  // The child is already inactive through its parent, so switching off its own flag runs no hook.
  // The flag shows later: when the parent comes back, the child stays off until its own
  // SetActive(true).
  c.SetActive(false);
  p.SetActive(true);  // child stays inactive by itself
  EXPECT_FALSE(c.ActiveInHierarchy());
  c.SetActive(true);
  EXPECT_EQ(events, (Events{"P.OnDisable", "C.OnDisable", "P.OnEnable", "C.OnEnable"}));

  // A component added under an inactive parent wakes only when it becomes active.
  events.clear();
  p.SetActive(false);
  SceneObject* late = world.CreateObject("L", &p.GetTransform());
  late->AddComponent<Recorder>()->events = &events;
  EXPECT_EQ(events, (Events{"P.OnDisable", "C.OnDisable"}));
  p.SetActive(true);
  // The components that have been awake before get OnEnable alone, parent first. L was never
  // active, so its Awake runs now, just ahead of its first OnEnable.
  EXPECT_EQ(events, (Events{"P.OnDisable", "C.OnDisable", "P.OnEnable", "C.OnEnable", "L.Awake", "L.OnEnable"}));
}

TEST_F(LifecycleFixture, ADisabledComponentGetsNoUpdate) {
  Recorder* a = MakeQuiet("A");
  Step();
  a->SetEnabled(false);
  // The second call changes nothing and must not log another OnDisable.
  a->SetEnabled(false);
  Step(3);
  EXPECT_EQ(a->updates, 1);
  a->SetEnabled(true);
  Step();
  EXPECT_EQ(a->updates, 2);
  // Enabling again brings OnEnable and Update but no second Awake or Start.
  EXPECT_EQ(events, (Events{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.OnDisable", "A.OnEnable", "A.Update"}));

  // Disabled before its first frame: no Start until enabled.
  events.clear();
  Recorder* b = MakeQuiet("B");
  b->SetEnabled(false);
  Step(2);
  // MakeQuiet activates B, so Awake and OnEnable have already run before it is disabled. The two
  // frames then show A's updates and no Start for B.
  EXPECT_EQ(events, (Events{"B.Awake", "B.OnEnable", "B.OnDisable", "A.Update", "A.Update"}));
}

TEST_F(LifecycleFixture, DestroyingAParentDestroysItsChildrenAndHooksRunOnce) {
  Recorder* p = MakeQuiet("P");
  Recorder* c = MakeQuiet("C", &p->GetTransform());
  MakeQuiet("G", &c->GetTransform());
  // The refs are taken before the destruction so they can be tested afterwards without touching
  // freed objects.
  Ref<SceneObject> child = &c->GetSceneObject();
  Ref<Transform> childTransform = &c->GetTransform();
  Ref<Recorder> childComp = c;
  Step();
  events.clear();
  world.Destroy(&c->GetSceneObject());           // queued
  world.DestroyImmediate(&p->GetSceneObject());  // takes the queued child with it
  EXPECT_FALSE(child);
  EXPECT_FALSE(childTransform);
  EXPECT_FALSE(childComp);
  // A ref to something destroyed tests false yet is not null: IsNull tells "was set, now gone"
  // from "never set".
  EXPECT_FALSE(childComp.IsNull());
  world.DestroyImmediate(child.Get());  // null: harmless
  // The child is still queued from the earlier Destroy; this frame must not run its hooks a second
  // time.
  Step();
  // The whole subtree is disabled before anything in it gets OnDestroy, and both passes go from
  // parent to child.
  EXPECT_EQ(events, (Events{"P.OnDisable", "C.OnDisable", "G.OnDisable", "P.OnDestroy", "C.OnDestroy", "G.OnDestroy"}));
  EXPECT_EQ(world.ObjectCount(), 0u);
  // No handle may stay live once the objects and components are gone.
  EXPECT_EQ(world.Handles().LiveCount(), 0u);
}

TEST_F(LifecycleFixture, DestroyingAComponentKeepsItsObject) {
  Recorder* a = MakeQuiet("A");
  Ref<Recorder> ref = a;
  Step();
  world.Destroy(a);
  // Destroying a component is deferred as well: the ref holds until the next frame has run.
  EXPECT_TRUE(ref);
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(world.ObjectCount(), 1u);
  EXPECT_EQ(world.Roots().front()->GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleFixture, AComponentMayDestroyItsObjectInsideItsOwnUpdate) {
  Recorder* a = MakeQuiet("A");
  Recorder* b = MakeQuiet("B");
  Recorder* c = MakeQuiet("C");
  Step();
  events.clear();
  a->onUpdate = [](Recorder& self) {
    // OnDisable and OnDestroy run inside this call, in the middle of A's own Update, and the log
    // shows them before B's turn.
    self.GetWorld().DestroyImmediate(&self.GetSceneObject());
    self.updates += 100;  // memory stays valid until the dispatch ends
  };
  Ref<SceneObject> cObj = &c->GetSceneObject();
  // Holds a ref, not a pointer, because B updates in both frames: the second time C is gone, Get
  // gives null and the call does nothing.
  b->onUpdate = [cObj](Recorder& self) { self.GetWorld().DestroyImmediate(cObj.Get()); };
  Step(2);
  // C has no Update here: B destroys it in the same pass before its turn comes. The last entry is
  // B alone in the second frame.
  EXPECT_EQ(events,
            (Events{"A.Update", "A.OnDisable", "A.OnDestroy", "B.Update", "C.OnDisable", "C.OnDestroy", "B.Update"}));
  EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(LifecycleFixture, AComponentCreatedDuringUpdateStartsNextFrame) {
  Recorder* a = MakeQuiet("A");
  Step();
  events.clear();
  a->onUpdate = [this](Recorder& self) {
    self.onUpdate = nullptr;
    SceneObject* n = world.CreateObject("N");
    n->SetActive(false);
    n->AddComponent<Recorder>()->events = &events;
    n->SetActive(true);
  };
  Step(2);
  // N wakes in the middle of A's Update but gets neither Start nor Update in that frame. The
  // second frame opens with N.Start, ahead of every Update.
  EXPECT_EQ(events, (Events{"A.Update", "N.Awake", "N.OnEnable", "N.Start", "A.Update", "N.Update"}));
}

TEST_F(LifecycleFixture, PersistentObjectsSurviveUnloadingTheScene) {
  Recorder* keep = MakeQuiet("Keep");
  keep->GetSceneObject().SetPersistent();
  // Only the root is marked persistent; the child survives by hanging under it.
  Recorder* keptChild = MakeQuiet("KeptChild", &keep->GetTransform());
  Ref<Recorder> gone = MakeQuiet("Gone");
  world.UnloadScene();
  // Unloading takes effect at once, with no frame in between.
  EXPECT_FALSE(gone);
  ASSERT_EQ(world.Roots().size(), 1u);
  EXPECT_EQ(world.Roots()[0], &keep->GetSceneObject());
  Step();
  EXPECT_EQ(keep->updates, 1);
  EXPECT_EQ(keptChild->updates, 1);
}

TEST_F(LifecycleFixture, SubscriptionsTiedToAnObjectEndWithIt) {
  Recorder* a = MakeQuiet("A");
  int disposed = 0;
  // The lambda refers to a local counter, so the object has to be destroyed before this test
  // returns, as the next line does.
  a->GetSceneObject().AddDisposable(Disposable([&] { ++disposed; }));
  world.DestroyImmediate(&a->GetSceneObject());
  EXPECT_EQ(disposed, 1);
}

}  // namespace

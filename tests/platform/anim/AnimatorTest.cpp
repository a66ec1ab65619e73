/*
 * Plays the pedestrian, player and character controllers in a test world and checks state changes,
 * blend times, poses and the hand's reach. A test makes an Animator through AnimWorld, steps whole
 * frames and then reads the state or pose. Durations are counted in frames at 60 to the second, so
 * a change to a clip's length or blend time shows up as a different count. The last test instead
 * reads faulty controllers from JSON text and compares the load errors.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationModule.h"
#include "platform/anim/Animator.h"
#include "platform/serialize/SceneReader.h"
#include "support/LoadErrors.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

// A test world with animation registered in its constructor, which has to happen before Make can
// add an Animator or load a controller.
class AnimWorld : public TestSupport::TestWorld {
 public:
  AnimWorld() { RegisterAnimation(world, types); }
  Animator* Make(const std::string& controllerPath) {
    auto* o = world.CreateObject("Body");
    auto* a = o->AddComponent<Animator>();
    a->SetController(Res().Load<AnimatorController>(controllerPath));
    return a;
  }
  /// Steps until the animator is in state (and no transition), at most maxFrames; returns the frames taken.
  int StepUntil(Animator* a, const char* state, int maxFrames = 600) {
    // Steps before it looks, so the result is at least 1 even if the state already holds. It gives
    // -1 if the state is not reached in time; callers compare the number, which makes a timeout
    // fail their check.
    for (int f = 1; f <= maxFrames; ++f) {
      Step();
      if (a->GetCurrentAnimatorStateInfo(0).IsName(state) && !a->IsInTransition(0)) return f;
    }
    return -1;
  }
};

// Parses the text and reads it as an asset under a made-up path. That path is what the expected
// messages begin with.
std::unique_ptr<Asset> ReadController(AnimWorld& w, const std::string& json) {
  return SceneReader::ReadAsset(w.world, SceneReader::Parse(json, "Animators/Bad.asset.json"),
                                "Animators/Bad.asset.json");
}

}  // namespace

TEST(PedestrianController, DownGoesToLayAndUpBackToWalkByThemselvesWithABlendBetween) {
  AnimWorld w;
  Animator* a = w.Make("Animators/Pedestrian");
  ASSERT_TRUE(a->Controller());
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  // Play switches at once, without a frame and without a blend, as the next line checks before any
  // step.
  a->Play("Down");
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Down"));
  w.Step(36);  // 0.6 s: the exit time is reached and the blend to Lay starts
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Down")) << "the source stays current during the blend";
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Lay"));
  EXPECT_EQ(w.StepUntil(a, "Lay"), 6) << "0.1 s of blend";
  w.Step(300);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Lay")) << "Lay loops until something plays Up";
  a->Play("Up");
  // 0.8 s of Up is 48 frames and 0.2 s of blend is 12, together 60. One frame either way is
  // allowed for rounding where the two meet.
  const int frames = w.StepUntil(a, "Walk");
  EXPECT_NEAR(frames, 60, 1) << "0.8 s of Up and 0.2 s of blend";
}

TEST(PedestrianController, ThePoseLooksLikeTheStateItIsIn) {
  AnimWorld w;
  Animator* a = w.Make("Animators/Pedestrian");
  w.Step();
  // Taken as a copy, so it keeps the standing pose whatever later frames do.
  const Pose standing = a->GetPose();
  EXPECT_GT(standing[Bone::Head].y, 1.5f);
  EXPECT_LT(standing[Bone::LeftFoot].y, 0.2f);
  // Walking swings the feet back and forth.
  float minDz = 1e9f, maxDz = -1e9f;
  // Watches one second of walking and keeps the extremes of the left foot's lead over the right.
  // Passing both limits means that each foot was in front at some time; a frozen pose would fail
  // at least one.
  for (int f = 0; f < 60; ++f) {
    w.Step();
    const float dz = a->GetPose()[Bone::LeftFoot].z - a->GetPose()[Bone::RightFoot].z;
    minDz = std::min(minDz, dz);
    maxDz = std::max(maxDz, dz);
  }
  EXPECT_LT(minDz, -0.3f);
  EXPECT_GT(maxDz, 0.3f);
  a->Play("Down");
  w.StepUntil(a, "Lay");
  const Pose& lying = a->GetPose();
  EXPECT_LT(lying[Bone::Head].y, 0.4f) << "lying: the head is near the ground";
  // The absolute value accepts a body lying with its head towards either end. Low head and long
  // spread together tell lying down from crouching.
  EXPECT_GT(std::fabs(lying[Bone::Head].z - lying[Bone::LeftFoot].z), 1.2f) << "stretched out along the ground";
}

TEST(AnimatorIk, TheRightHandReachesItsGoalInTheIkPassAndObserversSeeEachPass) {
  AnimWorld w;
  Animator* a = w.Make("Animators/Player");
  a->GetTransform().SetPosition({10, 0, 5});
  a->GetTransform().SetEulerAngles({0, 90, 0});
  // Sets the goal anew in every IK pass and counts the passes, so the test can change goal between
  // frames and have it used in the next one.
  struct Hook : Component {
    void OnAnimatorIK(int layer) override {
      ++calls;
      auto* an = GetComponent<Animator>();
      an->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
      an->SetIKPosition(AvatarIKGoal::RightHand, goal);
      lastLayer = layer;
    }
    Vector3 goal;
    int calls = 0, lastLayer = -1;
  };
  auto* hook = a->GetSceneObject().AddComponent<Hook>();
  // The pose is in the animator's own space, so the shoulder is taken through the transform to get
  // a world position. The object was moved and turned above so that mixing up the two spaces would
  // miss the goal.
  const Vector3 shoulder = a->GetTransform().TransformPoint(a->GetPose()[Bone::RightShoulder]);
  // About 0.44 from the shoulder (the root of 0.09 + 0.04 + 0.0625), near enough for the hand to
  // arrive exactly.
  hook->goal = shoulder + Vector3{0.3f, -0.2f, 0.25f};
  int observed = 0;
  auto sub = a->OnAnimatorIKAsObservable().Subscribe([&](int) { ++observed; });
  // Three frames, one layer: the component and the observer must each see three passes.
  w.Step(3);
  EXPECT_EQ(hook->calls, 3);
  EXPECT_EQ(observed, 3);
  EXPECT_EQ(hook->lastLayer, 0);
  EXPECT_LT((a->GetBoneWorldPosition(Bone::RightHand) - hook->goal).Magnitude(), 1e-3f);
  const Pose& p = a->GetPose();
  EXPECT_NEAR((p[Bone::RightElbow] - p[Bone::RightShoulder]).Magnitude(), 0.28f, 0.01f) << "the arm keeps its length";

  // Out of reach: the arm stretches toward the goal.
  hook->goal = shoulder + Vector3{0, 0, 5};
  w.Step();
  const Vector3 hand = a->GetBoneWorldPosition(Bone::RightHand);
  // The goal is 5 units away, so only the direction is checked. A dot product above 0.99 keeps the
  // arm within about 8 degrees of it.
  EXPECT_GT(Vector3::Dot((hand - shoulder).Normalized(), Vector3{0, 0, 1}), 0.99f);
}

TEST(AnimatorParameters, ABooleanStartsItsTransitionAndUnknownNamesAreReported) {
  AnimWorld w;
  Animator* a = w.Make("Animators/Character");
  w.Step(5);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  a->SetBool("animation_1", true);
  EXPECT_TRUE(a->GetBool("animation_1"));
  // Any positive count will do; this only rules out the -1 of a timeout.
  EXPECT_GT(w.StepUntil(a, "Dance"), 0);
  // Neither call may throw or disturb the animator: each leaves an error in the log, and the state
  // is still Dance afterwards.
  a->SetBool("animation_9", true);
  a->Play("Nowhere");
  EXPECT_TRUE(w.log.HasError("no parameter 'animation_9'"));
  EXPECT_TRUE(w.log.HasError("no state 'Nowhere' in Animators/Character"));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Dance"));
}

TEST(AnimatorControllerLoading, BrokenControllersAreLoadErrorsNamingTheFileAndPlace) {
  struct Case {
    const char* what;
    const char* layer;
    const char* expected;
  };
  // Each row is a single layer with one fault. The expected text is a part of the message, so some
  // rows leave out the file name.
  const Case cases[] = {
      {"missing default state", R"({"defaultState": "Run", "states": [{"name": "Walk"}]})",
       "Animators/Bad.asset.json: /layers/0/defaultState: no state 'Run'"},
      {"transition to nowhere",
       R"({"states": [{"name": "Walk", "transitions": [{"to": "Fly", "hasExitTime": true}]}]})",
       "Animators/Bad.asset.json: /layers/0/states/0/transitions/0/to: no state 'Fly'"},
      {"no states", R"({"states": []})", "Animators/Bad.asset.json: /layers/0: a layer needs at least one state"},
      {"zero length", R"({"states": [{"name": "Walk", "length": 0}]})",
       "Animators/Bad.asset.json: /layers/0/states/0/length: expected a length greater than 0"},
      {"duplicate names", R"({"states": [{"name": "Walk"}, {"name": "Walk"}]})",
       "Animators/Bad.asset.json: /layers/0/states/1: a second state named 'Walk'"},
      {"a transition that can never fire", R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
       "/layers/0/states/0/transitions/0: a transition needs an exit time or a condition"},
      {"unknown motion", R"({"states": [{"name": "A", "motion": "Swim"}]})", "/layers/0/states/0/motion: unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnimWorld w;
    const std::string error = TestSupport::LoadErrorOf([&] {
      // Wraps the row's layer as the sole entry of "layers", which is why each expected place
      // starts with /layers/0.
      ReadController(w, std::string(R"({"type": "Platform::AnimatorController", "layers": [)") + c.layer + "]}");
    });
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

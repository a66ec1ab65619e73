/*
 * Runs the city's small scripted props for a known number of frames and checks the state they end
 * in: a fan's angle, the animator state a character starts, and the body and camera that a
 * player's input drives. Input goes through the world's queue and is taken up by the Step that
 * follows, so the controller tests queue first, step next and read last. A step is a sixtieth of a
 * second.
 */
#include <gtest/gtest.h>

#include "CityFixture.h"
#include "game/city/Props.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

using namespace Platform;
using CityTest::CityWorld;

namespace {
void Axis(World& w, const char* name, float value) {
  InputEvent e;
  e.type = InputEvent::Type::Axis;
  e.axis = name;
  e.value = value;
  w.GetInput().Queue(e);
}
}  // namespace

TEST(Fan, TurnsAQuarterPerSecondAndWrapsBackToZeroNotThreeSixty) {
  CityWorld w;
  auto roots = w.Build(R"({"objects": [{"name": "Fan", "rotation": [10, 33, 0], "components": [
      {"type": "Game::Fan", "speed": 90}]}]})");
  auto* fan = roots[0]->GetComponent<Game::Fan>();
  w.Step(60);
  EXPECT_NEAR(fan->Rotation(), 90.0f, 0.01f) << "the initial 33 degrees are replaced";
  EXPECT_NEAR(roots[0]->GetTransform().LocalEulerAngles().x, 10.0f, 0.01f);
  // A further 180 frames add 270 degrees and make 360 in all. Rounding may leave the sum just
  // short of the wrap or just past it, so both ends pass, but 360 itself does not.
  w.Step(180);
  EXPECT_TRUE(fan->Rotation() < 0.01f || fan->Rotation() > 359.99f);
  EXPECT_LT(fan->Rotation(), 360.0f);
}

TEST(Character_control, SetsItsNumberedParameterOnceAtStart) {
  CityWorld w;
  auto roots = w.Build(R"({"objects": [{"name": "Dancer", "components": [
      {"type": "Platform::Animator", "controller": {"asset": "Animators/Character"}},
      {"type": "Character_control", "animation_num": 1}]}]})");
  w.Step(30);
  auto* a = roots[0]->GetComponent<Animator>();
  EXPECT_TRUE(a->GetBool("animation_1"));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Dance"));
}

class SimpleControllerTest : public ::testing::Test {
 protected:
  // Gravity is off so that the velocities read later come from the controller alone; the body has
  // nothing to stand on.
  SimpleControllerTest() {
    w.world.Get<Physics>()->SetGravity({0, 0, 0});
    w.Build(R"({"objects": [
        {"name": "Body", "components": [{"type": "Platform::SphereCollider"},
            {"type": "Platform::RigidBody", "freezeRotationX": true, "freezeRotationZ": true},
            {"type": "SimpleController", "Speed": 4}]},
        {"name": "Camera", "tag": "MainCamera"}]})");
    body = w.world.Find("Body");
    camera = w.world.Find("Camera");
  }
  CityWorld w;
  SceneObject* body;
  SceneObject* camera;
};

TEST_F(SimpleControllerTest, BackwardWithShiftMovesAtFullSpeedAndStrafingAtAQuarter) {
  struct Case {
    float vertical, horizontal;
    bool shift;
    Vector3 velocity;
  };
  // With Speed 4, forward gives 4 and backward half of it, 2. Shift doubles both, to 8 and 4,
  // while strafing gives a quarter, 1, even with shift held.
  const Case cases[] = {{1, 0, false, {0, 0, 4}},
                        {-1, 0, false, {0, 0, -2}},
                        {-1, 0, true, {0, 0, -4}},
                        {1, 0, true, {0, 0, 8}},
                        {0, 1, true, {1, 0, 0}}};
  for (const Case& c : cases) {
    Axis(w.world, "Vertical", c.vertical);
    Axis(w.world, "Horizontal", c.horizontal);
    InputEvent k;
    k.type = c.shift ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    k.key = Key::LeftShift;
    w.world.GetInput().Queue(k);
    w.Step();
    const Vector3 v = body->GetComponent<RigidBody>()->Velocity();
    EXPECT_NEAR(v.x, c.velocity.x, 1e-3f) << c.vertical << " " << c.horizontal << " " << c.shift;
    EXPECT_NEAR(v.z, c.velocity.z, 1e-3f) << c.vertical << " " << c.horizontal << " " << c.shift;
  }
}

TEST_F(SimpleControllerTest, LookingUpAndDownStopsAtTheLimitAndNeverStartsOutsideIt) {
  Axis(w.world, "Mouse Y", 10.0f);
  w.Step(30);
  // The x of a quaternion turned about x alone is the sine of half the angle, so -0.35 is about 41
  // degrees of tilt.
  EXPECT_NEAR(camera->GetTransform().LocalRotation().x, -0.35f, 0.02f);
  EXPECT_TRUE(w.log.HasInfo("CamRote = ("));
  EXPECT_TRUE(w.log.HasInfo("MainCamera.transform.localRotation = ("));

  camera->GetTransform().SetLocalEulerAngles({60, 0, 0});  // quaternion x = 0.5: outside
  const Quaternion before = camera->GetTransform().LocalRotation();
  Axis(w.world, "Mouse Y", -10.0f);
  w.Step(10);
  EXPECT_EQ(camera->GetTransform().LocalRotation(), before);
}

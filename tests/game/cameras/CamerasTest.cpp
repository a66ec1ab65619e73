/*
 * Tests three camera components by stepping a small test world and reading the camera's transform.
 * Keys, pointer moves and scrolling are queued as input events and take effect in a following
 * Step, so the order of queueing and stepping decides which frame sees a press or a movement. Each
 * fixture adds one kind of camera to a shared base that registers the camera module. Expected
 * positions are worked out from the speeds and offsets, with tolerances where movement is eased or
 * comes in whole frames.
 */
#include <gtest/gtest.h>

#include "game/cameras/CameraMovement.h"
#include "game/cameras/CamerasModule.h"
#include "game/cameras/FollowingCamera.h"
#include "game/cameras/SimpleCamControl.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

// One frame at 60 per second. At 2 units per second a camera covers 2 * kDt, about 0.033 units, in
// a frame, which is how far it may run past a bound.
constexpr float kDt = 1.0f / 60.0f;

class Cameras : public ::testing::Test {
 protected:
  Cameras() { Game::RegisterCameras(tw.world, tw.types); }
  void Key(Platform::Key k, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = k;
    tw.world.GetInput().Queue(e);
  }
  // Takes positions, not movements. The camera sees the change between frames at a tenth of its
  // size: from x 100 to 150 is a Mouse X of 5. Buttons are 0 for left, 1 for right and 2 for
  // middle.
  void Pointer(InputEvent::Type type, int button, float x, float y) {
    InputEvent e;
    e.type = type;
    e.button = button;
    e.x = x;
    e.y = y;
    tw.world.GetInput().Queue(e);
  }
  // The amount travels in the event's x field, as scroll events use no position here.
  void Scroll(float amount) {
    InputEvent e;
    e.type = InputEvent::Type::Scroll;
    e.x = amount;
    tw.world.GetInput().Queue(e);
  }
  void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
  }
  TestSupport::TestWorld tw;
};

// The offset is measured when SetTarget is called, so tests set the target while the player is
// still 10 ahead and move it afterwards. Moving it first would change the distance the camera
// keeps.
class Following : public Cameras {
 protected:
  Following() {
    camera = tw.world.CreateObject("Camera");
    camera->GetTransform().SetPosition({0, 8, -6});
    follow = camera->AddComponent<Game::FollowingCamera>();
    player = tw.world.CreateObject("Player");
    player->GetTransform().SetPosition({0, 8, 4});  // 10 ahead along z
  }
  SceneObject* camera = nullptr;
  SceneObject* player = nullptr;
  Game::FollowingCamera* follow = nullptr;
};

TEST_F(Following, WithoutATargetTheCameraStaysPut) {
  tw.Step(30);
  EXPECT_EQ(camera->GetTransform().Position(), (Vector3{0, 8, -6}));
  follow->SetTarget(nullptr);  // a payload that is already gone
  tw.Step();
  EXPECT_EQ(camera->GetTransform().Position(), (Vector3{0, 8, -6}));
}

TEST_F(Following, TheCameraSettlesAtTheOffsetItHadWhenTheTargetWasSet) {
  follow->SetTarget(player);
  player->GetTransform().SetPosition({3, 0, 20});
  tw.Step(1);
  const Vector3 afterOne = camera->GetTransform().Position();
  EXPECT_GT(afterOne.z, -6.0f);
  EXPECT_LT(afterOne.z, 10.0f);  // glides, does not jump
  tw.Step(120);
  // The camera was 10 behind the player at the same height, so a player at (3, 0, 20) puts it at
  // (3, 0, 10).
  ExpectNear(camera->GetTransform().Position(), {3, 0, 10});
}

TEST_F(Following, ResetJumpsBackAndTheCameraGlidesToItsTargetAgain) {
  follow->SetTarget(player);
  player->GetTransform().SetPosition({0, 8, 30});
  tw.Step(120);
  ExpectNear(camera->GetTransform().Position(), {0, 8, 20});
  follow->Reset();
  EXPECT_EQ(camera->GetTransform().Position(), (Vector3{0, 8, -6}));
  tw.Step(1);
  // One step after the reset the camera must still be short of its goal at z 20. This catches a
  // reset that leaves the follower's earlier progress in place.
  EXPECT_LT(camera->GetTransform().Position().z, 19.0f);
  tw.Step(120);
  ExpectNear(camera->GetTransform().Position(), {0, 8, 20});
}

TEST_F(Following, ADestroyedTargetLeavesTheCameraWhereItIs) {
  follow->SetTarget(player);
  player->GetTransform().SetPosition({0, 8, 30});
  tw.Step(3);
  tw.world.Destroy(player);
  tw.Step();
  // Read one step after the Destroy, so the ten steps that follow cover only frames in which the
  // target is already gone.
  const Vector3 at = camera->GetTransform().Position();
  tw.Step(10);
  EXPECT_EQ(camera->GetTransform().Position(), at);
}

TEST_F(Following, ARebuiltPlayerAnnouncingItselfBecomesTheNewTarget) {
  follow->SetTarget(player);
  tw.world.Destroy(player);
  follow->Reset();
  SceneObject* next = tw.world.CreateObject("Player");
  // The new player takes the old one's place before it becomes the target, so the offset is again
  // 10 along z. Its move to x -5 then brings the camera to (-5, 8, -6).
  next->GetTransform().SetPosition({0, 8, 4});
  follow->SetTarget(next);
  next->GetTransform().SetPosition({-5, 8, 4});
  tw.Step(120);
  ExpectNear(camera->GetTransform().Position(), {-5, 8, -6});
}

class FreeCamera : public Cameras {
 protected:
  FreeCamera() {
    camera = tw.world.CreateObject("Camera");
    camera->GetTransform().SetEulerAngles({20, 90, 0});  // looks along +x, tilted down
    camera->AddComponent<CameraMovement>();
    tw.Step();  // Start takes yaw and pitch
    start = camera->GetTransform().Position();
  }
  SceneObject* camera = nullptr;
  Vector3 start;
};

TEST_F(FreeCamera, NothingHappensWhileLeftAltIsUpNotEvenScrolling) {
  Scroll(1.0f);
  Pointer(InputEvent::Type::PointerDown, 0, 100, 100);
  tw.Step();
  Pointer(InputEvent::Type::PointerMove, 0, 200, 150);
  Pointer(InputEvent::Type::PointerDown, 2, 200, 150);
  tw.Step();
  EXPECT_EQ(camera->GetTransform().Position(), start);
  EXPECT_NEAR(camera->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(FreeCamera, WithLeftAltTheScrollWheelMovesAlongTheViewAndTheLeftButtonLooks) {
  Key(Platform::Key::LeftAlt, true);
  Scroll(1.5f);
  tw.Step();
  // Scrolling doesn't turn the camera, so the direction read after the step is also the one it
  // moved along.
  const Vector3 forward = camera->GetTransform().Forward();
  ExpectNear(camera->GetTransform().Position(), start + forward * 3.0f);  // 1.5 x zoom speed 2

  // Brings the pointer to its starting place in a frame of its own, with no button held. Otherwise
  // the jump to (100, 100) could count as movement in the frame of the press and turn the camera.
  Pointer(InputEvent::Type::PointerMove, 0, 100, 100);
  tw.Step();
  Pointer(InputEvent::Type::PointerDown, 0, 100, 100);
  tw.Step();
  EXPECT_NEAR(camera->GetTransform().EulerAngles().y, 90.0f, 1e-3f);  // held, not moved
  Pointer(InputEvent::Type::PointerMove, 0, 150, 80);                 // Mouse X 5, Mouse Y -2
  tw.Step();
  const Vector3 e = camera->GetTransform().EulerAngles();
  EXPECT_NEAR(e.y, 90.0f + 2.0f * 5.0f, 1e-3f);
  // The pointer goes from y 100 to 80, a Mouse Y of -2. At a speed of 2 this is taken off the
  // pitch, so 20 becomes 24.
  EXPECT_NEAR(e.x, 20.0f + 2.0f * 2.0f, 1e-3f);
  EXPECT_NEAR(e.z, 0.0f, 1e-3f);
}

TEST_F(FreeCamera, MiddleButtonPansByFrameTimeAndRightButtonDollies) {
  Key(Platform::Key::LeftAlt, true);
  Pointer(InputEvent::Type::PointerMove, 0, 100, 100);
  tw.Step();
  Pointer(InputEvent::Type::PointerDown, 2, 100, 100);
  tw.Step();
  const Vector3 before = camera->GetTransform().Position();
  const Vector3 right = camera->GetTransform().Right();
  Pointer(InputEvent::Type::PointerMove, 2, 110, 100);  // Mouse X 1
  // A long frame makes the frame time show: the pan covers 1 * 0.25 * 3 = 0.75 units, against the
  // drag.
  tw.Step(1, 0.25f);
  ExpectNear(camera->GetTransform().Position(), before - right * (1.0f * 0.25f * 3.0f));
  // The middle button is released in the step that presses the right one, so the dolly below is
  // measured without any pan mixed in.
  Pointer(InputEvent::Type::PointerUp, 2, 110, 100);
  Pointer(InputEvent::Type::PointerDown, 1, 110, 100);
  tw.Step();
  const Vector3 beforeDolly = camera->GetTransform().Position();
  const Vector3 forward = camera->GetTransform().Forward();
  Pointer(InputEvent::Type::PointerMove, 1, 130, 100);  // Mouse X 2
  tw.Step(1, 0.25f);                                    // the dolly ignores the frame time
  // 2 * 2 * 0.07 is 0.28 units. Had the quarter-second frame been multiplied in, it would be 0.07.
  ExpectNear(camera->GetTransform().Position(), beforeDolly + forward * (2.0f * 2.0f * 0.07f));
}

class KeyboardCamera : public Cameras {
 protected:
  KeyboardCamera() {
    camera = tw.world.CreateObject("Camera");
    camera->GetTransform().SetEulerAngles({0, 90, 0});  // own left is world +z, own right world -z
    camera->AddComponent<SimpleCamControl>();
  }
  float Z() const { return camera->GetTransform().Position().z; }
  SceneObject* camera = nullptr;
};

TEST_F(KeyboardCamera, LetterKeysStopAtTheirBoundsAndArrowsDoNot) {
  Key(Platform::Key::A, true);
  // 90 frames are 1.5 seconds, enough to reach 3 at 2 units per second, so ending just past 2
  // shows the bound at work.
  tw.Step(90);
  EXPECT_NEAR(Z(), 2.0f, 2.0f * kDt + 1e-4f);  // stopped once past 2
  EXPECT_GT(Z(), 2.0f);
  const float stopped = Z();
  tw.Step(30);
  EXPECT_FLOAT_EQ(Z(), stopped);
  Key(Platform::Key::A, false);
  Key(Platform::Key::LeftArrow, true);
  tw.Step(60);
  EXPECT_NEAR(Z(), stopped + 2.0f, 1e-3f);  // 2 units per second, no bound
  Key(Platform::Key::LeftArrow, false);

  Key(Platform::Key::D, true);
  // Ten seconds allow 20 units of travel. From about 4 down to the bound at -7.5 is less than 12,
  // so the camera has certainly stopped by then.
  tw.Step(600);
  EXPECT_LT(Z(), -7.5f);
  EXPECT_GT(Z(), -7.5f - 2.0f * kDt - 1e-4f);
}

TEST_F(KeyboardCamera, OppositeKeysInOneFrameCancel) {
  Key(Platform::Key::LeftArrow, true);
  Key(Platform::Key::RightArrow, true);
  tw.Step(30);
  // The two moves are equal and opposite within each frame, so only rounding may remain after 30
  // frames.
  EXPECT_NEAR(Z(), 0.0f, 1e-5f);
}

}  // namespace

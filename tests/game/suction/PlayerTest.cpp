/*
 * Runs the real player template in a headless world and checks power, score, position and
 * animation after a known number of frames. The fixture loads the shared assets and starts the
 * game in its constructor, then Spawn builds the wall and the player. A test then queues input or
 * places crates and lets frames run with Step before it looks at the outcome. Score and game state
 * are assets that test and player both load by path, so a value set on one side is seen on the
 * other. A finished swallow raises the score, and the player compares that score with its upgrade
 * thresholds.
 */
#include <cmath>

#include "SuctionFixture.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameStateController.h"
#include "game/flow/ReactiveValue.h"
#include "game/suction/Player.h"
#include "game/suction/Suckable.h"
#include "platform/anim/Animator.h"
#include "platform/particles/ParticleSystem.h"

using namespace Platform;
using Game::Player;
using Game::Suckable;

namespace {

// The real player template, placed by a scene file the way a level places it, with overrides.
class Players : public SuctionTest::SuctionFixture {
 protected:
  Players() {
    // A swallow of 0.1 s takes about six frames of 1/60 s, so the ten frames used below are enough
    // to finish one and a single frame is not.
    Settings().SuctionTime = 0.1f;
    score = tw.Res().Load<Game::IntValue>("Assets/Flow/Score");
    created = tw.Res().Load<Game::SceneObjectEventBroadcaster>("Assets/Flow/PlayerCreatedEvent");
    // The template plays only while the game is Started; most cases are about play.
    game = tw.Res().Load<Game::GameStateController>("Assets/Flow/GameStateController");
    // Loading puts the game in the state before play, in which the player neither pulls nor
    // scores, so StartGame has to follow it.
    game->LoadGame();
    game->StartGame();
  }

  // The text of `fields` is pasted into the override object, so it must be a list of JSON members
  // without the outer braces. The default has three thresholds, which lets the power rise from 1
  // to 4.
  Player* Spawn(const std::string& fields =
                    R"("speed": 5, "upgradeRequirements": [10, 12, 100], "buildingWall": {"object": "Wall"})") {
    auto roots = tw.Build(R"({"objects": [
      {"name": "Wall", "tag": "Wall", "position": [1.5, 1.5, 0],
       "components": [{"type": "Platform::BoxCollider", "size": [1, 3, 10]}]},
      {"template": "Templates/Player", "overrides": [{"component": "Game::Player", "fields": {)" +
                          fields + "}}]}]}");
    // Roots come back in the order of the file: the wall is first and the player second. The wall
    // pointer is null until Spawn has run.
    wall = roots[0];
    wall->SetActive(false);  // only the wall tests need it in the way
    return roots[1]->GetComponent<Player>();
  }

  /// A small suckable sphere, power class `needed`.
  Suckable* Crate(const Vector3& at, int needed = 0) {
    // The finished text has to fit in 512 bytes with its terminator, since snprintf cuts off the
    // rest and the JSON would be left incomplete.
    char json[512];
    std::snprintf(json, sizeof json,
                  R"({"name": "Crate", "tag": "Suckable", "position": [%g, %g, %g], "components": [
                    {"type": "Platform::SphereCollider", "radius": 0.3},
                    {"type": "Game::Suckable", "settings": {"asset": "Test/Settings"}, "suckPowerNeeded": %d}]})",
                  at.x, at.y, at.z, needed);
    return BuildOne(json)->GetComponent<Suckable>();
  }
  /// Nozzle at (0, 0.3, 1.15): a crate there is in both volumes; one 3 units further only in the outer.
  static Vector3 AtNozzle() { return {0, 0.3f, 1.3f}; }
  static Vector3 InOuterOnly() { return {0, 0.3f, 4.5f}; }

  // Ten frames outlast the swallow, so score and power are already updated on return. The crate is
  // taken only if `needed` is below the player's current power.
  void Swallow(int needed) {
    Crate(AtNozzle(), needed);
    Step(10);
  }
  void KeyEvent(InputEvent::Type type, Key k) {
    InputEvent e;
    e.type = type;
    e.key = k;
    In().Queue(e);
  }
  void Press(Key k) { KeyEvent(InputEvent::Type::KeyDown, k); }
  void Release(Key k) { KeyEvent(InputEvent::Type::KeyUp, k); }
  void Pointer(InputEvent::Type type, float x, float y) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    In().Queue(e);
  }
  // Each round releases the key and runs a frame before the next press, so every press counts as a
  // new one. One upgrade costs two frames.
  void Upgrade(int times) {
    for (int i = 0; i < times; ++i) {
      Press(Key::Space);
      Step();
      Release(Key::Space);
      Step();
    }
  }
  static bool AnimIn(Player* p, const char* state) {
    return p->GetSceneObject().GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName(state);
  }
  SceneObject* Find(const char* name) { return tw.world.Find(name); }

  Game::IntValue* score = nullptr;
  Game::GameStateController* game = nullptr;
  Game::SceneObjectEventBroadcaster* created = nullptr;
  SceneObject* wall = nullptr;
};

TEST_F(Players, AnnounceThemselvesOnceWhenCreatedAndHideTheUpgradeModels) {
  std::vector<SceneObject*> heard;
  // The subscription has to exist before Spawn, because the event is expected during the build
  // itself: the list is compared before any frame has run.
  auto sub = created->Subscribe([&](SceneObject* const& o) { heard.push_back(o); });
  Player* p = Spawn();
  EXPECT_EQ(heard, std::vector<SceneObject*>{&p->GetSceneObject()});
  for (const char* model : {"VacuumModel2", "VacuumModel3", "VacuumModel4"}) {
    SCOPED_TRACE(model);
    ASSERT_NE(p->GetTransform().Find(std::string("Vacuum/") + model), nullptr);
    EXPECT_FALSE(p->GetTransform().Find(std::string("Vacuum/") + model)->GetSceneObject().ActiveSelf());
  }
  // Further frames must not raise the event a second time.
  Step(3);
  EXPECT_EQ(heard.size(), 1u);
  // The streamed front() is evaluated only when the expectation fails, which means the list has at
  // least one entry.
  EXPECT_TRUE(tw.log.errors.empty()) << tw.log.errors.front();
}

// One row of the rule `needed < 1 + upgrades`, with `taken` as its result.
struct PowerCase {
  int needed, upgrades;
  bool taken;
};

class PowerTest : public Players, public ::testing::WithParamInterface<PowerCase> {};

// One frame is enough, since IsSucked is true as soon as a swallow begins. The far crate shows the
// pull and the near one the swallow, both under the same rule.
TEST_P(PowerTest, OnlyObjectsNeedingStrictlyLessThanThePowerArePulledOrSwallowed) {
  Player* p = Spawn();
  Upgrade(GetParam().upgrades);
  ASSERT_EQ(p->SuckingPower(), 1 + GetParam().upgrades);
  Suckable* far = Crate(InOuterOnly(), GetParam().needed);
  Suckable* near = Crate(AtNozzle(), GetParam().needed);
  Step();
  EXPECT_EQ(far->IsBeingPulled(), GetParam().taken);
  EXPECT_EQ(near->IsSucked(), GetParam().taken);
}

// The rows sit on both sides of the limit. Three upgrades give power 4 and 3 < 4 is taken, while
// two give power 3 and 3 < 3 is not.
INSTANTIATE_TEST_SUITE_P(Cases, PowerTest,
                         ::testing::Values(PowerCase{0, 0, true}, PowerCase{1, 0, false}, PowerCase{1, 1, true},
                                           PowerCase{3, 2, false}, PowerCase{3, 3, true}));

// A swallow adds `needed + 1` to the score, then at most one upgrade follows. With a first
// threshold of 10, 9 + 1 = 10 changes nothing and 10 + 1 = 11 raises the power to 2.
TEST_F(Players, ASwallowScoresItsPowerPlusOneAndUpgradesOnlyStrictlyAboveAThresholdOneStepAtATime) {
  Player* p = Spawn();
  auto* puff = Find("PuffFX")->GetComponent<ParticleSystem>();
  score->SetValue(9);
  Swallow(0);
  EXPECT_EQ(score->Value(), 10);
  EXPECT_EQ(p->SuckingPower(), 1);  // 10 is not above 10
  // Either sign counts, because after ten frames the effect may have stopped playing while some of
  // its particles are still alive.
  EXPECT_TRUE(puff->IsPlaying() || puff->ParticleCount() > 0);
  Swallow(0);
  EXPECT_EQ(score->Value(), 11);
  EXPECT_EQ(p->SuckingPower(), 2);

  // Setting the score does not upgrade by itself. The swallow that follows makes it 202 and lifts
  // the power from 2 to 3 only, although 202 is above both 12 and 100; the next swallow gives the
  // last step.
  score->SetValue(200);  // past every remaining threshold at once
  Swallow(1);
  EXPECT_EQ(score->Value(), 202);
  EXPECT_EQ(p->SuckingPower(), 3);
  Swallow(2);
  EXPECT_EQ(score->Value(), 205);
  EXPECT_EQ(p->SuckingPower(), 4);
}

TEST_F(Players, NothingIsPulledSwallowedOrScoredBeforeTheStartOrAfterTheEnd) {
  Spawn();
  game->LoadGame();  // "Tap to play" again
  Suckable* far = Crate(InOuterOnly());
  Suckable* near = Crate(AtNozzle());
  Step(10);
  EXPECT_FALSE(far->IsBeingPulled());
  EXPECT_FALSE(near->IsSucked());
  EXPECT_EQ(score->Value(), 0);

  // A swallow under way when the level ends finishes, but scores nothing.
  game->StartGame();
  // The first two crates are still in place, so the score of 0 expected below covers them as well.
  Suckable* late = Crate(AtNozzle());
  Step();
  ASSERT_TRUE(late->IsSucked());
  // Only one frame of the 0.1 s swallow has run, so the level ends while it is still in progress.
  game->EndGame(true);
  Step(10);
  EXPECT_FALSE(late->GetSceneObject().ActiveSelf());
  EXPECT_EQ(score->Value(), 0);
  Crate(AtNozzle());
  Step(10);
  EXPECT_EQ(score->Value(), 0);
}

TEST_F(Players, TheSwallowThatWinsComparesTheScoreTheLevelWroteBack) {
  Player* p = Spawn();
  // Stands in for a level that resets a winning score from inside the notification. The nested
  // SetValue(0) notifies again, but 0 is not above 50, so it goes no deeper.
  auto levelReset = score->Subscribe([&](const int& v) {
    if (v > 50) score->SetValue(0);
  });
  // 50 does not trigger the reset, but the swallow's 51 does. The player then has to compare the 0
  // it reads back with the threshold 10; using its own sum of 51 would wrongly raise the power to
  // 2.
  score->SetValue(50);
  Swallow(0);
  EXPECT_EQ(score->Value(), 0);
  EXPECT_EQ(p->SuckingPower(), 1);
}

TEST_F(Players, SpaceUpgradesAtOnceWithTheEffectAndAPoppingModelUntilPowerFour) {
  Player* p = Spawn();
  ASSERT_NE(p->GetTransform().Find("Vacuum/VacuumModel2"), nullptr);
  SceneObject* model2 = &p->GetTransform().Find("Vacuum/VacuumModel2")->GetSceneObject();
  // The scale has to be read before the upgrade, because the pop starts the model well below it
  // and must end on exactly this value.
  const Vector3 full = model2->GetTransform().LocalScale();
  Press(Key::Space);
  Step();
  EXPECT_EQ(p->SuckingPower(), 2);
  EXPECT_TRUE(model2->ActiveSelf());
  EXPECT_LT(model2->GetTransform().LocalScale().x, full.x * 0.5f);
  EXPECT_TRUE(Find("UpgradeFX")->GetComponent<ParticleSystem>()->IsPlaying());
  Step(50);  // past 0.75 s
  EXPECT_EQ(model2->GetTransform().LocalScale(), full);

  Release(Key::Space);
  Step();
  Upgrade(1);
  // Switched on only after power 3 is reached, so that the upgrade to power 4 alone can be what
  // removes the wall.
  wall->SetActive(true);
  Upgrade(1);
  EXPECT_EQ(p->SuckingPower(), 4);
  EXPECT_FALSE(wall->ActiveSelf());
  EXPECT_TRUE(p->GetTransform().Find("Vacuum/VacuumModel2")->GetSceneObject().ActiveSelf());  // earlier ones stay
  EXPECT_TRUE(p->GetTransform().Find("Vacuum/VacuumModel4")->GetSceneObject().ActiveSelf());
  // At power 4 another press must do nothing at all, so the wall switched on again here has to
  // stay.
  wall->SetActive(true);
  Upgrade(1);
  EXPECT_EQ(p->SuckingPower(), 4);
  EXPECT_TRUE(wall->ActiveSelf());
}

TEST_F(Players, ThePowerAndTheScoreToPassForTheNextUpgradeAreShownToTheGame) {
  auto* power = tw.Res().Load<Game::IntValue>("Assets/Suction/SuckingPower");
  auto* next = tw.Res().Load<Game::IntValue>("Assets/Suction/NextUpgrade");
  power->SetValue(3);  // what the last level left
  Spawn();             // thresholds 10, 12, 100
  EXPECT_EQ(power->Value(), 1);
  EXPECT_EQ(next->Value(), 10);
  // Pairs of power and next threshold after each upgrade. The threshold shown becomes 0 once power
  // 4 is reached, and the fourth press leaves both values as they were.
  const int expected[][2] = {{2, 12}, {3, 100}, {4, 0}, {4, 0}};
  for (const auto& e : expected) {
    Upgrade(1);
    EXPECT_EQ(power->Value(), e[0]);
    EXPECT_EQ(next->Value(), e[1]);
  }
}

TEST_F(Players, APressWithoutMovementPlaysWalkButStaysAndReleasePlaysIdle) {
  Player* p = Spawn();
  Step();
  Pointer(InputEvent::Type::PointerDown, 100, 100);
  Step(5);
  EXPECT_TRUE(AnimIn(p, "Walk"));
  EXPECT_EQ(p->GetTransform().Position(), (Vector3{0, 0, 0}));
  Pointer(InputEvent::Type::PointerUp, 100, 100);
  Step();
  EXPECT_TRUE(AnimIn(p, "Idle"));
}

// Sixty frames of 1/60 s at speed 5 give 5 units along +z, however far the pointer was dragged. An
// arrow key that still counted would show up as a shift in x.
TEST_F(Players, ADragWalksAtSpeedTowardThePointerAndIgnoresTheArrowKeys) {
  Player* p = Spawn();  // speed 5
  Pointer(InputEvent::Type::PointerDown, 100, 100);
  Step();
  Pointer(InputEvent::Type::PointerMove, 100, 400);  // far up the screen: +z, at the same speed as near
  Press(Key::RightArrow);
  Step(60);
  const Vector3 at = p->GetTransform().Position();
  EXPECT_NEAR(at.x, 0.0f, 1e-4f);
  EXPECT_NEAR(at.z, 5.0f, 1e-3f);
  EXPECT_NEAR(p->GetTransform().EulerAngles().y, 0.0f, 1e-3f);
}

// The two directions are combined at normal speed: one second covers 5 units in all, not 5 along
// each axis, which would be about 7.07. A yaw of 45 lies halfway between +z and +x.
TEST_F(Players, TwoArrowKeysWalkDiagonallyAtSpeedAndStoppingKeepsTheHeading) {
  Player* p = Spawn();
  Press(Key::UpArrow);
  Press(Key::RightArrow);
  Step(60);
  const Vector3 at = p->GetTransform().Position();
  EXPECT_NEAR(at.Magnitude(), 5.0f, 1e-3f);
  EXPECT_NEAR(at.x, at.z, 1e-4f);
  EXPECT_NEAR(p->GetTransform().EulerAngles().y, 45.0f, 1e-3f);
  Release(Key::UpArrow);
  Release(Key::RightArrow);
  Step(5);
  EXPECT_NEAR(p->GetTransform().EulerAngles().y, 45.0f, 1e-3f);
  EXPECT_NEAR(p->GetTransform().Position().Magnitude(), 5.0f, 1e-3f);
}

// The wall is 1 wide and centred at x = 1.5, so its face is at x = 1 and the character placed at
// 0.7 is moved back to about 0.39.
TEST_F(Players, AWallPushesTheCharacterOutToSixtyOneHundredthsFromTheContact) {
  Player* p = Spawn();
  wall->SetActive(true);  // face at x = 1
  p->GetTransform().SetPosition({0.7f, 0, 0});
  Step();
  EXPECT_NEAR(p->GetTransform().Position().x, 1.0f - 0.61f, 0.02f);
  EXPECT_FLOAT_EQ(p->GetTransform().Position().y, 0.0f);

  // The push depends on the tag. The character goes back to 0.7 because the first half has moved
  // it, and this time it must stay exactly there.
  wall->SetTag("Untagged");
  p->GetTransform().SetPosition({0.7f, 0, 0});
  Step();
  EXPECT_EQ(p->GetTransform().Position(), (Vector3{0.7f, 0, 0}));
}

TEST_F(Players, LeavingTheOuterVolumeEndsThePullUntilTheObjectEntersAgain) {
  Spawn();
  Suckable* s = Crate(InOuterOnly());
  Step();
  ASSERT_TRUE(s->IsBeingPulled());
  s->GetTransform().SetPosition({30, 0.3f, 30});
  Step();
  EXPECT_FALSE(s->IsBeingPulled());
  // More frames outside the volume must not bring the pull back; only entering again does.
  Step(3);
  EXPECT_FALSE(s->IsBeingPulled());
  s->GetTransform().SetPosition(InOuterOnly());
  Step();
  EXPECT_TRUE(s->IsBeingPulled());
}

// The player walks for ten frames first, so the hand target is compared with the handle while on
// the move. A target set once at creation would not pass for one that is kept up to date.
TEST_F(Players, TheRightHandReachesForTheHandleInEveryIkPass) {
  Player* p = Spawn();
  Press(Key::RightArrow);
  Step(10);
  auto* animator = p->GetSceneObject().GetComponent<Animator>();
  EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
  EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::RightHand), Find("RightHandPoint")->GetTransform().Position());
}

}  // namespace

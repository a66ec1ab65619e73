/*
 * Covers a level's win condition, the manager that builds levels out of a bundle, and the helpers
 * that destroy a transform's children. The score and level number are shared value assets: a level
 * watches the score, resets it on a win and raises the ended channel, and the manager reads the
 * number to choose what to build. LevelFixture holds these assets and records each ending.
 * Destruction is deferred to the end of the frame in places, so several tests step the world
 * before they count children.
 */
#include <set>

#include "FlowFixture.h"
#include "game/flow/GameStateController.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/flow/TransformExtensions.h"

using namespace Game;
using FlowTest::FlowFixture;

namespace {

class LevelFixture : public FlowFixture {
 protected:
  void SetUp() override {
    score = Load<IntValue>("Assets/Score");
    number = Load<IntValue>("Assets/LevelNumber");
    ended = Load<BoolEventBroadcaster>("Assets/LevelEnded");
    endSub = ended->Subscribe([this](const bool& ok) { endings.push_back(ok); });
  }
  // Builds an object wired to the same assets the fixture holds, so a test plays the level by
  // writing to score and number.
  Level* BuildLevel() {
    auto* obj = BuildOne(R"({"name": "Level", "components": [{"type": "Game::Level",
        "levelEndedEvent": {"asset": "Assets/LevelEnded"}, "PlayerScore": {"asset": "Assets/Score"},
        "LevelNumber": {"asset": "Assets/LevelNumber"}}]})");
    return obj->GetComponent<Level>();
  }
  LevelManager* BuildManager(const std::string& bundleName = "Default") {
    auto* obj = BuildOne(R"({"name": "LM", "components": [{"type": "Game::LevelManager",
        "levelNumber": {"asset": "Assets/LevelNumber"}, "levelBundleName": ")" +
                         bundleName + R"("}]})");
    return obj->GetComponent<LevelManager>();
  }
  std::string CurrentName(LevelManager* m) {
    return m->CurrentLevel() ? m->CurrentLevel()->GetSceneObject().Name() : "none";
  }

  IntValue* score = nullptr;
  IntValue* number = nullptr;
  BoolEventBroadcaster* ended = nullptr;
  Platform::Disposable endSub;
  std::vector<bool> endings;
};

// The rows fit a target of 350 plus 150 times the level number: 350 for 0, 500 for 1, 650 for 2
// and 200 for -1. Reaching the target exactly is not a win, so 500 fails at number 1 while 501
// succeeds.
TEST_F(LevelFixture, IsWonAtTheFirstScoreStrictlyAboveTheTargetOfItsLevelNumber) {
  struct Case {
    int levelNumber, score;
    bool won;
  } cases[] = {{0, 350, false}, {0, 351, true}, {1, 500, false}, {1, 501, true}, {2, 651, true}, {-1, 201, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level number " << c.levelNumber << ", score " << c.score);
    // A lost case leaves its score behind and a level checks the score while it is being built, so
    // each case starts again from 0.
    score->SetValue(0);
    number->SetValue(c.levelNumber);
    endings.clear();
    Level* level = BuildLevel();
    score->SetValue(c.score);
    EXPECT_EQ(level->IsSuccess(), c.won);
    // A win resets the score to 0; a score that does not win is left as written.
    EXPECT_EQ(score->Value(), c.won ? 0 : c.score);
    EXPECT_EQ(endings, c.won ? std::vector<bool>{true} : std::vector<bool>{});
    // Removed at once, so this level's score check cannot react to the next case.
    tw.world.DestroyImmediate(&level->GetSceneObject());
  }
  EXPECT_EQ(score->SubscriberCount(), 0u);  // each level's check went with its object
}

// The level wins during its own creation; the state machine, not Started yet, ignores the end.
TEST_F(LevelFixture, ALevelBuiltWhileTheScoreIsAboveTheTargetWinsAtOnceAndTheStateMachineIgnoresIt) {
  auto* gsc = Load<GameStateController>("Assets/GameStateController");
  auto wire = ended->Subscribe([gsc](const bool& ok) { gsc->EndGame(ok); });
  gsc->LoadGame();
  // The score is raised before the level exists, so the win has to come from the check made while
  // building it.
  score->SetValue(400);
  Level* level = BuildLevel();
  EXPECT_TRUE(level->IsSuccess());
  EXPECT_EQ(score->Value(), 0);
  EXPECT_EQ(endings, std::vector<bool>{true});
  EXPECT_EQ(gsc->GameState(), GameStates::Loaded);
}

TEST_F(LevelFixture, TheDevKeysEndTheLevelOnlyOnceTheComponentIsEnabled) {
  Level* level = BuildLevel();
  EXPECT_FALSE(level->IsEnabled());
  tw.Step();
  // The key arrives while the component is disabled and must have no effect.
  Press(Platform::Key::A);
  tw.Step();
  EXPECT_TRUE(endings.empty());
  level->SetEnabled(true);
  tw.Step();  // starts
  Press(Platform::Key::A);
  tw.Step();
  EXPECT_TRUE(level->IsSuccess());
  // S is the losing key: it turns the earlier success back to false and raises a second ending
  // with false.
  Press(Platform::Key::S);
  tw.Step();
  EXPECT_FALSE(level->IsSuccess());
  EXPECT_EQ(endings, (std::vector<bool>{true, false}));
}

TEST_F(LevelFixture, TheManagerAdvancesAfterAWinAndRebuildsTheSameLevelAfterALoss) {
  LevelManager* m = BuildManager();
  m->LoadLevel();
  EXPECT_EQ(CurrentName(m), "L0");
  EXPECT_EQ(number->Value(), 0);

  // The current level, number 0, wins at 351 and resets the score; the next LoadLevel sees that
  // success and moves the number to 1.
  score->SetValue(351);  // win
  m->LoadLevel();
  EXPECT_EQ(CurrentName(m), "L1");
  EXPECT_EQ(number->Value(), 1);

  // A loss keeps the number and the score of the lost play.
  score->SetValue(120);
  m->LoadLevel();
  EXPECT_EQ(CurrentName(m), "L1");
  EXPECT_EQ(number->Value(), 1);
  EXPECT_EQ(score->Value(), 120);

  tw.Step();
  ASSERT_EQ(m->GetTransform().ChildCount(), 1);  // the replaced levels went at the end of the frame
  EXPECT_EQ(m->GetTransform().GetChild(0)->GetSceneObject().Name(), "L1");
  // The log counts levels from one, so number 1 is reported as level 2.
  EXPECT_TRUE(tw.log.HasInfo("level 2 loaded"));
  EXPECT_TRUE(tw.log.errors.empty());
}

// The bundle runs from L0 to L2, so -3 builds L0 and 7 builds L2. Clamping affects just the choice
// of level: the shared number keeps the value it was given.
TEST_F(LevelFixture, TheLevelNumberIsClampedToTheBundle) {
  struct Case {
    int levelNumber;
    const char* built;
  } cases[] = {{-3, "L0"}, {2, "L2"}, {7, "L2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levelNumber);
    number->SetValue(c.levelNumber);
    LevelManager* m = BuildManager();
    m->LoadLevel();
    EXPECT_EQ(CurrentName(m), c.built);
    EXPECT_EQ(number->Value(), c.levelNumber);
    tw.world.DestroyImmediate(&m->GetSceneObject());
  }
}

TEST_F(LevelFixture, TwoLoadsInOneFrameAdvanceTheNumberAtMostOnce) {
  LevelManager* m = BuildManager();
  m->LoadLevel();
  score->SetValue(351);
  Platform::Ref<Platform::SceneObject> won = &m->CurrentLevel()->GetSceneObject();
  m->LoadLevel();
  // The first of these two loads consumed the win and built a fresh level that is not won, so the
  // second rebuilds L1 and leaves the number at 1.
  m->LoadLevel();
  EXPECT_EQ(number->Value(), 1);
  EXPECT_TRUE(won);  // deferred destruction
  tw.Step();
  EXPECT_FALSE(won);
  ASSERT_EQ(m->GetTransform().ChildCount(), 1);
  EXPECT_EQ(CurrentName(m), "L1");
}

TEST_F(LevelFixture, AnUnknownBundleNameFallsBackToARandomBundleKeptForTheManagersLife) {
  std::set<std::string> picked;
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    tw.world.GetRandom().Seed(seed);
    // Mirrors the world's generator: the same seed gives the same first draw, so this predicts the
    // pick. It holds as long as nothing else draws from the world's generator before the manager
    // does.
    Platform::Random expected(seed);
    const char* bundles[] = {"LevelBundles/Default", "LevelBundles/Other"};  // sorted by path
    LevelManager* m = BuildManager("Nope");
    m->LoadLevel();
    ASSERT_NE(m->Bundle(), nullptr);
    EXPECT_EQ(m->Bundle()->Path(), bundles[expected.Range(0, 2)]);
    const std::string first = m->Bundle()->Path();
    // Reseeding gives a renewed pick the chance to differ, so an unchanged path shows that the
    // bundle was remembered.
    tw.world.GetRandom().Seed(seed + 100);
    m->LoadLevel();
    EXPECT_EQ(m->Bundle()->Path(), first);
    picked.insert(first);
    tw.world.DestroyImmediate(&m->GetSceneObject());
  }
  // Across the eight seeds both bundles must turn up, which rules out a fallback that is fixed to
  // one of them.
  EXPECT_EQ(picked.size(), 2u);
  EXPECT_TRUE(tw.log.errors.empty());
}

TEST_F(LevelFixture, DestroyChildrenGoesLastChildFirstDeferredOrAtOnce) {
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "immediate" : "deferred");
    auto* parent = BuildOne(R"({"name": "P", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]})");
    std::vector<std::string> order;
    for (Platform::Transform* child : parent->GetTransform().Children()) {
      std::string name = child->GetSceneObject().Name();
      // Each child reports its name on destruction. The name is captured by value because the
      // child may be gone when the callback runs.
      child->GetSceneObject().AddDisposable(Platform::Disposable([&order, name] { order.push_back(name); }));
    }
    if (immediate) TransformExtensions::DestroyChildrenImmediate(parent->GetTransform());
    else TransformExtensions::DestroyChildren(parent->GetTransform());
    // Deferred destruction leaves all three children attached until the step; the immediate form
    // has removed them already.
    EXPECT_EQ(parent->GetTransform().ChildCount(), immediate ? 0 : 3);
    tw.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
  }
}

class EmptyBundleFixture : public FlowFixture {
 protected:
  EmptyBundleFixture() : FlowFixture(FlowTest::FixtureRoot("nolevels/resources")) {}
};

TEST_F(EmptyBundleFixture, ABundleWithoutLevelsIsReportedAndNothingIsBuilt) {
  auto* obj = BuildOne(R"({"name": "LM", "components": [{"type": "Game::LevelManager",
      "levelNumber": {"asset": "Assets/LevelNumber"}}]})");
  auto* m = obj->GetComponent<LevelManager>();
  m->LoadLevel();
  EXPECT_EQ(m->CurrentLevel(), nullptr);
  ASSERT_EQ(tw.log.errors.size(), 1u);
  // The message names the asset file and the field, so whoever edits the bundle can find the
  // place.
  EXPECT_EQ(tw.log.errors[0], "resources/LevelBundles/Default.asset.json: /Levels: the bundle lists no level");
}

}  // namespace

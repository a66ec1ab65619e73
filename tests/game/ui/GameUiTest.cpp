// The game UI: the progress bar, the level label and the two end-of-play effects, frame by frame.
#include <gtest/gtest.h>

#include <climits>

#include "GameUiWorld.h"
#include "game/flow/FlowModule.h"
#include "game/flow/ReactiveValue.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/GameUiModule.h"
#include "game/ui/LevelCompleteEffect.h"
#include "game/ui/LevelFailEffect.h"
#include "game/ui/LevelNumberText.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticlesModule.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "sound/Channel.h"
#include "sound/FakeClipLoader.h"
#include "sound/SoundManager.h"
#include "sound/SoundModule.h"
#include "support/TestWorld.h"

namespace {

using Game::UI::GameUIManager;
using Platform::SceneObject;

constexpr float kDt = 1.0f / 64.0f;  // exact in binary: 0.25 s is 16 frames, 1.5 s is 96
// Taken from the effect itself, so the tests listen for the same clip that it plays.
const char* kSound = Game::UI::LevelCompleteEffect::kSoundName;

// A canvas with the bar, the label, both panels and their effects; "Plain" is a win effect without a
// finished response, "Broken" one whose particle system is missing.
const char* kScene = R"({"objects": [
  {"name": "Sound", "components": [{"type": "Moxel::SoundManager"}]},
  {"name": "Confetti", "components": [{"type": "Platform::ParticleSystem", "main": {"playOnAwake": false, "looping": false}}]},
  {"name": "UI", "components": [
    {"type": "Platform::Canvas"},
    {"type": "Game::UI::GameUIManager",
     "levelFailEffect": {"object": "UI/Lose", "component": "Game::UI::LevelFailEffect"},
     "levelCompleteEffect": {"object": "UI/Win", "component": "Game::UI::LevelCompleteEffect"},
     "levelProgress": {"object": "UI/Bar", "component": "Platform::Slider"},
     "PlayerScore": {"asset": "Assets/Score"}, "LevelNumber": {"asset": "Assets/LevelNumber"},
     "scoreText": {"object": "UI/ScoreText", "component": "Platform::Text"}}],
   "children": [
    {"name": "Bar", "components": [
      {"type": "Platform::RectTransform"},
      {"type": "Platform::Slider", "fillRect": {"object": "UI/Bar/Fill", "component": "Platform::RectTransform"},
       "interactable": false}],
     "children": [{"name": "Fill", "components": [{"type": "Platform::RectTransform"}, {"type": "Platform::Image"}]}]},
    {"name": "ScoreText", "components": [{"type": "Platform::RectTransform"}, {"type": "Platform::Text"}]},
    {"name": "Label", "components": [
      {"type": "Platform::RectTransform"}, {"type": "Platform::Text"},
      {"type": "Game::UI::LevelNumberText", "levelText": {"object": "UI/Label", "component": "Platform::Text"}}]},
    {"name": "WinPanel", "active": false, "scale": [2, 2, 1], "components": [
      {"type": "Platform::RectTransform"}, {"type": "Platform::CanvasGroup"}]},
    {"name": "LosePanel", "active": false, "components": [
      {"type": "Platform::RectTransform"}, {"type": "Platform::CanvasGroup"}],
     "children": [
      {"name": "Background", "components": [{"type": "Platform::RectTransform"},
                                            {"type": "Platform::Image", "color": [0.2, 0, 0, 0.6]}]},
      {"name": "Caption", "scale": [1.5, 1.5, 1], "components": [{"type": "Platform::RectTransform"}, {"type": "Platform::Image"}]}]},
    {"name": "Win", "components": [{"type": "Game::UI::LevelCompleteEffect",
      "canvasGroup": {"object": "UI/WinPanel", "component": "Platform::CanvasGroup"},
      "levelCompleteParticle": {"object": "Confetti", "component": "Platform::ParticleSystem"},
      "animationFinishedEvent": [{"target": {"asset": "Assets/Finished"}, "method": "Raise"}]}]},
    {"name": "Lose", "components": [{"type": "Game::UI::LevelFailEffect",
      "canvasGroup": {"object": "UI/LosePanel", "component": "Platform::CanvasGroup"},
      "background": {"object": "UI/LosePanel/Background", "component": "Platform::Image"},
      "failText": {"object": "UI/LosePanel/Caption", "component": "Platform::Image"},
      "animationFinishedEvent": [{"target": {"asset": "Assets/Finished"}, "method": "Raise"}]}]},
    {"name": "Plain", "components": [{"type": "Game::UI::LevelCompleteEffect",
      "canvasGroup": {"object": "UI/WinPanel", "component": "Platform::CanvasGroup"},
      "levelCompleteParticle": {"object": "Confetti", "component": "Platform::ParticleSystem"}}]},
    {"name": "Broken", "components": [{"type": "Game::UI::LevelCompleteEffect",
      "canvasGroup": {"object": "UI/WinPanel", "component": "Platform::CanvasGroup"},
      "animationFinishedEvent": [{"target": {"asset": "Assets/Finished"}, "method": "Raise"}]}]}
  ]}
]})";

// Holds a UI world of its own for each test and counts how often the finished channel is raised.
// SetUp prepares assets only; each test calls Build itself, so it can set score or level before
// the UI exists.
class GameUi : public ::testing::Test {
 protected:
  TestSupport::TestWorld tw{DUSTOPOLIS_TEST_DATA_DIR "/ui/resources"};
  Game::IntValue* score = nullptr;
  Game::IntValue* level = nullptr;
  int finished = 0;
  // The callback captures `this`, so it is released in TearDown, while the counter and the world
  // that holds the channel still exist.
  Platform::Disposable finishedSubscription;

  void SetUp() override {
    // The UI has to be installed before the loads below, which look up its assets by path.
    TestSupport::InstallGameUi(tw).Ready(kSound, 1.2f);
    score = tw.Res().Load<Game::IntValue>("Assets/Score");
    level = tw.Res().Load<Game::IntValue>("Assets/LevelNumber");
    auto* channel = tw.Res().Load<Game::VoidEventBroadcaster>("Assets/Finished");
    finishedSubscription = channel->Subscribe([this](const Platform::Unit&) { ++finished; });
  }
  void TearDown() override { finishedSubscription.Dispose(); }
  void Build() { tw.Build(kScene); }

  // Paths start below "UI" and must exist, as nothing is checked for null. The search goes through
  // transforms, so panels that are still inactive are found too.
  SceneObject& Obj(const char* path) { return tw.world.Find("UI")->GetTransform().Find(path)->GetSceneObject(); }
  template <class T>
  T& Get(const char* path) {
    return *Obj(path).GetComponent<T>();
  }
  GameUIManager& Manager() { return *tw.world.Find("UI")->GetComponent<GameUIManager>(); }
  Platform::ParticleSystem& Confetti() { return *tw.world.Find("Confetti")->GetComponent<Platform::ParticleSystem>(); }
  // Counts the effect channels that are busy with this clip at the moment of the call, not the
  // calls made so far. Two overlapping requests on two channels would give 2.
  int SoundRequests() {
    auto* sm = Moxel::SoundManager::Instance();
    int n = 0;
    for (int i = 0; i < sm->SeChannelCount(); ++i)
      n += sm->SeChannel(i).Busy() && sm->SeChannel(i).HasClipNamed(kSound);
    return n;
  }
  void Frames(int n) { tw.Step(n, kDt); }
};

// The targets behind these cases are 350, 500 and 650 for levels 0, 1 and 2, so 175 / 350, 250 /
// 500 and 325 / 650 all give one half.
TEST_F(GameUi, TheBarShowsTheScoreAsAFractionOfTheLevelsTarget) {
  struct Case {
    int level, score;
    float expected;
  } cases[] = {{0, 175, 0.5f}, {1, 250, 0.5f}, {0, 0, 0.0f}, {2, 325, 0.5f}, {0, 351, 1.0f} /* kept in range */};
  Build();
  auto& bar = Get<Platform::Slider>("Bar");
  for (const Case& c : cases) {
    // The level goes first, because the bar is worked out when the score notifies, using the level
    // number of that moment.
    level->SetValue(c.level);
    score->SetValueAndForceNotify(c.score);
    EXPECT_FLOAT_EQ(bar.GetValue(), c.expected) << "level " << c.level << ", score " << c.score;
  }
}

TEST_F(GameUi, TheBarIsSetOnCreationAndFollowsTheScoreButNotTheLevelNumber) {
  // Set before Build, so the only way the bar can show 70 / 350 = 0.2 is by reading the score on
  // creation.
  score->SetValue(70);
  Build();
  auto& bar = Get<Platform::Slider>("Bar");
  EXPECT_FLOAT_EQ(bar.GetValue(), 0.2f);  // the immediate notification on subscribing
  level->SetValue(1);
  EXPECT_FLOAT_EQ(bar.GetValue(), 0.2f);
  // The bar stays at 0.2 by choice of numbers: with the old target, 100 / 350 would give about
  // 0.29.
  score->SetValue(100);
  EXPECT_FLOAT_EQ(bar.GetValue(), 0.2f);  // 100 / 500
}

TEST_F(GameUi, TheBarStopsFollowingTheScoreWhenTheUiIsDestroyed) {
  Build();
  tw.world.Destroy(tw.world.Find("UI"));
  // A frame is run so that the destruction is carried out before the score changes.
  Frames(1);
  score->SetValue(100);  // must not reach the destroyed manager
  EXPECT_EQ(score->SubscriberCount(), 0u);
}

// During play the score drives bar and text. A win fills both and then ignores the score, and the
// next level number ends that hold and shows whatever the score has become by then.
TEST_F(GameUi, AWinHoldsTheBarFullUnderThePanelUntilTheNextLevelsNumberArrives) {
  Build();
  auto& bar = Get<Platform::Slider>("Bar");
  auto& label = Get<Platform::Text>("ScoreText");
  score->SetValue(100);
  EXPECT_EQ(label.GetText(), "100 / 350");
  // Without the hold the bar would drop to empty here, just as the win panel comes up.
  score->SetValue(0);  // the level's reset of a winning score
  Manager().PlayGameEndAnimation(true);
  EXPECT_FLOAT_EQ(bar.GetValue(), 1.0f);
  EXPECT_EQ(label.GetText(), "350 / 350");
  score->SetValue(5);  // a swallow ending under the panel
  EXPECT_FLOAT_EQ(bar.GetValue(), 1.0f);
  // This is the one point where a new level number refreshes the bar without a score change: 5 /
  // 500 = 0.01.
  level->SetValue(1);  // the next level is built
  EXPECT_FLOAT_EQ(bar.GetValue(), 0.01f);
  EXPECT_EQ(label.GetText(), "5 / 500");

  // After a loss the next score shows at once: 250 / 500 = 0.5.
  Manager().PlayGameEndAnimation(false);  // a loss holds nothing
  score->SetValue(250);
  EXPECT_FLOAT_EQ(bar.GetValue(), 0.5f);
}

// The largest int must still count up correctly, so the label has to add its one in a wider type
// than int, where the sum would overflow.
TEST_F(GameUi, TheLabelCountsLevelsFromOne) {
  struct Case {
    int level;
    const char* text;
  } cases[] = {{0, "Level 1"}, {9, "Level 10"}, {INT_MAX, "Level 2147483648"}};
  Build();
  for (const Case& c : cases) {
    Get<Game::UI::LevelNumberText>("Label").Set(c.level);
    EXPECT_EQ(Get<Platform::Text>("Label").GetText(), c.text);
  }
}

TEST_F(GameUi, AWinShowsOnlyTheWinPanelWithOneSoundThenParticlesAndAScaleInFromTheEndOfTheFrame) {
  Build();
  Manager().PlayGameEndAnimation(true);
  // Inside the call: the panel is up at full scale and the sound is requested, nothing else yet.
  SceneObject& panel = Obj("WinPanel");
  EXPECT_TRUE(panel.ActiveSelf());
  EXPECT_FALSE(Obj("LosePanel").ActiveSelf());
  EXPECT_EQ(SoundRequests(), 1);
  EXPECT_EQ(panel.GetTransform().LocalScale(), Platform::Vector3(2, 2, 1));
  EXPECT_FALSE(Confetti().IsPlaying());

  Frames(1);  // the end of this frame starts the particles and the scale-in
  EXPECT_TRUE(Confetti().IsPlaying());
  // The scale-in starts from 0.001 and not from the panel's full scale, which was still in place
  // during the call.
  EXPECT_NEAR(panel.GetTransform().LocalScale().x, 0.001f, 1e-6f);
  // 16 frames are the 0.25 s of the scale-in, which must end on the scale from the scene file, (2,
  // 2, 1), and not on 1.
  Frames(16);
  EXPECT_EQ(panel.GetTransform().LocalScale(), Platform::Vector3(2, 2, 1));
  EXPECT_EQ(SoundRequests(), 1);

  // The wait of 1.5 s is 96 frames. After 94 the panel must still be there and after 97 it must be
  // gone, which leaves a small margin on both sides.
  Frames(94);  // 1.5 s after the scale-in the panel goes and the finished response runs
  EXPECT_TRUE(panel.ActiveSelf());
  EXPECT_EQ(finished, 0);
  Frames(3);
  EXPECT_FALSE(panel.ActiveSelf());
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(tw.log.errors.empty());
}

// Unlike the win, the loss sets its starting values inside the call: background opacity 0 and
// caption scale 0 are there before the first frame.
TEST_F(GameUi, ALossShowsOnlyTheLossPanelWithoutSoundAndFadesItsBackgroundIn) {
  Build();
  Manager().PlayGameEndAnimation(false);
  SceneObject& panel = Obj("LosePanel");
  auto& background = Get<Platform::Image>("LosePanel/Background");
  EXPECT_TRUE(panel.ActiveSelf());
  EXPECT_FALSE(Obj("WinPanel").ActiveSelf());
  EXPECT_EQ(SoundRequests(), 0);
  EXPECT_FLOAT_EQ(background.GetOpacity(), 0.0f);
  EXPECT_EQ(Obj("LosePanel/Caption").GetTransform().LocalScale(), Platform::Vector3(0, 0, 0));

  Frames(32);  // the caption's 0.25 s and the background's 0.5 s are over
  // The fade ends at the alpha given in the scene, 0.6, and not at 1. The caption likewise returns
  // to its own scale of 1.5.
  EXPECT_FLOAT_EQ(background.GetOpacity(), 0.6f);
  EXPECT_EQ(Obj("LosePanel/Caption").GetTransform().LocalScale(), Platform::Vector3(1.5f, 1.5f, 1));
  Frames(94);
  EXPECT_TRUE(panel.ActiveSelf());
  // The whole show lasts 128 frames. The checks fall at 32 + 94 = 126, with the panel still up,
  // and at 129, with it gone.
  Frames(3);  // 2.0 s in all
  EXPECT_FALSE(panel.ActiveSelf());
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(Confetti().IsPlaying());
  EXPECT_TRUE(tw.log.errors.empty());
}

TEST_F(GameUi, AnEffectCanBeShownAgainAndEachShowEndsOnItsOwn) {
  Build();
  auto& win = Get<Game::UI::LevelCompleteEffect>("Win");
  win.Show();
  Frames(10);
  // The first scale-in is still running at frame 10, so the panel is not at full size. The second
  // show must still end at (2, 2, 1) and not at the size it happens to find.
  win.Show();  // a second, independent sequence while the first runs
  // Each show takes about 113 frames, so the 130 in all are enough for the second one too, and
  // each raises the finished channel once.
  Frames(120);
  EXPECT_EQ(finished, 2);
  EXPECT_FALSE(Obj("WinPanel").ActiveSelf());
  EXPECT_EQ(Obj("WinPanel").GetTransform().LocalScale(), Platform::Vector3(2, 2, 1));
}

// The response is optional: the panel still goes after the usual time, and its absence is not
// logged as an error.
TEST_F(GameUi, AnEffectWithoutAFinishedResponseHidesItsPanelAndEndsQuietly) {
  Build();
  Get<Game::UI::LevelCompleteEffect>("Plain").Show();
  Frames(120);
  EXPECT_FALSE(Obj("WinPanel").ActiveSelf());
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(tw.log.errors.empty());
}

// The sequence breaks off where it needs the particle system. Hiding the panel and raising the
// response come later in it, so neither happens, and the single logged error has to name the field
// that was left unset.
TEST_F(GameUi, AFailureEndsTheSequenceWithOneErrorLeavingThePanelAndSkippingTheResponse) {
  Build();
  Get<Game::UI::LevelCompleteEffect>("Broken").Show();
  Frames(120);
  EXPECT_TRUE(Obj("WinPanel").ActiveSelf());
  EXPECT_EQ(finished, 0);
  ASSERT_EQ(tw.log.errors.size(), 1u);
  EXPECT_NE(tw.log.errors[0].find("levelCompleteParticle"), std::string::npos) << tw.log.errors[0];
}

}  // namespace

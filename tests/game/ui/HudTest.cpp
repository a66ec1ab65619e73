// The play HUD around the bar: the power badge with its upgrade effects, and the "+N" of each swallow
// with its climbing pop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GameUiWorld.h"
#include "game/flow/FlowModule.h"
#include "game/flow/GameEvents.h"
#include "game/flow/ReactiveValue.h"
#include "game/ui/GameUiModule.h"
#include "game/ui/PowerBadge.h"
#include "game/ui/SwallowPopups.h"
#include "platform/audio/AudioSource.h"
#include "platform/particles/ParticlesModule.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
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

using Platform::SceneObject;

// A power of two, so frame counts add up to exact times: 32 frames are 0.5 s, 64 are 1 s.
constexpr float kDt = 1.0f / 64.0f;

// The tests trace their expected numbers back to this scene: flashAlpha 0.5, riseUnits 80,
// lifeSeconds 1, headHeight 2, chainSeconds 0.5, pitchStep 2 and maxSteps 3. The popup labels are
// anchored at the lower left corner, so their anchored position can be compared with a screen
// point. Object references are written from the root ("UI/Badge/Digit"), while Obj takes paths
// below UI.
const char* kScene = R"({"objects": [
  {"name": "Sound", "components": [{"type": "Moxel::SoundManager"}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -10], "rotation": [45, 0, 0],
   "components": [{"type": "Platform::Camera"}]},
  {"name": "Hero", "position": [0, 0, 0]},
  {"name": "UI", "components": [{"type": "Platform::Canvas"}], "children": [
    {"name": "Flash", "components": [{"type": "Platform::RectTransform"}, {"type": "Platform::Image", "color": [1, 1, 1, 0]}]},
    {"name": "Badge", "components": [
      {"type": "Platform::RectTransform"},
      {"type": "Game::UI::PowerBadge", "power": {"asset": "Assets/Power"}, "nextUpgrade": {"asset": "Assets/Next"},
       "score": {"asset": "Assets/Score"},
       "powerText": {"object": "UI/Badge/Digit", "component": "Platform::Text"},
       "nextText": {"object": "UI/Badge/Next", "component": "Platform::Text"},
       "progress": {"object": "UI/Badge/Bar", "component": "Platform::Slider"},
       "flash": {"object": "UI/Flash", "component": "Platform::Image"}, "flashAlpha": 0.5,
       "banner": {"object": "UI/Banner"}, "bannerText": {"object": "UI/Banner", "component": "Platform::Text"},
       "upgradeSound": "Se/upgrade"}],
     "children": [
      {"name": "Digit", "components": [{"type": "Platform::RectTransform"}, {"type": "Platform::Text"}]},
      {"name": "Next", "components": [{"type": "Platform::RectTransform"}, {"type": "Platform::Text"}]},
      {"name": "Bar", "components": [{"type": "Platform::RectTransform"}, {"type": "Platform::Slider",
        "fillRect": {"object": "UI/Badge/Bar/Fill", "component": "Platform::RectTransform"}, "interactable": false}],
       "children": [{"name": "Fill", "components": [{"type": "Platform::RectTransform"}, {"type": "Platform::Image"}]}]}]},
    {"name": "Banner", "components": [{"type": "Platform::RectTransform"}, {"type": "Platform::Text"}]},
    {"name": "Popups", "components": [
      {"type": "Game::UI::SwallowPopups", "score": {"asset": "Assets/Score"}, "playerCreated": {"asset": "Assets/Created"},
       "popups": [{"object": "UI/Popups/A", "component": "Platform::Text"}, {"object": "UI/Popups/B", "component": "Platform::Text"}],
       "riseUnits": 80, "lifeSeconds": 1, "headHeight": 2, "popSound": "Se/pop", "chainSeconds": 0.5, "pitchStep": 2, "maxSteps": 3}],
     "children": [
      {"name": "A", "components": [{"type": "Platform::RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0]}, {"type": "Platform::Text"}]},
      {"name": "B", "components": [{"type": "Platform::RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0]}, {"type": "Platform::Text"}]}]}
  ]}
]})";

class Hud : public ::testing::Test {
 protected:
  // Types are registered before a scene can name them, and both clips are ready before anything
  // plays them. The next upgrade is set to 24 before Build, so the badge's first display already
  // has a target.
  void SetUp() override {
    Platform::RegisterRender(tw.world, tw.types);
    auto& loader = TestSupport::InstallGameUi(tw);
    loader.Ready("Se/upgrade", 0.5f);
    loader.Ready("Se/pop", 0.1f);
    score = tw.Res().Load<Game::IntValue>("Assets/Score");
    power = tw.Res().Load<Game::IntValue>("Assets/Power");
    next = tw.Res().Load<Game::IntValue>("Assets/Next");
    next->SetValue(24);
  }
  // Kept out of SetUp because one test has to subscribe to the score before the HUD exists.
  void Build() { tw.Build(kScene); }
  // The path starts below UI, as in "Badge/Digit". Works only after Build.
  SceneObject& Obj(const char* path) { return tw.world.Find("UI")->GetTransform().Find(path)->GetSceneObject(); }
  template <class T>
  T& Get(const char* path) {
    // The component must be on the object, as the pointer is dereferenced unchecked.
    return *Obj(path).GetComponent<T>();
  }
  /// Pitches of the SE channels playing a clip of that name.
  std::vector<float> Playing(const char* name) {
    // One entry for each busy channel, so the size counts the plays under way. Pops that overlap
    // give several entries, which is why callers pick the highest or lowest pitch.
    std::vector<float> pitches;
    auto* sm = Moxel::SoundManager::Instance();
    for (int i = 0; i < sm->SeChannelCount(); ++i)
      if (sm->SeChannel(i).Busy() && sm->SeChannel(i).HasClipNamed(name))
        pitches.push_back(sm->SeChannel(i).Source()->GetPitch());
    return pitches;
  }
  void Frames(int n) { tw.Step(n, kDt); }

  // Holds the world and the resources the three value pointers below are loaded from; the tests
  // change the game's state through those same assets.
  TestSupport::TestWorld tw{DUSTOPOLIS_TEST_DATA_DIR "/ui/resources"};
  Game::IntValue *score = nullptr, *power = nullptr, *next = nullptr;
};

// The target 24 is shown as 25, one more than the stored value, and the bar divides by the same
// number: a score of 10 gives 10 / 25 = 0.4.
TEST_F(Hud, TheBadgeShowsThePowerAndTheWayToTheNextUpgrade) {
  Build();
  EXPECT_EQ(Get<Platform::Text>("Badge/Digit").GetText(), "1");
  EXPECT_EQ(Get<Platform::Text>("Badge/Next").GetText(), "next at 25");
  // No frame is stepped after a change in this test, so the badge has to follow the value's
  // notification rather than poll for it in an update.
  score->SetValue(10);
  EXPECT_FLOAT_EQ(Get<Platform::Slider>("Badge/Bar").GetValue(), 10.0f / 25.0f);
  // Zero means that no upgrade is left: the text changes and the bar is full whatever the score.
  next->SetValue(0);
  EXPECT_EQ(Get<Platform::Text>("Badge/Next").GetText(), "MAX POWER");
  EXPECT_FLOAT_EQ(Get<Platform::Slider>("Badge/Bar").GetValue(), 1.0f);
}

TEST_F(Hud, AnUpgradePopsTheBadgeFlashesShowsTheBannerAndSoundsOnce) {
  Build();
  // The scene does not mark the banner inactive, so the check below shows that the badge hides it
  // without any upgrade.
  Frames(1);
  EXPECT_FALSE(Obj("Banner").ActiveSelf());
  // Going from 1 to 2 is a rise and starts all the effects. They are checked before the next
  // frame, while flash and scale are still at their starting strength.
  power->SetValue(2);
  EXPECT_EQ(Get<Platform::Text>("Badge/Digit").GetText(), "2");
  EXPECT_TRUE(Obj("Banner").ActiveSelf());
  EXPECT_EQ(Get<Platform::Text>("Banner").GetText(), "POWER 2!");
  EXPECT_FLOAT_EQ(Get<Platform::Image>("Flash").GetOpacity(), 0.5f);
  EXPECT_EQ(Playing("Se/upgrade").size(), 1u);
  EXPECT_GT(Obj("Badge").GetTransform().LocalScale().x, 1.2f);
  // 40 frames are 0.625 s.
  Frames(40);  // the flash and the pop are over
  EXPECT_FLOAT_EQ(Get<Platform::Image>("Flash").GetOpacity(), 0.0f);
  EXPECT_FLOAT_EQ(Obj("Badge").GetTransform().LocalScale().x, 1.0f);
  Frames(40);  // 1.25 s in all: the banner has gone
  EXPECT_FALSE(Obj("Banner").ActiveSelf());

  // A new level starts again at power 1: no celebration.
  power->SetValue(1);
  // The digit follows a fall in power too; only a rise brings the banner back.
  EXPECT_FALSE(Obj("Banner").ActiveSelf());
  EXPECT_EQ(Get<Platform::Text>("Badge/Digit").GetText(), "1");
}

// The label shows the difference between the new score and the last one, here 3 - 0. The Created
// event has to come first, because it tells the popups which character to rise from.
TEST_F(Hud, ASwallowRisesAsPlusItsPointsFromAboveTheHeadAndFades) {
  Build();
  tw.Res().Load<Game::SceneObjectEventBroadcaster>("Assets/Created")->Raise(tw.world.Find("Hero"));
  score->SetValue(3);
  auto& a = Get<Platform::Text>("Popups/A");
  ASSERT_TRUE(a.GetSceneObject().ActiveSelf());
  EXPECT_EQ(a.GetText(), "+3");
  // The hero stands at the origin and headHeight is 2, so the head is at (0, 2, 0). Both ends are
  // projected because the label has to clear whichever is higher on the screen.
  const Platform::Vector3 head = Platform::Camera::Main(tw.world)->WorldToScreenPoint({0, 2, 0});
  const Platform::Vector3 feet = Platform::Camera::Main(tw.world)->WorldToScreenPoint({0, 0, 0});
  const Platform::Vector2 start = a.GetComponent<Platform::RectTransform>()->GetAnchoredPosition();
  // The canvas has no scaler (one unit per pixel); the 100-unit label's lower edge clears the character
  // by the default 8 units, so it starts clear of the head rather than over it.
  EXPECT_NEAR(start.x, head.x, 1e-3f);
  // The anchored position is the label's middle, so half of its 100 units is taken off to get the
  // lower edge.
  EXPECT_NEAR(start.y - 50.0f, std::max(head.y, feet.y) + 8.0f, 1e-3f);
  // Half of the one second life. A steady rise would have covered exactly 40 of the 80 units by
  // now, so the strict comparison below also requires a rise that is faster at the start.
  Frames(32);
  EXPECT_GT(a.GetComponent<Platform::RectTransform>()->GetAnchoredPosition().y, start.y + 40);
  EXPECT_LT(a.GetOpacity(), 1.0f);
  // One swallow takes one label; the second stays free for a swallow that overlaps.
  EXPECT_FALSE(Obj("Popups/B").ActiveSelf());
  // 66 frames in all, about 1.03 s, just past lifeSeconds.
  Frames(34);
  EXPECT_FALSE(a.GetSceneObject().ActiveSelf()) << "gone after its second";
}

TEST_F(Hud, AWinningSwallowShowsItsOwnPointsOnceAndTheResetShowsNothing) {
  // The level writes 0 inside the notification of the winning score; whether it heard the score before
  // the HUD or after, the swallow shows "+4" and nothing else.
  for (bool levelFirst : {true, false}) {
    SCOPED_TRACE(levelFirst ? "level subscribed first" : "HUD subscribed first");
    Game::IntValue& s = *score;
    // Writes to the score from inside its own notification, so subscribers can meet the 0 while
    // 352 is still being announced.
    auto reset = [&s](const int& v) {
      if (v > 350) s.SetValue(0);
    };
    Platform::Disposable level;
    // Subscribing before Build puts the level ahead of the HUD, and subscribing after Build puts
    // it behind.
    if (levelFirst) level = score->Subscribe(reset);
    Build();
    if (!levelFirst) level = score->Subscribe(reset);
    // Below the limit of 350, so this does not trigger the reset; it only sets the base from which
    // 352 counts as +4.
    score->SetValue(348);
    // 70 frames are about 1.09 s, longer than a label lives, so a label seen later belongs to the
    // winning swallow.
    Frames(70);  // the "+348" has gone
    score->SetValue(352);
    // Ends the subscription before the clean-up, so the next round has only its own.
    level.Dispose();
    int shown = 0;
    // Either label may have been used, so both are looked at and the shown ones counted.
    for (const char* p : {"Popups/A", "Popups/B"})
      if (Obj(p).ActiveSelf()) {
        ++shown;
        EXPECT_EQ(Get<Platform::Text>(p).GetText(), "+4");
      }
    EXPECT_EQ(shown, 1);
    // Obj looks UI up by name, so the old one has to go before the next Build. The score is set to
    // 0 only afterwards, when this HUD can no longer react to it.
    tw.world.DestroyImmediate(tw.world.Find("UI"));
    score->SetValue(0);
  }
}

// Each step multiplies the pitch by 2^(2/12). Three steps give 2^(6/12), the square root of 2, and
// maxSteps 3 holds any later step there.
TEST_F(Hud, PopsClimbWhileSwallowsFollowCloselyAndStartLowAgainAfterAPause) {
  Build();
  auto& popups = Get<Game::UI::SwallowPopups>("Popups");
  EXPECT_FLOAT_EQ(popups.PitchFor(0), 1.0f);
  EXPECT_FLOAT_EQ(popups.PitchFor(3), std::sqrt(2.0f));  // 2 semitones a step: half an octave after three
  EXPECT_FLOAT_EQ(popups.PitchFor(99), popups.PitchFor(3));
  std::vector<float> heard;
  for (int i = 1; i <= 5; ++i) {
    score->SetValue(i);
    const auto now = Playing("Se/pop");
    // Earlier pops in the chain are no higher than the new one, so the highest pitch is the one
    // just started.
    heard.push_back(*std::max_element(now.begin(), now.end()));
    // 8 frames are 0.125 s, well inside chainSeconds 0.5, so the chain goes on.
    Frames(8);  // 1/8 s apart
  }
  EXPECT_FLOAT_EQ(heard[0], popups.PitchFor(0));
  EXPECT_FLOAT_EQ(heard[1], popups.PitchFor(1));
  // The fifth swallow would be step 4, but is held at step 3.
  EXPECT_FLOAT_EQ(heard[4], popups.PitchFor(3)) << "capped";
  // With the 8 frames after the last swallow this makes 1.125 s, more than chainSeconds, so the
  // chain is broken.
  Frames(64);
  score->SetValue(6);
  const auto later = Playing("Se/pop");
  // The lowest pitch is taken this time, as a new chain starts below whatever an old one left
  // playing.
  EXPECT_FLOAT_EQ(*std::min_element(later.begin(), later.end()), 1.0f);
}

}  // namespace

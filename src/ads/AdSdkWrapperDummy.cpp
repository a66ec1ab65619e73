/*
 * Simulates the mediation SDK with timers, random draws and a red overlay, so the ad flow runs
 * without real ads. The owner polls SdkReady until it turns true, then Start builds the overlay
 * and requests both loads. Load and show calls only record a request; Update, run once per frame,
 * advances the loads, turns a request into a start and an end countdown, and raises the callbacks.
 * Load states, timers and requests all live in progress, so SavedProgress and Resume can carry a
 * simulation through a save, while the overlay is found again by name.
 */
#include "ads/AdSdkWrapperDummy.h"

#include "platform/app/AppFacts.h"
#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Moxel {

namespace {

constexpr Platform::Color kPlaceholderColor{1.0f, 0.0f, 0.0f, 0.5f};
constexpr int kLabelSize = 24;

Platform::Image* MakePlaceholder(Platform::World& world, const char* name, Platform::Transform& parent,
                                 Platform::Vector2 anchorMin, Platform::Vector2 anchorMax, Platform::Vector2 pivot) {
  Platform::SceneObject* obj = world.CreateObject(name, &parent);
  auto* rect = obj->AddComponent<Platform::RectTransform>();
  rect->SetAnchorMin(anchorMin);
  rect->SetAnchorMax(anchorMax);
  rect->SetAnchoredPosition({0.0f, 0.0f});
  rect->SetSizeDelta({0.0f, 0.0f});
  rect->SetPivot(pivot);
  auto* img = obj->AddComponent<Platform::Image>();
  img->SetColor(kPlaceholderColor);
  // Image and label both start hidden; SetShown later switches the two together.
  img->SetEnabled(false);
  // Said on it, so that nobody takes the red strip for a rendering fault.
  Platform::SceneObject* label = world.CreateObject("label", &obj->GetTransform());
  auto* labelRect = label->AddComponent<Platform::RectTransform>();
  labelRect->SetAnchorMin({0.0f, 0.0f});
  labelRect->SetAnchorMax({1.0f, 1.0f});
  labelRect->SetSizeDelta({0.0f, 0.0f});
  auto* text = label->AddComponent<Platform::Text>();
  text->SetText("simulated ad");
  text->SetFontSize(kLabelSize);
  text->SetColor({1.0f, 1.0f, 1.0f, 0.9f});
  text->SetAlignment(Platform::TextAnchor::MiddleCenter);
  label->SetActive(false);
  return img;
}

}  // namespace

const char* ToString(AdSdkWrapperDummy::LoadState state) {
  switch (state) {
    case AdSdkWrapperDummy::LoadState::None: return "None";
    case AdSdkWrapperDummy::LoadState::Loading: return "Loading";
    case AdSdkWrapperDummy::LoadState::Ready: return "Ready";
  }
  // Reached only by a value outside the enum, such as one cast from an arbitrary integer.
  return "None";
}

AdSdkWrapperDummy::AdSdkWrapperDummy(Platform::World& world, Callbacks callbacks, Platform::Transform* parentTransform,
                                     bool needsGdprConsent)
    : AdSdkWrapperBase(std::move(callbacks)), world(world), parentTransform(parentTransform) {
  // Without a network the argument is ignored and the member keeps its initial value, as a consent
  // answer would have to come from online.
  if (Platform::AppFacts::Of(world).InternetReachability() != Platform::NetworkReachability::NotReachable)
    this->needsGdprConsent = needsGdprConsent;
}

AdSdkWrapperDummy::~AdSdkWrapperDummy() {
  // The placeholders are children of the canvas object and go with it. Before Start or a
  // successful Resume there is no canvas to destroy.
  if (Platform::Canvas* c = canvas.Get()) world.Destroy(&c->GetSceneObject());
}

void AdSdkWrapperDummy::Start() {
  // Keeps a repeated Start, or one after Resume has found the saved overlay, from building a
  // second one. The loads below are requested either way, but a kind already loading or ready
  // ignores the request.
  if (!canvas) {
    Platform::SceneObject* root = world.CreateObject("dummyAdCanvas", parentTransform.Get());
    Platform::Canvas* c = root->AddComponent<Platform::Canvas>();
    // Screen-space overlay above everything else.
    c->SetSortingOrder(32767);
    canvas = c;
    // With a zero size delta the anchors alone give the size: 0.9 - 0.1 = 0.8 of the canvas in
    // each direction for the full-screen ad, and the full width by 0.1 of the height, at the
    // bottom, for the banner.
    image = MakePlaceholder(world, "dummyAdImage", root->GetTransform(), {0.1f, 0.1f}, {0.9f, 0.9f}, {0.5f, 0.5f});
    bannerImage =
        MakePlaceholder(world, "dummyBannerImage", root->GetTransform(), {0.0f, 0.0f}, {1.0f, 0.1f}, {0.5f, 0.0f});
  }
  LoadInterstitial();
  LoadRewarded();
}

void AdSdkWrapperDummy::Progress::Describe(Platform::TypeBuilder<Progress>& t) {
  t.Field("interstitialLoadState", &Progress::interstitialLoadState)
      .Field("rewardedLoadState", &Progress::rewardedLoadState)
      .Field("interstitialLoadTimer", &Progress::interstitialLoadTimer)
      .Field("rewardedLoadTimer", &Progress::rewardedLoadTimer)
      .Field("interstitialRequested", &Progress::interstitialRequested)
      .Field("rewardedRequested", &Progress::rewardedRequested)
      .Field("startTimer", &Progress::startTimer)
      .Field("endTimer", &Progress::endTimer)
      .Field("sdkReady", &Progress::sdkReady);
}

AdSdkWrapperDummy::Progress AdSdkWrapperDummy::SavedProgress() const { return progress; }

// Restores the timers and requests without raising a callback; the next Update continues from
// them. The names searched for must match those given in Start. If the root is not found, canvas
// stays unset and a later Start builds a new overlay.
void AdSdkWrapperDummy::Resume(const Progress& p) {
  progress = p;
  // The overlay Start built came through the save with the objects.
  Platform::Transform* parent = parentTransform.Get();
  Platform::Transform* root = parent ? parent->Find("dummyAdCanvas") : nullptr;
  if (!root) return;
  canvas = root->GetSceneObject().GetComponent<Platform::Canvas>();
  if (Platform::Transform* t = root->Find("dummyAdImage")) image = t->GetSceneObject().GetComponent<Platform::Image>();
  if (Platform::Transform* t = root->Find("dummyBannerImage"))
    bannerImage = t->GetSceneObject().GetComponent<Platform::Image>();
}

// Does nothing while the overlay does not exist, so the banner calls are harmless before Start.
void AdSdkWrapperDummy::SetShown(const Platform::Ref<Platform::Image>& img, bool shown) {
  Platform::Image* i = img.Get();
  if (!i) return;
  i->SetEnabled(shown);
  for (Platform::Transform* child : i->GetTransform().Children()) child->GetSceneObject().SetActive(shown);
}

bool AdSdkWrapperDummy::StartBanner() {
  SetShown(bannerImage, true);
  return true;
}

void AdSdkWrapperDummy::HideBanner() {
  world.GetLog().Info("Disable banner");
  SetShown(bannerImage, false);
}

// Each call before readiness draws once with a 1 in 100 chance, so it takes about 100 calls on
// average. The result is kept in progress: once true, it stays true and no more numbers are drawn.
bool AdSdkWrapperDummy::SdkReady() {
  if (progress.sdkReady) return true;
  if (world.GetRandom().Value() < 0.01f) progress.sdkReady = true;
  return progress.sdkReady;
}

// Draws even when p makes the result certain, so changing a probability does not shift the later
// random sequence. The p >= 1 test makes 1 a certainty even for a draw of exactly 1.
bool AdSdkWrapperDummy::Chance(float p) {
  const float r = world.GetRandom().Value();
  return p >= 1.0f || r < p;
}

void AdSdkWrapperDummy::RequestLoad(LoadState& state, float& timer) {
  // Drawn before the state check, so a refused request uses up as many random numbers as an
  // accepted one.
  const float t = world.GetRandom().Range(0.5f, 3.0f);
  if (state != LoadState::None) return;
  state = LoadState::Loading;
  timer = t;
}

void AdSdkWrapperDummy::LoadInterstitial() {
  RequestLoad(progress.interstitialLoadState, progress.interstitialLoadTimer);
}
void AdSdkWrapperDummy::LoadRewarded() { RequestLoad(progress.rewardedLoadState, progress.rewardedLoadTimer); }

// Only sets a flag that a later Update picks up. With no ad ready the request is dropped and no
// callback follows.
void AdSdkWrapperDummy::ShowInterstitial() {
  if (InterstitialReady()) progress.interstitialRequested = true;
}

void AdSdkWrapperDummy::ShowRewarded() {
  if (RewardedReady()) progress.rewardedRequested = true;
}

// Counts down only while Loading and settles the load once the timer reaches zero or less: 1.0 s
// at 0.25 s per frame ends on the fourth step.
void AdSdkWrapperDummy::StepLoad(LoadState& state, float& timer, float dt, const std::function<void()>& onFailed,
                                 const char* loadedLine) {
  if (state != LoadState::Loading) return;
  timer -= dt;
  if (timer > 0.0f) return;
  if (Chance(loadFailureProbability)) {
    // Reset before the callback, because RequestLoad accepts only None: a reload asked for inside
    // the callback would otherwise be lost.
    state = LoadState::None;
    Invoke(onFailed);
  } else {
    world.GetLog().Info(loadedLine);
    state = LoadState::Ready;
  }
}

void AdSdkWrapperDummy::Update() {
  // Reads the stored flag rather than calling SdkReady, which would draw a random number. Nothing
  // advances until the owner's polling has made the SDK ready.
  if (!progress.sdkReady) return;
  const float dt = world.GetTime().UnscaledDeltaTime();
  StepLoad(progress.interstitialLoadState, progress.interstitialLoadTimer, dt, callbacks.OnInterstitialLoadFailed,
           "Dummy Interstitial Loaded.");
  StepLoad(progress.rewardedLoadState, progress.rewardedLoadTimer, dt, callbacks.OnRewardedLoadFailed,
           "Dummy Rewarded Loaded.");
  // One stage runs per frame: start countdown, end countdown, or looking for a request. An
  // interstitial at 0.25 s per frame starts with 0.5 s, is displayed two frames later and hidden
  // eight frames after that (2.0 s).
  if (progress.startTimer > 0.0f) {
    progress.startTimer -= dt;
    // At or below zero: a timer that lands exactly on zero must still bring the ad on screen.
    if (progress.startTimer <= 0.0f) {
      SetShown(image, true);
      Invoke(progress.interstitialRequested ? callbacks.OnInterstitialDisplayed : callbacks.OnRewardedDisplayed);
    }
  } else if (progress.endTimer > 0.0f) {
    progress.endTimer -= dt;
    if (progress.endTimer <= 0.0f) {
      SetShown(image, false);
      // The flags are cleared before the callbacks, so a request made from an end callback is kept.
      const bool interstitial = progress.interstitialRequested, rewarded = progress.rewardedRequested;
      progress.interstitialRequested = progress.rewardedRequested = false;
      if (interstitial) {
        Invoke(callbacks.OnInterstitialHidden);
      } else if (rewarded) {
        // The reward is reported before the hidden event, so the owner knows the outcome when the
        // ad closes.
        if (Chance(rewardAcceptProbability)) Invoke(callbacks.OnRewardedReceivedReward);
        Invoke(callbacks.OnRewardedHidden);
      }
    }
  } else if (!BeginDisplay(progress.interstitialRequested, progress.interstitialLoadState,
                           callbacks.OnInterstitialFailedToDisplay, 0.5f)) {
    // Tried only when no interstitial began or failed in this frame, so an interstitial goes first
    // if both are waiting.
    BeginDisplay(progress.rewardedRequested, progress.rewardedLoadState, callbacks.OnRewardedFailedToDisplay, 1.0f);
  }
}

bool AdSdkWrapperDummy::BeginDisplay(bool& requested, LoadState& state, const std::function<void()>& onFailed,
                                     float startSeconds) {
  if (!requested || state != LoadState::Ready) return false;
  // The loaded ad is used up whether or not its display succeeds; the next show needs a new load.
  state = LoadState::None;
  if (Chance(displayFailureProbability)) {
    // Cleared before the callback, so the failed request is not tried again with the next loaded
    // ad.
    requested = false;
    Invoke(onFailed);
  } else {
    // Both timers are set together, but Update leaves endTimer alone until startTimer has run out,
    // so the 2 seconds count from the moment the ad appears.
    progress.startTimer = startSeconds;
    progress.endTimer = 2.0f;
  }
  return true;
}

}  // namespace Moxel

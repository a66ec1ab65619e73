/*
 * Runs full-screen ads and a banner through a replaceable SDK wrapper, as a state machine that
 * allows one full-screen ad at a time. Initialize or InitializeDummy installs a wrapper, Start
 * succeeds once the SDK is ready and moves to Idle, and a show request goes from Idle through
 * waiting and playing back to Idle. Wrapper events drive those later steps and finally call the
 * requester's end callback. Update must run each frame: it frees replaced wrappers, starts delayed
 * loads and steps the current wrapper.
 */
#include "ads/AdManager.h"

#include "ads/AdSdkWrapper.h"
#include "ads/AdSdkWrapperDummy.h"
#include "platform/ads/AttributionSdk.h"
#include "platform/app/AppFacts.h"
#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"

namespace Moxel {

using StateType = AdManager::StateType;
using ErrorType = AdManager::ErrorType;

// The switch has no default; the line after it catches a number outside the enumeration, which
// Resume can bring in because it casts a saved int.
const char* ToString(StateType state) {
  switch (state) {
    case StateType::NotInitialized: return "NotInitialized";
    case StateType::Initializing: return "Initializing";
    case StateType::NotStarted: return "NotStarted";
    case StateType::Idle: return "Idle";
    case StateType::WaitingInterstitial: return "WaitingInterstitial";
    case StateType::PlayingInterstitial: return "PlayingInterstitial";
    case StateType::WaitingRewarded: return "WaitingRewarded";
    case StateType::PlayingRewarded: return "PlayingRewarded";
  }
  return "Unknown";
}

const char* ToString(ErrorType error) {
  switch (error) {
    case ErrorType::None: return "None";
    case ErrorType::NotInitiailized: return "NotInitiailized";
    case ErrorType::SdkNotReady: return "SdkNotReady";
    case ErrorType::NotStarted: return "NotStarted";
    case ErrorType::AlreadyPlaying: return "AlreadyPlaying";
    case ErrorType::NotLoaded: return "NotLoaded";
    case ErrorType::InterstitialLoadFailed: return "InterstitialLoadFailed";
    case ErrorType::RewardedLoadFailed: return "RewardedLoadFailed";
    case ErrorType::InterstitialDisplayFailed: return "InterstitialDisplayFailed";
    case ErrorType::RewardedDisplayFailed: return "RewardedDisplayFailed";
    case ErrorType::Skipped: return "Skipped";
    case ErrorType::Timeout: return "Timeout";
    case ErrorType::Unknown: return "Unknown";
  }
  return "Unknown";
}

namespace {

// Depends on the declaration order of StateType: Idle, the waiting states and the playing states
// must stay together, with Idle first and PlayingRewarded last. The callers use sdkWrapper without
// a null check when this is true.
bool InService(StateType s) { return s >= StateType::Idle && s <= StateType::PlayingRewarded; }

}  // namespace

AdManager::AdManager(Platform::World& world) : world(world) {}

// The two counters have a lower bound of 0. The timers have none, because Update lets them run
// below zero.
void AdManager::Progress::Describe(Platform::TypeBuilder<Progress>& t) {
  t.Field("state", &Progress::state)
      .Field("lastError", &Progress::lastError)
      .Field("interstitialDelayedLoadTimer", &Progress::interstitialDelayedLoadTimer)
      .Field("rewardedDelayedLoadTimer", &Progress::rewardedDelayedLoadTimer)
      .Field("rewardedReadyCached", &Progress::rewardedReadyCached)
      .Field("rewardedReadyFetchTimer", &Progress::rewardedReadyFetchTimer)
      .Field("bannerVisible", &Progress::bannerVisible)
      .Field("lastRewardedReceived", &Progress::lastRewardedReceived)
      .Field("timeoutCount", &Progress::timeoutCount)
      .AtLeast(0)
      .Field("loadFailCount", &Progress::loadFailCount)
      .AtLeast(0);
}

// The values are matched to Progress by position, so their order must follow its declaration. The
// begin and end callbacks and the wrapper are not part of the saved data.
AdManager::Progress AdManager::SavedProgress() const {
  return {static_cast<int>(state),
          static_cast<int>(lastError),
          interstitialDelayedLoadTimer,
          rewardedDelayedLoadTimer,
          rewardedReadyCached,
          rewardedReadyFetchTimer,
          bannerVisible,
          lastRewardedReceived,
          timeoutCount,
          loadFailCount};
}

// Call it after Initialize or InitializeDummy: without a wrapper the saved state is dropped, and a
// later initialisation would set the state to Initializing again.
void AdManager::Resume(const Progress& p) {
  // Without a wrapper the machine cannot be in service.
  state = sdkWrapper ? static_cast<StateType>(p.state) : StateType::NotInitialized;
  lastError = static_cast<ErrorType>(p.lastError);
  interstitialDelayedLoadTimer = p.interstitialDelayedLoadTimer;
  rewardedDelayedLoadTimer = p.rewardedDelayedLoadTimer;
  rewardedReadyCached = p.rewardedReadyCached;
  rewardedReadyFetchTimer = p.rewardedReadyFetchTimer;
  bannerVisible = p.bannerVisible;
  lastRewardedReceived = p.lastRewardedReceived;
  timeoutCount = p.timeoutCount;
  loadFailCount = p.loadFailCount;
}

// Call once for each new wrapper, since every call silences the handlers given out before. When
// the counter goes from 1 to 2, handlers that captured 1 compare unequal and do nothing.
AdSdkWrapperBase::Callbacks AdManager::BoundCallbacks() {
  // Each wrapper gets handlers that answer only while it is the current one: a replaced wrapper may
  // still be delivering an SDK event or running its step.
  const uint32_t generation = ++wrapperGeneration;
  auto bind = [this, generation](void (AdManager::*handler)()) {
    return [this, generation, handler] {
      if (generation == wrapperGeneration) (this->*handler)();
    };
  };
  AdSdkWrapperBase::Callbacks c;
  c.OnInterstitialLoadFailed = bind(&AdManager::OnInterstitialLoadFailed);
  c.OnInterstitialFailedToDisplay = bind(&AdManager::OnInterstitialFailedToDisplay);
  c.OnInterstitialDisplayed = bind(&AdManager::OnInterstitialDisplayed);
  c.OnInterstitialHidden = bind(&AdManager::OnInterstitialHidden);
  c.OnRewardedLoadFailed = bind(&AdManager::OnRewardedLoadFailed);
  c.OnRewardedFailedToDisplay = bind(&AdManager::OnRewardedFailedToDisplay);
  c.OnRewardedDisplayed = bind(&AdManager::OnRewardedDisplayed);
  c.OnRewardedReceivedReward = bind(&AdManager::OnRewardedReceivedReward);
  c.OnRewardedHidden = bind(&AdManager::OnRewardedHidden);
  return c;
}

AdManager::~AdManager() = default;

// The old wrapper is parked, not destroyed, because this may be called from inside one of its own
// callbacks. The next Update frees it.
void AdManager::ReplaceWrapper(std::unique_ptr<AdSdkWrapperBase> wrapper) {
  if (sdkWrapper) retiredWrappers.push_back(std::move(sdkWrapper));
  sdkWrapper = std::move(wrapper);
}

void AdManager::Initialize(const std::string& sdkKey, const std::string& interstitialUnitId,
                           const std::string& rewardedUnitId, const std::string& bannerUnitId,
                           const std::string& attributionApiKey) {
  // BoundCallbacks runs before the new wrapper is constructed, so the old one is already silenced
  // by then.
  ReplaceWrapper(std::make_unique<AdSdkWrapper>(world, BoundCallbacks(), sdkKey, interstitialUnitId, rewardedUnitId,
                                                bannerUnitId));
  // Kept for ConnectAttribution, which does nothing while the key is empty. InitializeDummy leaves
  // it as it is.
  this->attributionApiKey = attributionApiKey;
  state = StateType::Initializing;
}

void AdManager::InitializeDummy(Platform::Transform* parentTransform, bool needsGdprConsent) {
  ReplaceWrapper(std::make_unique<AdSdkWrapperDummy>(world, BoundCallbacks(), parentTransform, needsGdprConsent));
  state = StateType::Initializing;
}

// Records, logs and returns the error, so callers can refuse in one statement. It does not go
// through OnError, so observers of the error subject hear nothing.
ErrorType AdManager::Fail(const char* prefix, ErrorType error) {
  lastError = error;
  world.GetLog().Error(std::string(prefix) + ToString(error));
  return error;
}

// May be called repeatedly until the SDK is ready: before that it returns SdkNotReady and changes
// nothing but lastError. Once the manager is in service, further calls return None without effect.
ErrorType AdManager::Start() {
  switch (state) {
    case StateType::NotInitialized: return Fail("AdManager.Start: ", ErrorType::NotInitiailized);
    case StateType::Initializing:
      if (!sdkWrapper->SdkReady()) return Fail("AdManager.Start: ", ErrorType::SdkNotReady);
      ConnectAttribution();
      sdkWrapper->Start();
      // Both first loads are requested here, which also parks their timers, so the first Update
      // does not ask for them again.
      LoadInterstitial();
      LoadRewarded();
      state = StateType::Idle;
      return ErrorType::None;
    default: return ErrorType::None;
  }
}

// Calls the refused request's own end callback and leaves onBegin and onEnd alone, so an ad that
// is already running keeps its callbacks.
ErrorType AdManager::RefuseShow(const char* prefix, ErrorType error, const EndCallback& end) {
  Fail(prefix, error);
  if (end) end(error);
  return error;
}

// The return value only tells whether the request was accepted; how the ad ended arrives through
// the end callback. A refused request gets its error both ways, and its begin callback is never
// called.
ErrorType AdManager::ShowFullScreen(const FullScreenKind& kind, BeginCallback begin, EndCallback end) {
  const std::string prefix = std::string("AdManager.") + kind.name + ": ";
  switch (state) {
    case StateType::NotInitialized:
    case StateType::Initializing: return RefuseShow(prefix.c_str(), ErrorType::NotInitiailized, end);
    case StateType::NotStarted: return RefuseShow(prefix.c_str(), ErrorType::NotStarted, end);
    case StateType::Idle:
      // The wrapper itself, not the rewarded cache: a request must see what is loaded now.
      if ((sdkWrapper.get()->*kind.ready)()) {
        // State and callbacks are stored before the wrapper's show call, so an event delivered
        // from inside that call already finds the waiting state and the right callbacks.
        state = kind.waiting;
        // Clears the reward of the previous ad, which would otherwise count for this one.
        if (kind.waiting == StateType::WaitingRewarded) lastRewardedReceived = false;
        onBegin = std::move(begin);
        onEnd = std::move(end);
        loadFailCount = 0;
        (sdkWrapper.get()->*kind.show)();
        return ErrorType::None;
      }
      // A missing ad reaches the error observers only when the network is unreachable; the refusal
      // below is logged in either case.
      if (IsDisconnected())
        OnError(std::string(kind.name) + " notLoaded failCount <" + std::to_string(CeilToLog10(loadFailCount)));
      return RefuseShow(prefix.c_str(), ErrorType::NotLoaded, end);
    case StateType::WaitingInterstitial:
    case StateType::PlayingInterstitial:
    case StateType::WaitingRewarded:
    case StateType::PlayingRewarded:
      OnError(std::string(kind.name) + " busy. state=" + ToString(state));
      return RefuseShow(prefix.c_str(), ErrorType::AlreadyPlaying, end);
  }
  return RefuseShow(prefix.c_str(), ErrorType::Unknown, end);
}

ErrorType AdManager::ShowInterstitial(BeginCallback begin, EndCallback end) {
  // Holds what differs between the two kinds: the name for messages, the waiting state, and the
  // wrapper methods that ShowFullScreen calls through member pointers.
  static constexpr FullScreenKind kind{"ShowInterstitial", StateType::WaitingInterstitial,
                                       &AdSdkWrapperBase::InterstitialReady, &AdSdkWrapperBase::ShowInterstitial};
  return ShowFullScreen(kind, std::move(begin), std::move(end));
}

ErrorType AdManager::ShowRewarded(BeginCallback begin, EndCallback end) {
  static constexpr FullScreenKind kind{"ShowRewarded", StateType::WaitingRewarded, &AdSdkWrapperBase::RewardedReady,
                                       &AdSdkWrapperBase::ShowRewarded};
  return ShowFullScreen(kind, std::move(begin), std::move(end));
}

ErrorType AdManager::StartBanner() {
  constexpr const char* kPrefix = "AdManager.ShowBanner: ";
  if (InService(state)) {
    // The flag makes a repeated call harmless: the wrapper is asked only when the banner goes from
    // hidden to visible.
    if (bannerVisible) return ErrorType::None;
    bannerVisible = true;
    sdkWrapper->StartBanner();
    return ErrorType::None;
  }
  return Fail(kPrefix, OutOfServiceError());
}

ErrorType AdManager::HideBanner() {
  constexpr const char* kPrefix = "AdManager.HideBanner: ";
  if (InService(state)) {
    if (bannerVisible) {
      bannerVisible = false;
      sdkWrapper->HideBanner();
    }
    return ErrorType::None;
  }
  return Fail(kPrefix, OutOfServiceError());
}

ErrorType AdManager::ShowMediationDebugger() {
  constexpr const char* kPrefix = "AdManager.ShowMediationDebugger: ";
  if (InService(state)) {
    sdkWrapper->ShowMediationDebugger();
    return ErrorType::None;
  }
  // Outside the enumeration the debugger request is not an error.
  const ErrorType error = OutOfServiceError();
  return error == ErrorType::Unknown ? ErrorType::None : Fail(kPrefix, error);
}

// Meant for states where InService is false; any state other than the three tested here gives
// Unknown.
ErrorType AdManager::OutOfServiceError() const {
  if (state == StateType::NotInitialized || state == StateType::Initializing) return ErrorType::NotInitiailized;
  if (state == StateType::NotStarted) return ErrorType::NotStarted;
  return ErrorType::Unknown;
}

// Callers set the state to Idle first, so the end callback may request the next ad straight away.
void AdManager::End(ErrorType result) {
  // Both are dropped before the caller hears the end, so a request made from onEnd keeps its own.
  EndCallback end = std::move(onEnd);
  // Moving does not promise to leave the source empty, so both are cleared explicitly.
  onEnd = nullptr;
  onBegin = nullptr;
  if (end) end(result);
}

// Gives up on the current ad, waiting or playing, and requests a new one of the same kind. In
// other states it does nothing.
void AdManager::OnTimeout() {
  if (state == StateType::WaitingRewarded || state == StateType::PlayingRewarded) {
    LoadRewarded();
  } else if (state == StateType::WaitingInterstitial || state == StateType::PlayingInterstitial) {
    LoadInterstitial();
  } else {
    return;
  }
  state = StateType::Idle;
  End(ErrorType::Timeout);
  OnError(std::string("OnTimeout state=") + ToString(state));
  // Counted after the report, so a message carries the number of earlier timeouts: the second one
  // says timeout=1.
  ++timeoutCount;
}

void AdManager::OnApplicationResume() { ConnectAttribution(); }

void AdManager::Update() {
  // Done even when out of service. No wrapper code is on the stack at this point, so Update must
  // not be called from a wrapper callback.
  retiredWrappers.clear();
  if (!InService(state)) return;
  // Unscaled time keeps the reload delays running while the game's time scale is zero.
  const float dt = world.GetTime().UnscaledDeltaTime();
  interstitialDelayedLoadTimer -= dt;
  rewardedDelayedLoadTimer -= dt;
  rewardedReadyFetchTimer -= dt;
  if (interstitialDelayedLoadTimer <= 0.0f) LoadInterstitial();
  if (rewardedDelayedLoadTimer <= 0.0f) LoadRewarded();
  // Its callbacks may replace the wrapper during this very call; the old one then stays alive in
  // retiredWrappers until the next Update.
  sdkWrapper->Update();
}

bool AdManager::SdkReady() { return sdkWrapper && sdkWrapper->SdkReady(); }

// The state test comes first because it also guards the pointer: Idle is reached only with a
// wrapper installed.
bool AdManager::InterstitialReady() { return state == StateType::Idle && sdkWrapper->InterstitialReady(); }

// Asks the wrapper at most once per fetch interval and otherwise repeats the last answer. The
// timer runs down in Update, so without updates the cached answer stays.
bool AdManager::RewardedReady() {
  if (state != StateType::Idle) return false;
  if (rewardedReadyFetchTimer > 0.0f) return rewardedReadyCached;
  rewardedReadyCached = sdkWrapper->RewardedReady();
  rewardedReadyFetchTimer = rewardedReadyFetchInterval;
  return rewardedReadyCached;
}

// An empty result means the answer is not known yet, which callers must keep apart from false.
std::optional<bool> AdManager::NeedsGdprConsent() {
  if (!sdkWrapper || !sdkWrapper->SdkReady()) return std::nullopt;
  return sdkWrapper->NeedsGdprConsent();
}

// Called from Start and on every application resume. Without a ready SDK, a key or an attribution
// system it quietly does nothing.
void AdManager::ConnectAttribution() {
  if (!sdkWrapper || !sdkWrapper->SdkReady() || attributionApiKey.empty()) return;
  const std::optional<bool> consent = sdkWrapper->NeedsGdprConsent();
  auto* sdk = world.Get<Platform::AttributionSdk>();
  if (!sdk) return;
  Platform::AttributionInstance& instance = sdk->GetInstance(attributionApiKey);
  // An empty optional does not compare equal to true, so an unknown answer does not opt in.
  if (consent == true) instance.OptIn();
  instance.Connect();
}

void AdManager::LoadInterstitial() {
  sdkWrapper->LoadInterstitial();
  // Parks the timer so that Update does not request the same load every frame; a load failure sets
  // a short delay again.
  interstitialDelayedLoadTimer = kNoLoad;
}

void AdManager::LoadRewarded() {
  sdkWrapper->LoadRewarded();
  rewardedDelayedLoadTimer = kNoLoad;
}

bool AdManager::IsDisconnected() const {
  return Platform::AppFacts::Of(world).InternetReachability() == Platform::NetworkReachability::NotReachable;
}

// Rounds up to a power of ten: 1 stays 1, 7 becomes 10, 11 becomes 100, and anything below 1 gives
// 0. Messages with a failure count therefore come in few variants.
int AdManager::CeilToLog10(int x) {
  if (x < 1) return 0;
  int p = 1;
  while (p < x) p *= 10;
  return p;
}

// Tells observers and the log, but leaves lastError to the caller. A full text reads "AdManager:
// ShowRewarded busy. state=PlayingRewarded timeout=2 disconnected".
void AdManager::OnError(const std::string& message) {
  std::string text = "AdManager: " + message;
  if (timeoutCount > 0) text += " timeout=" + std::to_string(timeoutCount);
  if (IsDisconnected()) text += " disconnected";
  if (onErrorSubject.ObserverCount() > 0) onErrorSubject.OnNext(text);
  world.GetLog().Error(text);
}

// Only reports; the calling handler carries on with its transition, so an event out of order still
// moves the machine.
void AdManager::ReportUnexpected(const char* prefix, StateType expected) {
  if (state != expected) OnError(std::string(prefix) + ToString(state));
}

void AdManager::OnInterstitialLoadFailed() {
  lastError = ErrorType::InterstitialLoadFailed;
  // One counter serves both ad kinds; an accepted show request resets it.
  ++loadFailCount;
  // The state stays as it is; only the timer changes, and Update retries the load when it runs
  // out.
  DelayLoadInterstitial(3.0f);
}

void AdManager::OnRewardedLoadFailed() {
  lastError = ErrorType::RewardedLoadFailed;
  ++loadFailCount;
  DelayLoadRewarded(3.0f);
}

void AdManager::OnInterstitialDisplayed() {
  ReportUnexpected("OnInterstitialDisplayed state=", StateType::WaitingInterstitial);
  state = StateType::PlayingInterstitial;
  // Taken out before the call, so a second displayed event for the same ad does not run it again.
  BeginCallback begin = std::move(onBegin);
  onBegin = nullptr;
  if (begin) begin();
}

void AdManager::OnRewardedDisplayed() {
  ReportUnexpected("OnRewardedDisplayed state=", StateType::WaitingRewarded);
  state = StateType::PlayingRewarded;
  BeginCallback begin = std::move(onBegin);
  onBegin = nullptr;
  if (begin) begin();
}

// Closes the request with an error. The replacement load and the return to Idle come before End,
// so the callback sees a manager ready for a new request.
void AdManager::OnInterstitialFailedToDisplay() {
  OnError("OnInterstitialFailedToDisplay");
  ReportUnexpected("OnInterstitialFailedToDisplay state=", StateType::WaitingInterstitial);
  state = StateType::Idle;
  LoadInterstitial();
  lastError = ErrorType::InterstitialDisplayFailed;
  End(ErrorType::InterstitialDisplayFailed);
}

void AdManager::OnRewardedFailedToDisplay() {
  OnError("OnRewardedFailedToDisplay");
  ReportUnexpected("OnRewardedFailedToDisplay state=", StateType::WaitingRewarded);
  LoadRewarded();
  state = StateType::Idle;
  lastError = ErrorType::RewardedDisplayFailed;
  End(ErrorType::RewardedDisplayFailed);
}

void AdManager::OnInterstitialHidden() {
  ErrorType result = ErrorType::None;
  // An ad hidden before it was reported as displayed ends as Skipped, so the requester does not
  // take it for a completed one.
  if (state != StateType::PlayingInterstitial) {
    OnError(std::string("OnInterstitialHidden state=") + ToString(state));
    lastError = ErrorType::Skipped;
    result = ErrorType::Skipped;
  }
  LoadInterstitial();
  state = StateType::Idle;
  End(result);
}

// Only notes the reward. The requester learns of it when the ad is hidden, so this event has to
// come first to count.
void AdManager::OnRewardedReceivedReward() {
  ReportUnexpected("OnRewardedReceivedReward state=", StateType::PlayingRewarded);
  lastRewardedReceived = true;
}

void AdManager::OnRewardedHidden() {
  ErrorType result;
  if (state != StateType::PlayingRewarded) {
    OnError(std::string("OnRewardedHidden state=") + ToString(state));
    lastError = ErrorType::Skipped;
    result = ErrorType::Skipped;
  } else {
    // Closing the ad early is a normal outcome: the requester gets Skipped, while lastError stays
    // unchanged and nothing is logged.
    result = lastRewardedReceived ? ErrorType::None : ErrorType::Skipped;
  }
  LoadRewarded();
  state = StateType::Idle;
  End(result);
}

}  // namespace Moxel

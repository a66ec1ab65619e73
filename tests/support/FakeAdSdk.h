/*
 * Lets ad code run against fakes that write the calls they receive as text into one shared
 * AdCallLog. FakeAds owns that log, while the world owns the fakes and finds them by their
 * platform interfaces. A test sets readiness, consent or device facts, runs the code and then
 * compares the recorded lines. Loading and showing change no state and raise no event, so the test
 * plays the SDK's part through the Raise methods. The two SDK fakes keep a reference to the log,
 * so the FakeAds object must stay alive as long as they can be called.
 */
#pragma once
// A recording stand-in for the advertising SDKs and the device facts: every call lands in one list of
// lines, in order, and the test raises whatever SDK event it wants (queued as a bridge would post it).
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdMediationSdk.h"
#include "platform/ads/AttributionSdk.h"
#include "platform/app/AppFacts.h"
#include "platform/core/World.h"

namespace TestSupport {

/// Every SDK call of a test, one line each ("LoadInterstitial unit-i", "Attribution.Connect").
struct AdCallLog {
  std::vector<std::string> lines;
  void Add(std::string line) { lines.push_back(std::move(line)); }
  size_t Count(const std::string& line) const {
    // Compares whole lines, so a call with arguments is found only when they are spelled out:
    // "LoadInterstitial" does not match "LoadInterstitial unit-i".
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
  }
  bool Has(const std::string& line) const { return Count(line) > 0; }
  /// The calls without the readiness queries, which the code under test makes freely.
  std::vector<std::string> Actions() const {
    std::vector<std::string> out;
    // rfind with position 0 tests the prefix only. "IsInterstitialReady unit-i" is left out, while
    // "InitializeSdk" stays because it starts with "In".
    for (const auto& l : lines)
      if (l.rfind("Is", 0) != 0) out.push_back(l);
    return out;
  }
  void Clear() { lines.clear(); }
};

class FakeAdMediationSdk final : public Platform::AdMediationSdk {
 public:
  FakeAdMediationSdk(Platform::World& world, AdCallLog& log) : AdMediationSdk(world), log_(log) {}
  void SetSdkKey(std::string_view key) override { log_.Add("SetSdkKey " + std::string(key)); }
  // The argument is not recorded, and initialization does not complete by itself: the test calls
  // RaiseInitialized() when it should.
  void InitializeSdk(const std::vector<std::string>&) override { log_.Add("InitializeSdk"); }
  void SetHasUserConsent(bool v) override {
    // Kept so that HasUserConsent() reads back what was set; that getter leaves no line in the
    // log.
    consent = v;
    log_.Add(std::string("SetHasUserConsent ") + (v ? "true" : "false"));
  }
  bool HasUserConsent() const override { return consent; }
  void ShowMediationDebugger() override { log_.Add("ShowMediationDebugger"); }
  void LoadInterstitial(std::string_view unit) override { log_.Add("LoadInterstitial " + std::string(unit)); }
  bool IsInterstitialReady(std::string_view unit) override {
    log_.Add("IsInterstitialReady " + std::string(unit));
    // Indexing the map adds a missing unit as false, so a unit the test never mentioned is not
    // ready. LoadInterstitial() does not change this; the test sets the flag itself.
    return interstitialReady[std::string(unit)];
  }
  void ShowInterstitial(std::string_view unit, std::string_view placement, std::string_view data) override {
    // Showing does not use up readiness: the unit stays ready until the test clears its flag.
    log_.Add("ShowInterstitial " + std::string(unit) + Extra(placement, data));
  }
  void LoadRewardedAd(std::string_view unit) override { log_.Add("LoadRewardedAd " + std::string(unit)); }
  bool IsRewardedAdReady(std::string_view unit) override {
    log_.Add("IsRewardedAdReady " + std::string(unit));
    return rewardedReady[std::string(unit)];
  }
  void ShowRewardedAd(std::string_view unit, std::string_view placement, std::string_view data) override {
    log_.Add("ShowRewardedAd " + std::string(unit) + Extra(placement, data));
  }
  void CreateBanner(std::string_view unit, Platform::BannerPosition position) override {
    // Only the position that tests compare is spelled out; the rest are written as "other".
    log_.Add("CreateBanner " + std::string(unit) +
             (position == Platform::BannerPosition::BottomCenter ? " BottomCenter" : " other"));
  }
  void SetBannerBackgroundColor(std::string_view unit, const Platform::Color& c) override {
    log_.Add("SetBannerBackgroundColor " + std::string(unit) + (c == Platform::Color::White() ? " white" : " other"));
  }
  void ShowBanner(std::string_view unit) override { log_.Add("ShowBanner " + std::string(unit)); }
  void HideBanner(std::string_view unit) override { log_.Add("HideBanner " + std::string(unit)); }

  /// Queues an event as the SDK's thread would and delivers it now, as the next frame would.
  void Raise(Platform::AdSdkEvent e) {
    // Goes through the base class's own queue and delivery, so handlers are reached by the same
    // path as for a real SDK event.
    Post(std::move(e));
    DeliverEvents();
  }
  void RaiseInitialized(Platform::ConsentDialogState consent = Platform::ConsentDialogState::DoesNotApply) {
    Raise(Platform::AdSdkEvent::Initialized({consent}));
  }
  void RaiseUnit(Platform::AdSdkEvent::Kind kind, Platform::AdFormat format, const std::string& unit, int code = 0) {
    Raise(Platform::AdSdkEvent::Unit(kind, format, unit, code));
  }

  std::map<std::string, bool> interstitialReady;
  std::map<std::string, bool> rewardedReady;
  bool consent = false;

 private:
  static std::string Extra(std::string_view placement, std::string_view data) {
    // With both empty nothing is appended. If either is given, both are written with their
    // separators: placement "menu" without data gives " menu " with a trailing space, which an
    // expected line must include.
    return placement.empty() && data.empty() ? "" : " " + std::string(placement) + " " + std::string(data);
  }
  AdCallLog& log_;
};

// One object plays both the SDK and the instance it hands out. The instance base is private, so
// outside code gets that interface only through GetInstance(), which records the key first.
class FakeAttributionSdk final : public Platform::AttributionSdk, private Platform::AttributionInstance {
 public:
  explicit FakeAttributionSdk(AdCallLog& log) : log_(log) {}
  Platform::AttributionInstance& GetInstance(std::string_view key) override {
    log_.Add("Attribution.GetInstance " + std::string(key));
    // The same object is returned for every key, so later OptIn and Connect lines do not tell
    // which key they belong to.
    return *this;
  }

 private:
  void OptIn() override { log_.Add("Attribution.OptIn"); }
  void Connect() override { log_.Add("Attribution.Connect"); }
  AdCallLog& log_;
};

/// The device as a test wants it.
class FakeAppFacts final : public Platform::AppFacts {
 public:
  // Returns the public field itself, so a test can change it at any time and the next read sees
  // the new value.
  const std::string& Identifier() const override { return identifier; }
  Platform::NetworkReachability InternetReachability() const override { return reachability; }
  std::string identifier = "com.dustopolis.game.dev";
  Platform::NetworkReachability reachability = Platform::NetworkReachability::ReachableViaLocalAreaNetwork;
};

/// The fakes, registered in a world before the ad module (which then keeps them).
struct FakeAds {
  explicit FakeAds(Platform::World& world) {
    // The log is a member and already exists when this body runs, so its reference can be handed
    // out here. The alias makes the fake answer to lookups of the interface type.
    sdk = &world.AddSystem(std::make_unique<FakeAdMediationSdk>(world, calls));
    world.Alias<Platform::AdMediationSdk>(*sdk);
    attribution = &world.AddSystem(std::make_unique<FakeAttributionSdk>(calls));
    world.Alias<Platform::AttributionSdk>(*attribution);
    facts = &world.AddSystem(std::make_unique<FakeAppFacts>());
    world.Alias<Platform::AppFacts>(*facts);
  }
  // The SDK fakes write into this very object. A copy of FakeAds would get its own list, which
  // they never fill.
  AdCallLog calls;
  // These pointers are borrowed: the world owns the fakes, so they are valid only while it keeps
  // them.
  FakeAdMediationSdk* sdk = nullptr;
  FakeAttributionSdk* attribution = nullptr;
  FakeAppFacts* facts = nullptr;
};

}  // namespace TestSupport

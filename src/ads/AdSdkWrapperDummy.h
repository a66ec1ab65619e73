#pragma once
#include <optional>

#include "ads/AdSdkWrapperBase.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace Platform {
class World;
template <class T>
class TypeBuilder;
}  // namespace Platform

namespace Moxel {

/// A stand-alone simulation of the mediation SDK with on-screen placeholders and random load times (the
/// world's shared generator, unscaled time), for the editor and development builds.
class AdSdkWrapperDummy final : public AdSdkWrapperBase {
 public:
  enum class LoadState { None = 0, Loading = 1, Ready = 2 };

  /// needsGdprConsent is emulated only while the device has a network connection.
  AdSdkWrapperDummy(Platform::World& world, Callbacks callbacks, Platform::Transform* parentTransform,
                    bool needsGdprConsent);
  /// Takes the placeholder overlay away with the simulation, so none is left on screen.
  ~AdSdkWrapperDummy() override;

  /// Builds the placeholder overlay, then requests both loads.
  void Start() override;
  bool StartBanner() override;
  void HideBanner() override;
  /// Becomes true at random (1 % per query, one draw each) and stays true.
  bool SdkReady() override;
  std::optional<bool> NeedsGdprConsent() override { return needsGdprConsent; }
  bool InterstitialReady() override { return progress.interstitialLoadState == LoadState::Ready; }
  bool RewardedReady() override { return progress.rewardedLoadState == LoadState::Ready; }
  void LoadInterstitial() override;
  void LoadRewarded() override;
  void ShowInterstitial() override;
  void ShowRewarded() override;
  /// The simulation step.
  void Update() override;

  /// What a running game's save holds of the simulation: its loads, timers and readiness.
  struct Progress {
    LoadState interstitialLoadState = LoadState::None;
    LoadState rewardedLoadState = LoadState::None;
    float interstitialLoadTimer = 0.0f;
    float rewardedLoadTimer = 0.0f;
    bool interstitialRequested = false;
    bool rewardedRequested = false;
    float startTimer = 0.0f;
    float endTimer = 0.0f;
    bool sdkReady = false;
    static void Describe(Platform::TypeBuilder<Progress>& t);
  };
  Progress SavedProgress() const;
  /// Takes up a saved progress, and the overlay the save holds under the parent given at construction.
  void Resume(const Progress& p);

  static constexpr float loadFailureProbability = 0.0f;
  static constexpr float displayFailureProbability = 0.0f;
  static constexpr float rewardAcceptProbability = 1.0f;

  // For the dev overlay and tests.
  LoadState InterstitialLoadState() const { return progress.interstitialLoadState; }
  LoadState RewardedLoadState() const { return progress.rewardedLoadState; }
  float InterstitialLoadTimer() const { return progress.interstitialLoadTimer; }
  float RewardedLoadTimer() const { return progress.rewardedLoadTimer; }
  float StartTimer() const { return progress.startTimer; }
  float EndTimer() const { return progress.endTimer; }
  bool IsSdkReadyYet() const { return progress.sdkReady; }
  /// The overlay's parts (null before Start or once destroyed).
  Platform::Canvas* GetCanvas() const { return canvas.Get(); }
  Platform::Image* GetImage() const { return image.Get(); }
  Platform::Image* GetBannerImage() const { return bannerImage.Get(); }

 private:
  void StepLoad(LoadState& state, float& timer, float dt, const std::function<void()>& onFailed,
                const char* loadedLine);
  void RequestLoad(LoadState& state, float& timer);
  /// Takes a requested display of a ready unit off the unit and starts its timers; false when there is none.
  bool BeginDisplay(bool& requested, LoadState& state, const std::function<void()>& onFailed, float startSeconds);
  /// One draw of the shared generator; true with probability p (always at p = 1).
  bool Chance(float p);
  static void SetShown(const Platform::Ref<Platform::Image>& img, bool shown);

  Platform::World& world;
  Platform::Ref<Platform::Canvas> canvas;
  Platform::Ref<Platform::Image> image;
  Platform::Ref<Platform::Image> bannerImage;
  std::optional<bool> needsGdprConsent;
  Platform::Ref<Platform::Transform> parentTransform;
  // The simulation's state is what a save holds of it.
  Progress progress;
};

const char* ToString(AdSdkWrapperDummy::LoadState state);

}  // namespace Moxel

#pragma once
#include <cstdint>

#include "game/flow/ReactiveValue.h"
#include "platform/core/Component.h"
#include "platform/serialize/Response.h"

namespace Platform {
template <class T>
class TypeBuilder;
}

namespace Game {

/// The ad break between levels: Begin asks the ad policy for an interstitial and, once it has ended
/// (or was refused, or skipped), invokes finishedEvent, where the scene binds what follows. No ad is
/// asked for while the app is paused, before the ad layer is ready, or for the first AdSkipLevelCount
/// won levels. An ad that does not come on screen within beginTimeoutSeconds, or stays longer than
/// endTimeoutSeconds (unscaled time), is timed out, so the game never waits for ever.
class InterstitialBreak : public Platform::Behaviour {
 public:
  static void Describe(Platform::TypeBuilder<InterstitialBreak>& t);
  void Start() override;
  void Update() override;

  /// Starts the break; a second call while one runs is ignored.
  void Begin();
  bool IsRunning() const { return running; }
  bool IsAdOnScreen() const { return onScreen; }

 private:
  void Finish();

  Platform::Ref<IReadonlyReactiveValue<int>> levelNumber;
  float beginTimeoutSeconds = 5.0f;
  float endTimeoutSeconds = 40.0f;
  Platform::Response<> finishedEvent;
  bool running = false;
  bool onScreen = false;
  float waitedSeconds = 0.0f;
  uint32_t generation = 0;  // callbacks of an earlier break carry an older one and are ignored
};

}  // namespace Game

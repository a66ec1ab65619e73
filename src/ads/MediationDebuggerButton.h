#pragma once
#include "platform/core/Component.h"
#include "platform/reactive/Disposable.h"

namespace Game::UI {

/// A hidden gesture on the UI button of the same object: exactly five clicks, each within 500 ms of the
/// one before, open the mediation SDK's debugging screen (once the last 500 ms have passed quietly).
class MediationDebuggerButton : public Platform::Behaviour {
 public:
  void Awake() override;
  void OnDestroy() override;

  /// Quiet time that closes a batch of clicks, in seconds of scaled time.
  static constexpr float kBatchSeconds = 0.5f;
  static constexpr size_t kClicks = 5;

 private:
  Platform::Disposable subscription;
};

}  // namespace Game::UI

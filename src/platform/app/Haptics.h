#pragma once
#include <functional>
#include <vector>

#include "platform/core/System.h"

namespace Platform {

class World;

/// Vibration of the device in the hand, as patterns of on and off milliseconds. Off where the device
/// cannot vibrate (desktops; browsers without the Vibration API, iPhone Safari among them) and while
/// disabled by the player's setting.
class Haptics : public System {
 public:
  using Backend = std::function<void(const std::vector<int>& pattern)>;

  explicit Haptics(World& world);
  static Haptics& Of(World& world);

  bool IsAvailable() const { return static_cast<bool>(backend_); }
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  /// Replaces what vibrates (the page's Vibration API in the browser; tests record the calls).
  void SetBackend(Backend backend) { backend_ = std::move(backend); }

  /// A short tick. A tick within kTickGapSeconds of the last asked for is dropped, so a burst of
  /// swallows is felt as one buzz, not as a rattle.
  void Tick();
  /// A pattern (on, off, on, ... milliseconds): an upgrade, a win.
  void Play(const std::vector<int>& pattern);

  static constexpr int kTickMilliseconds = 12;
  static constexpr double kTickGapSeconds = 0.25;

 private:
  World& world_;
  Backend backend_;
  bool enabled_ = true;
  double lastTick_ = -1e9;
};

}  // namespace Platform

#pragma once
#include <string>

#include "game/flow/ReactiveValue.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {
template <class T>
class TypeBuilder;
class Image;
class Slider;
class Text;
}  // namespace Platform

namespace Game::UI {

/// The vacuum's power (1 to 4) and the way to the next upgrade: the power, a bar of the score toward
/// the next threshold and its label. When the power rises it pops, flashes the screen, shows a banner
/// and plays the upgrade sound.
class PowerBadge : public Platform::Behaviour {
 public:
  static void Describe(Platform::TypeBuilder<PowerBadge>& t);

  /// Subscribes to the power, the next threshold and the score for the life of the scene object.
  void Awake() override;
  void Update() override;

  /// "POWER 2", "next at 81" or "MAX POWER", and the bar's fraction, for a power, threshold and score.
  static std::string PowerLabel(int power);
  static std::string NextLabel(int nextUpgrade);
  static float NextProgress(int score, int nextUpgrade);

  /// Seconds the banner stays up after an upgrade.
  static constexpr float kBannerSeconds = 1.2f;

 private:
  void Refresh();
  void OnPower(int power);

  Platform::Ref<IntValue> power;
  Platform::Ref<IntValue> nextUpgrade;
  Platform::Ref<IntValue> score;
  Platform::Ref<Platform::Text> powerText;
  Platform::Ref<Platform::Text> nextText;
  Platform::Ref<Platform::Slider> progress;
  /// What pops at an upgrade (the badge's own object when unset).
  Platform::Ref<Platform::SceneObject> badge;
  /// A full-screen image flashed at an upgrade: its alpha jumps to flashAlpha and fades to 0.
  Platform::Ref<Platform::Image> flash;
  float flashAlpha = 0.55f;
  /// Shown for kBannerSeconds at an upgrade, with its text set to the new power's label.
  Platform::Ref<Platform::SceneObject> banner;
  Platform::Ref<Platform::Text> bannerText;
  /// Played through the sound manager at an upgrade.
  std::string upgradeSound = "Sounds/Se/upgrade";

  int shownPower = 0;
  float bannerLeft = 0.0f;
};

}  // namespace Game::UI

/*
 * Shows a power value and the progress to the next upgrade, driven by subscriptions made in Awake.
 * A change of threshold or score only runs Refresh, which reads the current values afresh, so it
 * does not matter which changed first. A change of power goes through OnPower, which compares it
 * with shownPower and starts the upgrade effects on a rise. Update then counts the banner down and
 * hides it.
 */
#include "game/ui/PowerBadge.h"

#include "platform/app/Haptics.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"  // Slider.h needs it complete
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "sound/SoundManager.h"

namespace Game::UI {

void PowerBadge::Describe(Platform::TypeBuilder<PowerBadge>& t) {
  t.Field("power", &PowerBadge::power)
      .Field("nextUpgrade", &PowerBadge::nextUpgrade)
      .Field("score", &PowerBadge::score)
      .Field("powerText", &PowerBadge::powerText)
      .Field("nextText", &PowerBadge::nextText)
      .Field("progress", &PowerBadge::progress)
      .Field("badge", &PowerBadge::badge)
      .Field("flash", &PowerBadge::flash)
      .Field("flashAlpha", &PowerBadge::flashAlpha)
      .Range(0, 1)
      .Field("banner", &PowerBadge::banner)
      .Field("bannerText", &PowerBadge::bannerText)
      .Field("upgradeSound", &PowerBadge::upgradeSound);
}

std::string PowerBadge::PowerLabel(int p) { return "POWER " + std::to_string(p); }

// The threshold must be exceeded, so the label names the score one above it: 80 gives "next at
// 81". Zero or less means there is no further upgrade.
std::string PowerBadge::NextLabel(int next) { return next > 0 ? "next at " + std::to_string(next + 1) : "MAX POWER"; }

// With a threshold of 80, a score of 40 gives 40/81, about 0.49, and 81 or more is held at 1. The
// early return also keeps a threshold of -1 from dividing by zero.
float PowerBadge::NextProgress(int s, int next) {
  if (next <= 0) return 1.0f;
  // The upgrade comes at the first score above the threshold: a full bar means the next swallow does it.
  return std::clamp(static_cast<float>(s) / static_cast<float>(next + 1), 0.0f, 1.0f);
}

void PowerBadge::Awake() {
  if (!power) {
    GetWorld().GetLog().Error(Label() + ": power is not set");
    return;
  }
  if (banner) banner->SetActive(false);
  Platform::SceneObject& owner = GetSceneObject();
  owner.AddDisposable(power->Subscribe([this](const int& p) { OnPower(p); }));
  if (nextUpgrade) owner.AddDisposable(nextUpgrade->Subscribe([this](const int&) { Refresh(); }));
  if (score) owner.AddDisposable(score->Subscribe([this](const int&) { Refresh(); }));
}

void PowerBadge::Refresh() {
  // Without a threshold source this falls to 0, which shows as the maximum: "MAX POWER" and a full
  // bar.
  const int next = nextUpgrade ? nextUpgrade->Value() : 0;
  if (powerText && power) powerText->SetText(std::to_string(power->Value()));
  if (nextText) nextText->SetText(NextLabel(next));
  if (progress) progress->SetValue(NextProgress(score ? score->Value() : 0, next));
}

void PowerBadge::OnPower(int p) {
  // A shownPower of 0 means nothing was shown yet: 0 to 1 is no upgrade, 1 to 2 is one, 3 to 1 is
  // not. Storing p before the early return lets the next rise from 1 count again.
  const bool upgraded = shownPower > 0 && p > shownPower;
  shownPower = p;
  Refresh();
  if (!upgraded) return;  // the first value, or a new level starting again at power 1
  Platform::Haptics::Of(GetWorld()).Play({40, 60, 40, 60, 80});

  Platform::World& world = GetWorld();
  auto* tweens = world.Get<Platform::Tweens>();
  Platform::SceneObject& pop = badge ? *badge : GetSceneObject();
  if (tweens) tweens->ScaleFrom(pop.GetTransform(), {1.45f, 1.45f, 1.0f}, 0.45f, Platform::Ease::OutBack);
  // Without tweens nothing would fade the image, so the flash is skipped rather than left covering
  // the screen.
  if (Platform::Image* f = flash.Get(); f && tweens) {
    f->GetSceneObject().SetActive(true);
    // From the flash's alpha to clear, whatever an earlier flash left: the image rests invisible.
    Platform::Ref<Platform::Image> ref(f);
    f->SetOpacity(flashAlpha);
    tweens->FloatTo(
        *f, [ref] { return ref ? ref->GetOpacity() : 0.0f; },
        [ref](float a) {
          if (ref) ref->SetOpacity(a);
        },
        0.0f, 0.45f, Platform::Ease::OutCubic);
  }
  if (banner) {
    banner->SetActive(true);
    if (bannerText) bannerText->SetText(PowerLabel(p) + "!");
    if (tweens) tweens->ScaleFrom(banner->GetTransform(), {0.3f, 0.3f, 1.0f}, 0.35f, Platform::Ease::OutBack);
    bannerLeft = kBannerSeconds;
  }
  if (auto* sound = Moxel::SoundManager::Instance(); sound && !upgradeSound.empty()) sound->PlaySe(upgradeSound);
}

void PowerBadge::Update() {
  // Zero or less means no countdown is running. DeltaTime follows the time scale, so a paused game
  // holds the banner.
  if (bannerLeft <= 0.0f) return;
  bannerLeft -= GetWorld().GetTime().DeltaTime();
  if (bannerLeft <= 0.0f && banner) banner->SetActive(false);
}

}  // namespace Game::UI

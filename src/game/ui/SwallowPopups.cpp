#include "game/ui/SwallowPopups.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Haptics.h"
#include "platform/core/World.h"
#include "platform/math/Exact.h"
#include "platform/render/Camera.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "sound/SoundManager.h"

namespace Game::UI {

void SwallowPopups::Describe(Platform::TypeBuilder<SwallowPopups>& t) {
  t.Field("score", &SwallowPopups::score)
      .Field("playerCreated", &SwallowPopups::playerCreated)
      .Field("popups", &SwallowPopups::popups)
      .Field("riseUnits", &SwallowPopups::riseUnits)
      .AtLeast(0)
      .Field("lifeSeconds", &SwallowPopups::lifeSeconds)
      .AtLeast(0)
      .Field("headHeight", &SwallowPopups::headHeight)
      .Field("headClearance", &SwallowPopups::headClearance)
      .AtLeast(0)
      .Field("popSound", &SwallowPopups::popSound)
      .Field("popVolume", &SwallowPopups::popVolume)
      .Range(-80, 0)
      .Field("chainSeconds", &SwallowPopups::chainSeconds)
      .AtLeast(0)
      .Field("pitchStep", &SwallowPopups::pitchStep)
      .AtLeast(0)
      .Field("maxSteps", &SwallowPopups::maxSteps)
      .AtLeast(0)
      .Field("mergeSeconds", &SwallowPopups::mergeSeconds)
      .AtLeast(0);
}

float SwallowPopups::PitchFor(int n) const {
  return Platform::Mathf::Pow(2.0f, static_cast<float>(std::clamp(n, 0, std::max(0, maxSteps))) * pitchStep / 12.0f);
}

void SwallowPopups::Awake() {
  state.assign(popups.size(), Popup{});
  for (auto& p : popups)
    if (p) p->GetSceneObject().SetActive(false);
  Platform::SceneObject& owner = GetSceneObject();
  if (playerCreated)
    owner.AddDisposable(playerCreated->Subscribe([this](Platform::SceneObject* const& o) {
      if (o) player = &o->GetTransform();
    }));
  if (!score) {
    GetWorld().GetLog().Error(Label() + ": score is not set");
    return;
  }
  owner.AddDisposable(score->Subscribe([this](const int& v) { OnScore(v); }));
}

void SwallowPopups::OnScore(int value) {
  // A save setting the score back is no swallow: the count goes on from the score it holds.
  if (GetWorld().IsRestoring()) {
    beforeLast = lastScore = value;
    return;
  }
  // A notification overtaken by a write inside it (the level resetting a winning score, when it heard
  // the score first) arrives after the reset: its gain is counted from the value before the reset.
  if (value != score->Value()) {
    if (value > beforeLast) Spawn(value - beforeLast);
    return;
  }
  const int gained = value - lastScore;
  beforeLast = lastScore;
  lastScore = value;
  if (gained > 0) Spawn(gained);
}

void SwallowPopups::Spawn(int points) {
  chained = sinceSwallow <= chainSeconds ? std::min(chained + 1, maxSteps) : 0;
  sinceSwallow = 0.0f;
  if (auto* sound = Moxel::SoundManager::Instance(); sound && !popSound.empty())
    sound->PlaySe(popSound, popVolume, false, false, PitchFor(chained));
  Platform::Haptics::Of(GetWorld()).Tick();
  if (state.empty()) return;
  // A burst grows one number instead of piling labels on each other; it starts its rise again.
  if (last < state.size() && state[last].age >= 0.0f && state[last].age < mergeSeconds && popups[last]) {
    Popup& p = state[last];
    p.points += points;
    p.age = 0.0f;
    popups[last]->SetText("+" + std::to_string(p.points));
    Place(last);
    return;
  }
  const size_t i = next;
  last = i;
  next = (next + 1) % state.size();
  Platform::Text* text = popups[i].Get();
  if (!text) return;
  text->SetText("+" + std::to_string(points));
  Popup& p = state[i];
  p.age = 0.0f;
  p.points = points;
  p.origin = {};
  if (Platform::Transform* t = player.Get()) {
    auto* camera = Platform::Camera::Main(GetWorld());
    auto* ui = GetWorld().Get<Platform::UiSystem>();
    if (camera && ui) {
      // The label's lower edge clears the character's top on screen (the higher of head and feet, as the
      // camera looks down), so the rise never covers the character.
      const Platform::Vector3 head =
          camera->WorldToScreenPoint(t->Position() + Platform::Vector3{0.0f, headHeight, 0.0f});
      const Platform::Vector3 feet = camera->WorldToScreenPoint(t->Position());
      const float unitsPerPixel = 1.0f / std::max(ui->ScaleFactorOf(text->GetSceneObject()), 1e-3f);
      float below = 0.0f;  // canvas units from the label's origin down to its lower edge
      if (auto* rt = text->GetSceneObject().GetComponent<Platform::RectTransform>())
        below = rt->GetSizeDelta().y * rt->GetPivot().y;
      p.origin = {head.x * unitsPerPixel, std::max(head.y, feet.y) * unitsPerPixel + headClearance + below};
    }
  }
  text->GetSceneObject().SetActive(true);
  Place(i);
}

void SwallowPopups::Place(size_t i) {
  Platform::Text* text = popups[i].Get();
  if (!text) return;
  const Popup& p = state[i];
  const float t = std::clamp(p.age / std::max(lifeSeconds, 0.01f), 0.0f, 1.0f);
  const float rise = 1.0f - (1.0f - t) * (1.0f - t);  // out-quad: quick up, then it drifts
  if (auto* rt = text->GetSceneObject().GetComponent<Platform::RectTransform>())
    rt->SetAnchoredPosition({p.origin.x, p.origin.y + riseUnits * rise});
  text->SetOpacity(1.0f - t * t * t);
  // A small pop as the label appears.
  const float s = t < 0.15f ? 1.0f + 0.35f * (1.0f - t / 0.15f) : 1.0f;
  text->GetTransform().SetLocalScale({s, s, 1.0f});
}

void SwallowPopups::Update() {
  const float dt = GetWorld().GetTime().DeltaTime();
  sinceSwallow += dt;
  for (size_t i = 0; i < state.size(); ++i) {
    Popup& p = state[i];
    if (p.age < 0.0f) continue;
    p.age += dt;
    if (p.age >= lifeSeconds) {
      p.age = -1.0f;
      if (popups[i]) popups[i]->GetSceneObject().SetActive(false);
      continue;
    }
    Place(i);
  }
}

}  // namespace Game::UI

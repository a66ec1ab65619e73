/*
 * Gives pedestrians and vehicles a random look in Awake, writing the result straight into the
 * renderers and objects they refer to. Looks are drawn from the cosmetic generator and the body
 * scale from the gameplay one, so the two sequences stay independent. Each generator's result
 * depends on the order of draws, so moving or adding one changes the looks that follow for the
 * same seed.
 */
#include "game/city/Appearance.h"

#include "platform/core/World.h"
#include "platform/render/HumanoidRenderer.h"
#include "platform/serialize/TypeRegistry.h"

namespace Game {

namespace {

// Returns null for an empty list, without using up a draw, or for an entry that is not set;
// callers then leave the material as it was. The index relies on the integer Range leaving out its
// upper bound.
template <class T>
T* Pick(Platform::Random& random, const std::vector<Platform::Ref<T>>& from) {
  if (from.empty()) return nullptr;
  return from[static_cast<size_t>(random.Range(0, static_cast<int>(from.size())))].Get();
}

float Between(Platform::Random& random, Platform::Vector2 range) { return random.Range(range.x, range.y); }

}  // namespace

void Outfit::Describe(Platform::TypeBuilder<Outfit>& t) {
  t.Field("humanoid", &Outfit::humanoid)
      .Field("shirts", &Outfit::shirts)
      .Field("skins", &Outfit::skins)
      .Field("legs", &Outfit::legs)
      .Field("hairs", &Outfit::hairs)
      .Field("extras", &Outfit::extras)
      .Field("hairStyles", &Outfit::hairStyles)
      .AtLeast(0)
      .Field("skirtChance", &Outfit::skirtChance)
      .Range(0, 1)
      .Field("capChance", &Outfit::capChance)
      .Range(0, 1)
      .Field("backpackChance", &Outfit::backpackChance)
      .Range(0, 1)
      .Field("scaleRange", &Outfit::scaleRange)
      .AtLeast(0)
      .Field("thicknessRange", &Outfit::thicknessRange)
      .AtLeast(0);
}

void Outfit::Awake() {
  if (GetWorld().IsRestoring()) return;  // the look drawn is in the save
  Platform::HumanoidRenderer* h = humanoid.Get();
  if (!h) {
    GetWorld().GetLog().Error(Label() + ": humanoid is not set");
    return;
  }
  Platform::Random& random = GetWorld().GetCosmeticRandom();
  // Slots: shirt, skin, legs, hair, extras; an empty list keeps what the template gave the slot.
  const std::vector<Platform::Ref<Platform::Material>>* lists[] = {&shirts, &skins, &legs, &hairs, &extras};
  for (size_t slot = 0; slot < 5; ++slot) {
    Platform::Material* m = Pick(random, *lists[slot]);
    if (!m) continue;
    // Grows the list just far enough and fills the gap with its last material. With one material
    // and a first pick for slot 3 it grows to four, and slots 1 and 2 repeat slot 0.
    if (h->materials.size() <= slot)
      h->materials.resize(slot + 1, h->materials.empty() ? nullptr : h->materials.back());
    h->materials[slot] = m;
  }
  if (!hairStyles.empty())
    h->hair = static_cast<Platform::HumanoidRenderer::Hair>(
        std::clamp(hairStyles[static_cast<size_t>(random.Range(0, static_cast<int>(hairStyles.size())))], 0, 3));
  // The number is drawn whatever the chance is, so tuning one chance does not shift the draws
  // after it.
  h->skirt = random.Value() < skirtChance;
  h->cap = random.Value() < capChance;
  h->backpack = random.Value() < backpackChance;
  h->thickness = Between(random, thicknessRange);
  // The size is the body the vacuum pulls and the triggers meet: it belongs to the play.
  const float s = Between(GetWorld().GetRandom(), scaleRange);
  // Multiplies the scale the object already has: 2 with a factor of 0.9 gives 1.8.
  GetTransform().SetLocalScale(GetTransform().LocalScale() * s);
}

void Livery::Describe(Platform::TypeBuilder<Livery>& t) {
  t.Field("variants", &Livery::variants).Field("painted", &Livery::painted).Field("paints", &Livery::paints);
}

void Livery::Awake() {
  if (GetWorld().IsRestoring()) return;  // the look drawn is in the save
  Platform::Random& random = GetWorld().GetCosmeticRandom();
  if (!variants.empty()) {
    const auto chosen = static_cast<size_t>(random.Range(0, static_cast<int>(variants.size())));
    for (size_t i = 0; i < variants.size(); ++i)
      if (variants[i]) variants[i]->SetActive(i == chosen);
  }
  // Drawn once and shared, so all painted renderers get the same paint.
  if (Platform::Material* paint = Pick(random, paints))
    for (auto& r : painted)
      if (r && r->GetMaterialCount() > 0) r->SetSharedMaterial(0, paint);
}

}  // namespace Game

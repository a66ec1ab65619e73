/*
 * Populates the streets once, in Awake. Each Spawn draws a direction, a way point and a fraction,
 * places a template copy between that point and its neighbour, and gives the copy's Person its
 * index, direction and loop. CarSpawner creates no objects and only takes draws. Both use the
 * gameplay generator, so the number and order of their draws affect what comes after them.
 */
#include "game/city/PeopleSpawner.h"

#include <algorithm>

#include "game/city/Person.h"
#include "platform/core/World.h"

namespace Game {

void PeopleSpawner::Describe(Platform::TypeBuilder<PeopleSpawner>& t) {
  t.Field("points", &PeopleSpawner::points)
      .Field("personTemplate", &PeopleSpawner::personTemplate)
      .Field("amount", &PeopleSpawner::amount)
      .AtLeast(0);
}

void PeopleSpawner::Awake() {
  if (GetWorld().IsRestoring()) return;  // the copies are in the save
  for (int i = 0; i < amount; ++i) Spawn();
}

void PeopleSpawner::Spawn() {
  Platform::World& world = GetWorld();
  Platform::Random& random = world.GetRandom();
  const int count = static_cast<int>(points.size());
  const int dir = random.Range(0, 2);
  const int idx = random.Range(0, count);
  // Wraps at both ends. With five points, 4 + 1 gives 0, while 0 - 1 stays -1 under % and is
  // turned into 4 below. The max avoids a division by zero on an empty list.
  int next = (dir == 1 ? idx - 1 : idx + 1) % std::max(count, 1);
  if (next == -1) next = count - 1;
  const float t = std::clamp(random.Range(0.0f, 1.0f), 0.0f, 1.0f);
  Platform::TemplateAsset* tmpl = personTemplate.Get();
  if (!tmpl || count == 0) {
    world.GetLog().Error(Label() + ": " + (tmpl ? "no way points" : "no person template"));
    return;
  }
  Platform::SceneObject* copy = tmpl->Instantiate(GetTransform().GetParent(), false);
  if (!copy) return;  // the template's load error is logged by the loader
  const Platform::Transform* p = points[static_cast<size_t>(idx)].Get();
  const Platform::Transform* q = points[static_cast<size_t>(next)].Get();
  // Linear between the two points: from x 0 to x 10 with t 0.3 the copy stands at 3.
  if (p && q) copy->GetTransform().SetPosition(p->Position() + (q->Position() - p->Position()) * t);
  Person* person = copy->GetComponent<Person>();
  if (!person) {
    world.GetLog().Error(Label() + ": template " + tmpl->Path() + " has no Game::Person on its root");
    return;
  }
  person->SetCurrentIdx(idx);
  person->SetIsCounter(dir == 1);
  std::vector<Platform::Ref<Platform::Transform>> loop = person->Points();
  loop.insert(loop.end(), points.begin(), points.end());
  person->SetPoints(std::move(loop));
}

void CarSpawner::Describe(Platform::TypeBuilder<CarSpawner>& t) {
  t.Field("points", &CarSpawner::points)
      .Field("carTemplates", &CarSpawner::carTemplates)
      .Field("amount", &CarSpawner::amount)
      .AtLeast(0);
}

void CarSpawner::Awake() {
  if (GetWorld().IsRestoring()) return;  // the generator's state is in the save
  Platform::Random& random = GetWorld().GetRandom();
  // The results are dropped, but the draws advance the generator: an amount of 10 makes 20 calls.
  // Without them, later draws from the same seed would differ.
  for (int i = 0; i < amount; ++i) {
    (void)random.Range(0, 2);
    (void)random.Range(0, static_cast<int>(points.size()));
  }
}

}  // namespace Game

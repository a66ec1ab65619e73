/*
 * Makes a scatter's refresh repeatable by seeding the world's random generator from the object's
 * name path. RefreshSeeded seeds, refreshes, and unless that failed or changed nothing, seeds
 * again and refreshes without forcing a restart. Its counts are the sums over both passes.
 */
#include "scatter/SeededRefresh.h"

#include "platform/core/World.h"
#include "scatter/ObjectScatter.h"

namespace ObjectScatter {

namespace {

uint32_t Fnv1a(const std::string& s) {
  uint32_t h = 2166136261u;
  // The unsigned char keeps bytes above 127 from being sign-extended, and the product wraps modulo
  // 2^32.
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

std::string ObjectPathOf(const Platform::SceneObject& obj) {
  std::string path = obj.Name();
  for (const Platform::Transform* t = obj.GetTransform().GetParent(); t; t = t->GetParent())
    path = t->GetSceneObject().Name() + "/" + path;
  return path;
}

// Renaming or reparenting the object, or renaming an ancestor, changes the path and so normally
// the seed.
uint32_t ScatterSeed(uint32_t seed, const Platform::SceneObject& obj) { return seed ^ Fnv1a(ObjectPathOf(obj)); }

SeededRefreshResult RefreshSeeded(ObjectScatter& scatter, uint32_t seed, bool fullRefresh) {
  SeededRefreshResult r;
  Platform::World& world = scatter.GetWorld();
  const uint32_t own = ScatterSeed(seed, scatter.GetSceneObject());
  world.GetRandom().Seed(own);
  r.ok = scatter.TryRefresh(fullRefresh, r.error);
  r.created += scatter.CreatedByLastRefresh();
  r.destroyed += scatter.DestroyedByLastRefresh();
  if (!r.ok) return r;
  // A pass that kept every copy drew exactly what a second one would: nothing more to do.
  if (!fullRefresh && r.created == 0 && r.destroyed == 0) return r;
  // The first pass advanced the generator, so the same seed is set again to restart the sequence.
  world.GetRandom().Seed(own);
  r.ok = scatter.TryRefresh(false, r.error);
  r.created += scatter.CreatedByLastRefresh();
  r.destroyed += scatter.DestroyedByLastRefresh();
  return r;
}

}  // namespace ObjectScatter

#pragma once
#include <cstdint>
#include <string>

namespace Platform {
class SceneObject;
}  // namespace Platform

namespace ObjectScatter {

class ObjectScatter;

/// The path of names of obj from its root ("Level01/Dressing/Ring00").
std::string ObjectPathOf(const Platform::SceneObject& obj);

/// The seed one scatter draws from: the refresh's seed mixed with the scatter's path, so that editing one
/// scatter leaves the others where they are.
uint32_t ScatterSeed(uint32_t seed, const Platform::SceneObject& obj);

/// What one seeded refresh did.
struct SeededRefreshResult {
  bool ok = false;
  std::string error;
  int created = 0;
  int destroyed = 0;
};

/// Refreshes as the level refresher does: seeded from ScatterSeed, then once more keeping the copies and
/// drawing their placement again from the same seed, so that refreshing the result changes nothing (a
/// first pass that created and destroyed nothing is already that result).
/// The caller keeps the copies out of the simulation (the scatter's object inactive meanwhile).
SeededRefreshResult RefreshSeeded(ObjectScatter& scatter, uint32_t seed, bool fullRefresh);

}  // namespace ObjectScatter

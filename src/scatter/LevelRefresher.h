#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/Physics.h"

namespace Platform {
class World;
class TypeRegistry;
}  // namespace Platform

namespace ObjectScatter {

/// Most copies one file holds, all its scatters together (each makes at most ObjectScatter::kMaxCopies).
inline constexpr size_t kMaxCopiesPerFile = 50000;

/// What a refresh of level files does.
struct RefreshOptions {
  /// The seed every scatter starts from (mixed with its object's path), so a refresh is reproducible.
  static constexpr uint32_t kDefaultSeed = 1;
  uint32_t seed = kDefaultSeed;
  /// Rebuild every copy (new templates picked) instead of keeping the copies that are there.
  bool fullRefresh = false;
  /// Write nothing; report the files that a refresh would change.
  bool check = false;
  /// Names or paths ("Level01/Dressing/ParkTrees") of the scatter objects to refresh; empty: all.
  std::vector<std::string> only;
  /// Resources folder the file's references resolve in; empty: the nearest enclosing folder named
  /// "resources", else fallbackResources.
  std::string resources;
  std::string fallbackResources;
  /// Registers the types the file may hold (the game's modules); the scatter types are added anyway.
  std::function<void(Platform::World&, Platform::TypeRegistry&)> registerTypes;
  /// Most copies the file may hold after the refresh.
  size_t maxCopies = kMaxCopiesPerFile;
};

/// The outcome of one file.
struct RefreshReport {
  enum class Status { Unchanged, Written, OutOfDate, Failed };
  Status status = Status::Failed;
  /// One line each: errors ("<file>: <object>: <reason>") or the summary.
  std::vector<std::string> lines;
  int scatters = 0;
  int created = 0;
  int destroyed = 0;
};

/// The physics of the refresher's world: ray casts are its whole workload, and the tree broadphase
/// answers them without visiting every box.
Platform::PhysicsDesc RefresherPhysics();

/// Loads a template file (a level) as inside the editor, without running the game's hooks, refreshes its
/// ObjectScatter components and writes the file back through the scene writer, so that the diff shows
/// only what the scatters changed. Every scatter is seeded from its own path and refreshed twice (the
/// second time keeping the copies), so that running it again on its own output changes nothing. Rays of
/// Colliders projection meet the level's own colliders, never the copies of a scatter. A refresh that
/// would write a file that no longer loads (a scatter placing the level itself, a copy pushed past the
/// float limit) or too many copies is refused. On any error the file is left as it was; a write goes
/// through WriteFileSafely.
RefreshReport RefreshLevelFile(const std::string& file, const RefreshOptions& options);

}  // namespace ObjectScatter

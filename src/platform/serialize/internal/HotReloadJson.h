#pragma once

namespace Platform {

class World;

/// Adds the world's HotReload (if it has none) and its handlers for data files: a changed asset file
/// gives the loaded asset its new fields in place, a changed template builds later instances from the
/// new file, and a changed file of the scene shown now loads the scene again. Each is checked in full
/// first; a file that fails is reported (file and place) and the last good version stays in use.
void InstallJsonHotReload(World& world);

}  // namespace Platform

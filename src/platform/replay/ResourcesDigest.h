#pragma once
#include <cstdint>
#include <string>

namespace Platform {

/// A digest of the game data a play of scene reads: relative paths and contents, in path order, of every
/// file under a resources folder but those only the screen uses (fonts, images, shaders, text) and the
/// other scenes. A replay records it, so a play recorded against other data is
/// noticed before it runs, while a page that packs a smaller font or a store build without the
/// development scenes still plays the desktop's replays. Hidden files and editor left-overs ("*~",
/// "*.swp", "*.tmp") do not count. 0 when the folder cannot be read.
uint64_t ResourcesDigest(const std::string& resourcesRoot, const std::string& scene);

}  // namespace Platform

#pragma once
#include <cstdint>
#include <string>

namespace Platform {

/// A digest of every file under a resources folder: relative paths and contents, in path order. Hidden
/// files and editor left-overs ("*~", "*.swp", "*.tmp") do not count. A replay records it, so a play
/// recorded against other data is noticed before it runs. 0 when the folder cannot be read.
uint64_t ResourcesDigest(const std::string& resourcesRoot);

}  // namespace Platform

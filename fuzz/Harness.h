#pragma once
// Shared by the fuzz targets: a world set up like the game's, and the checks every target makes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/World.h"
#include "platform/log/LogCapture.h"
#include "platform/serialize/TypeRegistry.h"

namespace FuzzSupport {

/// A fresh headless world with every module of the game registered and the shipped resources folder,
/// so references in fuzzed files resolve to real assets. Its log is captured, not printed.
class GameWorld {
 public:
  GameWorld();
  /// Runs frames of a fixed 1/60 s.
  void Step(int frames);

  Platform::World world;
  Platform::TypeRegistry& types;
  Platform::LogCapture log;
};

/// The shipped resources folder.
const std::string& ResourcesDir();
/// The input as text.
std::string Text(const uint8_t* data, size_t size);
/// Aborts unless a load error starts with the name of the file it is about: every error must say where.
void ExpectNamed(const std::string& error, const std::string& display);

}  // namespace FuzzSupport

#pragma once
#include <vector>

#include "platform/core/Asset.h"
#include "platform/serialize/TypeRegistry.h"

namespace Game {

/// The level templates of one bundle, in play order; each template's root carries a Level.
class LevelBundle : public Platform::Asset {
 public:
  std::vector<Platform::Ref<Platform::TemplateAsset>> Levels;

  static void Describe(Platform::TypeBuilder<LevelBundle>& t) { t.Field("Levels", &LevelBundle::Levels); }
};

}  // namespace Game

#include "game/ui/LevelNumberText.h"

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace Game::UI {

void LevelNumberText::Describe(Platform::TypeBuilder<LevelNumberText>& t) {
  t.Field("levelText", &LevelNumberText::levelText).Method("Set", &LevelNumberText::Set);
}

void LevelNumberText::Set(int level) {
  if (!levelText) {
    GetWorld().GetLog().Error(Label() + ": levelText is not set");
    return;
  }
  // Widened first so the largest level number does not overflow when shown counted from 1.
  levelText->SetText("Level " + std::to_string(static_cast<long long>(level) + 1));
}

}  // namespace Game::UI

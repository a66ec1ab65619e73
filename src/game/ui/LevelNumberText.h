#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {
template <class T>
class TypeBuilder;
class Text;
}  // namespace Platform

namespace Game::UI {

/// The level label: shows the level number counted from 1.
class LevelNumberText : public Platform::Behaviour {
 public:
  /// Sets the label to "Level {level + 1}".
  void Set(int level);

  static void Describe(Platform::TypeBuilder<LevelNumberText>& t);

 private:
  Platform::Ref<Platform::Text> levelText;
};

}  // namespace Game::UI

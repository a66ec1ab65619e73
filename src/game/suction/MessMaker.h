#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/serialize/TypeRegistry.h"

class MessMakerPoole;

/// Scatters clutter from its pool around itself, at its own height, when the player enters its trigger
/// volume, and hides it again when the player leaves.
class MessMaker : public Platform::Behaviour {
 public:
  /// The pool to draw from.
  Platform::Ref<MessMakerPoole> messMakerPoole;
  /// Copies placed per visit of the player.
  int Number = 0;
  /// Largest offset along x and along z, in whole units.
  int Range = 0;

  /// The copies placed for the current (or last) visit.
  const std::vector<Platform::Ref<Platform::SceneObject>>& PlacedObjects() const { return placed; }
  bool IsPlayerInside() const { return active; }

  void Awake() override;
  void OnTriggerEnter(Platform::Collider& other) override;
  void OnTriggerExit(Platform::Collider& other) override;

  static void Describe(Platform::TypeBuilder<MessMaker>& t) {
    t.Field("messMakerPoole", &MessMaker::messMakerPoole)
        .Field("Number", &MessMaker::Number)
        .AtLeast(0)
        .Field("Range", &MessMaker::Range)
        .AtLeast(0);
  }

 private:
  bool IsThePlayer(Platform::Collider& other) const;

  std::vector<Platform::Ref<Platform::SceneObject>> placed;
  bool active = false;
};

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/GameEvents.h"
#include "game/flow/ReactiveValue.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"

namespace Platform {
template <class T>
class TypeBuilder;
class Text;
class Transform;
}  // namespace Platform

namespace Game::UI {

/// Feedback per swallow, read off the score: a "+N" label that rises from just above the character's
/// head and fades, and a pop whose pitch climbs while swallows follow each other closely.
class SwallowPopups : public Platform::Behaviour {
 public:
  static void Describe(Platform::TypeBuilder<SwallowPopups>& t);

  /// Subscribes to the score and to the player-created channel for the life of the scene object.
  void Awake() override;
  void Update() override;

  /// The pop's speed factor after `chained` swallows in close succession (0: the first).
  float PitchFor(int chained) const;

 private:
  struct Popup {
    float age = -1.0f;         // < 0: free
    Platform::Vector2 origin;  // canvas units from the bottom left
    int points = 0;
  };
  void OnScore(int value);
  void Spawn(int points);
  void Place(size_t index);

  Platform::Ref<IntValue> score;
  Platform::Ref<SceneObjectEventBroadcaster> playerCreated;
  /// The labels, reused in turn; each needs a RectTransform anchored at the canvas's bottom left.
  std::vector<Platform::Ref<Platform::Text>> popups;
  /// Canvas units a label rises, over its life of lifeSeconds.
  float riseUnits = 90.0f;
  float lifeSeconds = 0.9f;
  /// World units above the character's feet of the top of its head.
  float headHeight = 2.4f;
  /// Canvas units between the character's top on screen and the lower edge of a label as it starts.
  float headClearance = 8.0f;
  std::string popSound = "Sounds/Se/pop";
  float popVolume = -4.0f;
  /// A swallow within chainSeconds of the last raises the pitch by pitchStep semitones, up to maxSteps.
  float chainSeconds = 1.2f;
  float pitchStep = 1.0f;
  int maxSteps = 12;
  /// A swallow while the last label is younger than this adds to it rather than raising another.
  float mergeSeconds = 0.35f;

  Platform::Ref<Platform::Transform> player;
  std::vector<Popup> state;
  size_t next = 0;
  size_t last = SIZE_MAX;
  int lastScore = 0;
  int beforeLast = 0;
  int chained = -1;
  float sinceSwallow = 1e9f;
};

}  // namespace Game::UI

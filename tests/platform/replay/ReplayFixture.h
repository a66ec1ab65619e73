#pragma once
// A small world for record-and-replay tests: a walker that moves while the right arrow is held and
// draws a new speed from the gameplay generator on each press of the pointer.
#include <gtest/gtest.h>

#include "platform/serialize/TypeRegistry.h"
#include "support/TestWorld.h"

namespace ReplayTests {

class Walker : public Platform::Behaviour {
 public:
  float speed = 1.0f;
  int steps = 0;
  Platform::Ref<Platform::Transform> target;
  float tint = 0.0f;  // look only
  /// Run-time state: presses seen (declared for the state hash, never in files).
  int Presses() const { return presses_; }
  void Update() override {
    const Platform::Input& in = GetWorld().GetInput();
    if (in.GetMouseButtonDown(0)) {
      speed = GetWorld().GetRandom().Range(1.0f, 2.0f);
      ++presses_;
    }
    if (in.GetKey(Platform::Key::RightArrow)) {
      GetTransform().SetLocalPosition(GetTransform().LocalPosition() + Platform::Vector3{speed / 60.0f, 0, 0});
      ++steps;
    }
  }
  static void Describe(Platform::TypeBuilder<Walker>& t) {
    t.Field("speed", &Walker::speed).Field("steps", &Walker::steps).Field("target", &Walker::target);
    t.Field("tint", &Walker::tint).LookOnly();
    t.State("presses", &Walker::Presses);
  }
  int presses_ = 0;
};

/// Two walkers, the second of them one of two siblings called "Legs".
inline constexpr const char* kScene = R"({"objects": [
  {"name": "Street", "children": [
    {"name": "Legs", "components": [{"type": "Test::Walker", "target": {"object": "Street/Sign"}}]},
    {"name": "Legs", "position": [0, 0, 2], "components": [{"type": "Test::Walker", "speed": 1.5}]},
    {"name": "Sign", "position": [3, 0, 0]}]}]})";

struct ReplayWorld : TestSupport::TestWorld {
  ReplayWorld() {
    types.Component<Walker>("Test::Walker");
    roots = Build(kScene);
  }
  Walker* SecondWalker() { return roots[0]->GetTransform().GetChild(1)->GetSceneObject().GetComponent<Walker>(); }
  std::vector<Platform::SceneObject*> roots;
};

inline Platform::InputEvent KeyEvent(Platform::InputEvent::Type type, Platform::Key key) {
  Platform::InputEvent e;
  e.type = type;
  e.key = key;
  return e;
}

inline Platform::InputEvent PointerEvent(Platform::InputEvent::Type type, float x, float y, int button = 0) {
  Platform::InputEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.button = button;
  return e;
}

}  // namespace ReplayTests

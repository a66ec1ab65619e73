#pragma once
// A world with the flow types, the fixture resources of tests/data/flow and a Recorder component whose
// bindable methods write what they receive into a shared list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/FlowModule.h"
#include "support/TestWorld.h"

namespace FlowTest {

/// Answers responses by appending a line per call to Recorder::lines.
class Recorder : public Platform::Behaviour {
 public:
  static std::vector<std::string> lines;
  void OnVoid() { lines.push_back(Name() + " void"); }
  void OnBool(bool v) { lines.push_back(Name() + (v ? " true" : " false")); }
  void OnInt(int v) { lines.push_back(Name() + " " + std::to_string(v)); }
  void OnObject(Platform::SceneObject* o) { lines.push_back(Name() + " " + (o ? o->Name() : "null")); }
  static void Describe(Platform::TypeBuilder<Recorder>& t) {
    t.Method("OnVoid", &Recorder::OnVoid)
        .Method("OnBool", &Recorder::OnBool)
        .Method("OnInt", &Recorder::OnInt)
        .Method("OnObject", &Recorder::OnObject);
  }

 private:
  std::string Name() const { return GetSceneObject().Name(); }
};
inline std::vector<std::string> Recorder::lines;

inline std::string FixtureRoot(const char* sub = "resources") {
  return std::string(DUSTOPOLIS_TEST_DATA_DIR) + "/flow/" + sub;
}

class FlowFixture : public ::testing::Test {
 protected:
  explicit FlowFixture(const std::string& root = FixtureRoot()) : tw(root) {
    Game::RegisterFlow(tw.world, tw.types);
    tw.types.Component<Recorder>("Test::Recorder");
    Recorder::lines.clear();
  }
  template <class T>
  T* Load(const std::string& path) {
    T* t = tw.Res().Load<T>(path);
    EXPECT_NE(t, nullptr) << path;
    return t;
  }
  Platform::SceneObject* BuildOne(const std::string& objectJson) {
    auto roots = tw.Build(R"({"objects": [)" + objectJson + "]}");
    return roots.empty() ? nullptr : roots[0];
  }
  // Each press is released first, so it is a fresh down edge in the next frame.
  void Press(Platform::Key key) {
    Platform::InputEvent e;
    e.key = key;
    e.type = Platform::InputEvent::Type::KeyUp;
    tw.world.GetInput().Queue(e);
    e.type = Platform::InputEvent::Type::KeyDown;
    tw.world.GetInput().Queue(e);
  }
  void Tap() {
    Platform::InputEvent e;
    e.x = 10;
    e.y = 10;
    e.type = Platform::InputEvent::Type::PointerUp;
    tw.world.GetInput().Queue(e);
    e.type = Platform::InputEvent::Type::PointerDown;
    tw.world.GetInput().Queue(e);
  }

  TestSupport::TestWorld tw;
};

}  // namespace FlowTest

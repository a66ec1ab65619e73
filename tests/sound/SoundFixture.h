#pragma once
// A world with the sound module, a fake clip loader and one sound manager built from scene JSON.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "sound/Channel.h"
#include "sound/ClipManager.h"
#include "sound/FakeClipLoader.h"
#include "sound/SoundManager.h"
#include "sound/SoundModule.h"
#include "support/TestWorld.h"

namespace TestSupport {

struct SoundFixture : ::testing::Test {
  static constexpr float kDt = 0.125f;  // exact in binary, so delays and fades land on frames

  TestWorld tw;
  FakeClipLoader* loader = nullptr;
  Moxel::SoundManager* sm = nullptr;

  void SetUp() override {
    Moxel::RegisterSound(tw.world, tw.types);
    loader = &tw.world.AddSystem(std::make_unique<FakeClipLoader>(tw.world));
    tw.world.Alias<Moxel::ClipLoader>(*loader);
  }
  /// Builds the manager; fields is extra JSON for the component (", \"muted\": true").
  Moxel::SoundManager& Make(const std::string& fields = "") {
    auto roots =
        tw.Build(R"({"objects": [{"name": "Sound", "components": [{"type": "Moxel::SoundManager")" + fields + "}]}]}");
    sm = roots.at(0)->GetComponent<Moxel::SoundManager>();
    return *sm;
  }
  void Frames(int n = 1) { tw.Step(n, kDt); }
  /// Puts loaded clips of that length in the manager's cache, so requests for them start at once.
  void Cache(const std::string& name, float seconds) {
    loader->Ready(name, seconds);
    sm->GetClipManager()->Load(name);
    sm->GetClipManager()->ManualUpdate(0.0f);
  }
  const Moxel::SoundManager::Channel& Se(int i) const { return sm->SeChannel(i); }
  const Moxel::SoundManager::Channel& Bgm(int i) const { return sm->BgmChannel(i); }
  static std::string NameOf(const Moxel::SoundManager::Channel& c) { return c.ClipName() ? *c.ClipName() : "(none)"; }
  static float Gain(const Moxel::SoundManager::Channel& c) { return c.Source()->GetVolume(); }
};

}  // namespace TestSupport

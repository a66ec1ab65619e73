#pragma once
// The game UI's test world: the UI's resources folder, the flow, UI, particle, sound and game-UI types,
// and a clip loader whose clips are ready at once.
#include <memory>
#include <string>

#include "game/flow/FlowModule.h"
#include "game/ui/GameUiModule.h"
#include "platform/particles/ParticlesModule.h"
#include "platform/ui/UiModule.h"
#include "sound/FakeClipLoader.h"
#include "sound/SoundModule.h"
#include "support/TestWorld.h"

namespace TestSupport {

/// Registers the game UI's types in tw and returns the clip loader, so a test can make clips ready.
inline FakeClipLoader& InstallGameUi(TestWorld& tw) {
  Game::RegisterFlow(tw.world, tw.types);
  Platform::RegisterUi(tw.world, tw.types);
  Platform::RegisterParticles(tw.world, tw.types);
  Moxel::RegisterSound(tw.world, tw.types);
  Game::RegisterGameUi(tw.world, tw.types);
  auto& loader = tw.world.AddSystem(std::make_unique<FakeClipLoader>(tw.world));
  tw.world.Alias<Moxel::ClipLoader>(loader);
  return loader;
}

}  // namespace TestSupport

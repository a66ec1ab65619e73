/*
 * Makes a world able to play sound: the types are registered first, then the system and its file
 * loaders.
 */
#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

void RegisterAudio(World& world, TypeRegistry& types) {
  types.Abstract<AudioClip>("Platform::AudioClip");
  types.Component<AudioSource>("Platform::AudioSource");
  // A second call ends here, so the system and loaders are not added twice.
  if (world.Get<AudioSystem>()) return;
  world.AddSystem(std::make_unique<AudioSystem>(world));
  InstallAudioLoaders(world);
}

}  // namespace Platform

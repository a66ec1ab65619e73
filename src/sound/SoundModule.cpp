/*
 * Registers the audio layer, then the sound manager under the type name that a scene can use.
 */
#include "sound/SoundModule.h"

#include "platform/audio/AudioModule.h"
#include "platform/serialize/TypeRegistry.h"
#include "sound/SoundManager.h"

namespace Moxel {

void RegisterSound(Platform::World& world, Platform::TypeRegistry& types) {
  Platform::RegisterAudio(world, types);
  types.Component<SoundManager>("Moxel::SoundManager");
}

}  // namespace Moxel

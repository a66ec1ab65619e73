#pragma once

namespace Platform {

class World;
class TypeRegistry;

/// Registers the audio types (Platform::AudioSource, Platform::AudioClip), the .wav/.ogg resource loaders
/// and the AudioSystem on its null backend, if missing. Windowed runs then call AudioSystem::OpenDevice.
void RegisterAudio(World& world, TypeRegistry& types);

}  // namespace Platform

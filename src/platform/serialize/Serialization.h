#pragma once
// The serialization services for code that does not handle JSON itself: the game, its tools' main()s and
// tests. SceneReader.h and SceneWriter.h are the JSON side.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"

namespace Platform {

class TypeRegistry;

/// Adds the type registry and the resource loaders (JSON assets and templates) to a world, if missing,
/// with resources read from resourcesRoot. Returns the registry for the caller's type registrations.
TypeRegistry& InstallSerialization(World& world, const std::string& resourcesRoot);

/// Unloads the current scene and builds "Scenes/<name>". On a load error logs one line naming the file
/// and the JSON pointer, leaves nothing of the broken scene behind, and returns false.
bool LoadScene(World& world, std::string_view name);

/// Builds the objects of a scene document given as text ({"objects": [...]}) and returns the roots;
/// throws LoadError naming displayFile and the place.
std::vector<SceneObject*> BuildSceneFromText(World& world, const std::string& text, const std::string& displayFile);

}  // namespace Platform

#pragma once
// The serialization services for code that does not handle JSON itself: the game, its tools' main()s and
// tests. SceneReader.h and SceneWriter.h are the JSON side.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"

namespace Platform {

class JsonTemplate;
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

/// The text of a scene file holding roots as they are now, in full (the objects of template instances
/// with their current fields, rotations as exact quaternions), so that BuildSceneFromText builds them
/// again as they are. What no serialized field holds (run-time state) is not in it.
std::string WriteSceneSnapshot(World& world, const std::vector<SceneObject*>& roots);

/// Carries the run-time state of the assets loaded in both worlds (those declared with a setter: a score,
/// the game state) from one world to the other, as a save of the running game keeps it beside the scene.
void CopyAssetStates(World& from, World& to);

/// Editors: objects of a file (roots fileRoots) written as the file would hold them, as {"objects": [...]},
/// and one such object built again under parent without running hooks, its references resolved in the
/// file; throws LoadError.
std::string WriteObjectsAsFile(World& world, const std::vector<SceneObject*>& fileRoots,
                               const std::vector<SceneObject*>& objects);
SceneObject* BuildObjectFromText(World& world, const std::string& text, const std::string& displayFile,
                                 Transform* parent, const std::vector<SceneObject*>& fileRoots);
/// The same form for one new instance of the template at templatePath ("Templates/Props/Bench").
std::string WriteInstanceAsFile(const std::string& templatePath);

/// Makes the template at a resource path ("Levels/Level01") build from text from now on, as a hot reload
/// does (an editor plays its unsaved file so); throws LoadError when the text does not parse.
void ReplaceTemplateText(World& world, const std::string& path, const std::string& text);

/// A template file kept as it was read, for tools that build it, change what they built and save it
/// back: every value that still equals the file keeps the file's text, so the diff shows only the change.
/// The text in the layout the writer saves (two-space indent, plain arrays on one line, keys in file
/// order); throws LoadError "<displayFile>: line L, column C: <reason>" when it does not parse.
std::string CanonicalText(const std::string& text, const std::string& displayFile);

class TemplateFile {
 public:
  /// Parses text; throws LoadError "<displayFile>: line L, column C: <reason>".
  TemplateFile(const std::string& text, const std::string& displayFile);
  ~TemplateFile();
  TemplateFile(const TemplateFile&) = delete;
  TemplateFile& operator=(const TemplateFile&) = delete;
  /// Builds the file's root under parent without running creation hooks; throws LoadError.
  SceneObject* BuildNested(World& world, Transform* parent) const;
  /// Builds every root of the file (a scene or a template) without running creation hooks; throws LoadError.
  std::vector<SceneObject*> BuildRoots(World& world) const;
  /// The file's text (canonical layout) with roots as they are now.
  std::string Write(World& world, const TypeRegistry& types, const std::vector<SceneObject*>& roots) const;

 private:
  std::unique_ptr<JsonTemplate> template_;
};

}  // namespace Platform

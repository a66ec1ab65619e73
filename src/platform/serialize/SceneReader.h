#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/World.h"
#include "platform/serialize/Json.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

/// A template file (*.template.json) kept as parsed JSON and built on each instantiation.
class JsonTemplate : public TemplateAsset {
 public:
  JsonTemplate(Json doc, std::string displayFile)
      : doc_(std::move(doc)), parsed_(true), file_(std::move(displayFile)) {}
  /// A template whose file is read and parsed when it is first used: a level bundle names every level,
  /// and the start needs only one of them.
  static std::unique_ptr<JsonTemplate> FromFile(std::string file, std::string displayFile);
  SceneObject* Instantiate(Transform* parent, bool worldPositionStays = false) override;
  /// Builds without running creation hooks, for an instance placed inside another file.
  SceneObject* BuildNested(World& world, Transform* parent);
  /// The parsed file; throws LoadError (naming the file and the place) when it cannot be read.
  const Json& Document() const;
  /// Takes a new document (a hot reload); later instances are built from it.
  void Replace(Json doc) {
    doc_ = std::move(doc);
    parsed_ = true;
    parseError_.clear();
  }
  const std::string& DisplayFile() const { return file_; }

 private:
  mutable Json doc_;
  mutable bool parsed_ = false;
  mutable std::string parseError_;  // kept so that a broken file is read once
  std::string source_;              // the file to parse on first use
  std::string file_;
  std::string reportedFailure_;  // the last build error logged, so a repeat is not logged again
};

/// Reads scenes (*.scene.json), templates (*.template.json) and data assets (*.asset.json).
///
/// Object: {"name", "tag", "layer", "active", "persistent", "position", "rotation" (Euler degrees, or a
///          quaternion [x, y, z, w]),
///          "scale", "components": [{"type": "Game::Player", "enabled": true, <fields>}], "children": [...]}
/// Instance of a template: {"template": "Templates/Car", "name", "tag", "layer", "active", "position",
///          "rotation", "scale", "overrides": [{"object": "Body", "component": "Game::Car", "fields": {...}}]}
/// Scene and template files: {"objects": [...]} (a template has exactly one root).
/// Asset files: {"type": "Game::IntValue", <fields>}.
class SceneReader {
 public:
  /// Adds the JSON loaders (assets and templates) to the world's Resources.
  static void InstallLoaders(World& world);
  /// Unloads the current scene and builds "Scenes/<name>". On a load error logs one line naming the file
  /// and the JSON pointer, leaves nothing of the broken scene behind, and returns false.
  static bool LoadScene(World& world, std::string_view name);
  /// Builds the objects of a scene document (already parsed); throws LoadError.
  static std::vector<SceneObject*> BuildScene(World& world, const Json& doc, const std::string& displayFile);
  /// Builds the objects of a scene document without running any hook (for tools that edit it); throws
  /// LoadError, leaving nothing behind.
  static std::vector<SceneObject*> BuildSceneAsleep(World& world, const Json& doc, const std::string& displayFile);
  /// Builds the one object of {"objects": [<object>]} under parent without running any hook; its
  /// references to objects resolve in resolveIn (the roots of the file it joins), then in itself.
  static SceneObject* BuildObjectAsleep(World& world, const Json& doc, const std::string& displayFile,
                                        Transform* parent, const std::vector<SceneObject*>& resolveIn);
  /// Builds a scene document without running any hook and removes it again: throws the LoadError that
  /// loading it would give, and leaves the world as it was either way.
  static void CheckScene(World& world, const Json& doc, const std::string& displayFile);
  /// Reads an asset document into a new asset; throws LoadError.
  static std::unique_ptr<Asset> ReadAsset(World& world, const Json& doc, const std::string& displayFile);
  /// Parses text; throws LoadError "<file>: line L, column C: <reason>" on malformed or truncated JSON.
  static Json Parse(const std::string& text, const std::string& displayFile);
  static Json ParseFile(const std::string& file, const std::string& displayFile);
  /// Reads the fields of a registered type from an object of fields; extra keys listed in skip are ignored.
  static void ReadFields(const Json& j, Object& target, const TypeInfo& info, ReadContext& ctx,
                         std::initializer_list<std::string_view> skip = {});
};

}  // namespace Platform

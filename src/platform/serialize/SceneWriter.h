#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/serialize/Json.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

/// Writes scene objects back as scene or template JSON. Given the document they were read from, a value
/// that still equals what the file said keeps the file's text, and keys appear in the file's order, so an
/// unchanged load saves back byte-identically; new objects and changed values are written canonically.
class SceneWriter {
 public:
  /// File: what a person wrote comes back (template instances as references with their overrides,
  /// rotations in degrees). Snapshot: a running scene that reads back as it is now: every object of an
  /// instance in full, with its current fields, and rotations as exact quaternions.
  enum class Mode { File, Snapshot };
  explicit SceneWriter(const TypeRegistry& types, Mode mode = Mode::File) : types_(types), mode_(mode) {}
  ~SceneWriter();
  SceneWriter(const SceneWriter&) = delete;
  SceneWriter& operator=(const SceneWriter&) = delete;
  /// {"objects": [...]} for the given roots; original is the document they came from (or null).
  Json WriteFile(World& world, const std::vector<SceneObject*>& roots, const Json* original) const;
  Json WriteObject(World& world, const SceneObject& obj, const Json* original, const WriteContext& ctx) const;
  /// Fields of an asset (with its "type"), merged with the original document like objects.
  Json WriteAsset(World& world, const Asset& asset, const Json* original) const;

 private:
  Json WriteComponent(World& world, const Component& c, const Json* original, const WriteContext& ctx) const;
  Json WriteFields(World& world, const Object& obj, const TypeInfo& info, Json out, const Json* original,
                   const WriteContext& ctx) const;
  /// The overrides of a template instance: the file's, with the fields that now differ from a fresh build
  /// of the template (SceneWriterOverrides.cpp).
  Json WriteOverrides(World& world, const SceneObject& instance, const Json* original, const WriteContext& ctx) const;
  SceneObject* FreshInstance(World& world, const std::string& path) const;
  const TypeRegistry& types_;
  Mode mode_;
  // Fresh builds of the templates met while writing, compared with their instances; gone with the writer.
  mutable std::map<std::string, Ref<SceneObject>> fresh_;
  mutable World* freshWorld_ = nullptr;
};

}  // namespace Platform

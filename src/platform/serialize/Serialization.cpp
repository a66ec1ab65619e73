/*
 * Wraps SceneReader and SceneWriter so that callers deal in text, worlds and objects instead of
 * JSON. InstallSerialization comes first, since the snapshot and object writers take the type
 * registry from the world and dereference it. Text is parsed before anything is built or replaced,
 * so malformed input throws with the world unchanged. TemplateFile keeps its parsed document and
 * uses it twice: to build the objects, and as the original against which they are written back.
 */
#include "platform/serialize/Serialization.h"

#include "platform/resources/Resources.h"
#include "platform/serialize/JsonCodec.h"
#include "platform/serialize/SceneReader.h"
#include "platform/serialize/SceneWriter.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/serialize/internal/HotReloadJson.h"

namespace Platform {

TypeRegistry& InstallSerialization(World& world, const std::string& resourcesRoot) {
  // Set on every call, even when the systems below already exist, so a repeated call changes the
  // root.
  world.SetResourcesRoot(resourcesRoot);
  TypeRegistry* types = world.Get<TypeRegistry>();
  // Each system is added only if missing, so a second call does not register the types or loaders
  // twice.
  if (!types) {
    types = &world.AddSystem(std::make_unique<TypeRegistry>());
    world.Alias<TypeNames>(*types);
    // Scene objects are valid response targets: an event list can show or hide an object.
    TypeBuilder<SceneObject> b(*types, types->Abstract<SceneObject>("Platform::SceneObject"));
    b.Method("SetActive", &SceneObject::SetActive);
  }
  if (!world.Get<Resources>()) {
    world.AddSystem(std::make_unique<Resources>(world));
    // The loaders are added to the world's Resources, which therefore has to exist by now.
    SceneReader::InstallLoaders(world);
    InstallJsonHotReload(world);
  }
  return *types;
}

bool LoadScene(World& world, std::string_view name) { return SceneReader::LoadScene(world, name); }

std::vector<SceneObject*> BuildSceneFromText(World& world, const std::string& text, const std::string& displayFile) {
  return SceneReader::BuildScene(world, SceneReader::Parse(text, displayFile), displayFile);
}

std::string CanonicalText(const std::string& text, const std::string& displayFile) {
  // Parses and prints without building anything, so it needs no world and does not check types or
  // fields.
  return DumpJson(SceneReader::Parse(text, displayFile));
}

std::string WriteSceneSnapshot(World& world, const std::vector<SceneObject*>& roots) {
  // With no original to follow, values equal to their defaults are left out and the rest is
  // written canonically.
  return DumpJson(
      SceneWriter(*world.Get<TypeRegistry>(), SceneWriter::Mode::Snapshot).WriteFile(world, roots, nullptr));
}

void CopyAssetStates(World& from, World& to) {
  const TypeRegistry* types = from.Get<TypeRegistry>();
  if (!types || !to.Get<TypeRegistry>()) return;
  const WriteContext out(*types, from.Roots());
  ReadContext in(to, *to.Get<TypeRegistry>(), "saved asset state");
  from.ForEachAsset([&](const Asset& asset) {
    const TypeInfo* info = types->TypeOf(asset);
    // Assets are paired by resource path, so one without a path, or one not loaded in the target
    // world, is passed over.
    Asset* target = asset.Path().empty() ? nullptr : to.FindAsset(asset.Path());
    // Both assets are looked up in the source registry, so the check holds only when they have the
    // same registered type. The state accessors below rely on that.
    if (!info || !target || types->TypeOf(*target) != info) return;
    std::vector<std::pair<const FieldInfo*, const TypeInfo*>> states;
    info->AllStates(states);
    for (const auto& [state, owner] : states) {
      const FieldInfo& field = *state;  // clang 14 cannot capture a structured binding
      // References would need the scene's paths resolved; no asset keeps one as run-time state.
      if (field.Kind().shape == FieldShape::ObjectRef || field.Kind().shape == FieldShape::Response) continue;
      Json value;
      // The value crosses as JSON: View reads it from the source asset, and Edit decodes it into
      // the target's.
      field.View(owner->FromObject(const_cast<Asset*>(&asset)),
                 [&](const void* v) { value = WriteValue(field.Kind(), v, out); });
      field.Edit(owner->FromObject(target), [&](void* v) { ReadValue(field.Kind(), value, v, in); });
    }
  });
}

TemplateFile::TemplateFile(const std::string& text, const std::string& displayFile)
    : template_(std::make_unique<JsonTemplate>(SceneReader::Parse(text, displayFile), displayFile)) {}

// Defined here because the header only declares JsonTemplate, and unique_ptr needs the complete
// type to delete it.
TemplateFile::~TemplateFile() = default;

SceneObject* TemplateFile::BuildNested(World& world, Transform* parent) const {
  return template_->BuildNested(world, parent);
}

std::vector<SceneObject*> TemplateFile::BuildRoots(World& world) const {
  return SceneReader::BuildSceneAsleep(world, template_->Document(), template_->DisplayFile());
}

std::string TemplateFile::Write(World& world, const TypeRegistry& types, const std::vector<SceneObject*>& roots) const {
  // The roots are matched with the document's "objects" by index, so they should come in the order
  // BuildRoots returned them.
  return DumpJson(SceneWriter(types).WriteFile(world, roots, &template_->Document()));
}

std::string WriteObjectsAsFile(World& world, const std::vector<SceneObject*>& fileRoots,
                               const std::vector<SceneObject*>& objects) {
  const TypeRegistry& types = *world.Get<TypeRegistry>();
  // The context takes the roots of the whole file, not just the objects being written, because
  // their references may lead elsewhere in it.
  const WriteContext ctx(types, fileRoots);
  // One writer serves all the objects, so instances of the same template share one fresh build,
  // which is removed on return.
  const SceneWriter writer(types);
  Json out = Json::object();
  Json list = Json::array();
  for (SceneObject* o : objects) list.push_back(writer.WriteObject(world, *o, nullptr, ctx));
  out["objects"] = list;
  return DumpJson(out);
}

std::string WriteInstanceAsFile(const std::string& templatePath) {
  Json out = Json::object();
  // Naming only the template leaves everything else to it: the result holds {"template":
  // "Templates/Props/Bench"} as its single object.
  out["objects"] = Json::array({Json{{"template", templatePath}}});
  return DumpJson(out);
}

SceneObject* BuildObjectFromText(World& world, const std::string& text, const std::string& displayFile,
                                 Transform* parent, const std::vector<SceneObject*>& fileRoots) {
  return SceneReader::BuildObjectAsleep(world, SceneReader::Parse(text, displayFile), displayFile, parent, fileRoots);
}

void ReplaceTemplateText(World& world, const std::string& path, const std::string& text) {
  // Parsed before the lookup, so text that does not parse throws while the current template is
  // still in place.
  Json doc = SceneReader::Parse(text, path);
  std::string error;
  auto* res = world.Get<Resources>();
  auto* t = res ? dynamic_cast<JsonTemplate*>(res->TryLoadAsset(path, error)) : nullptr;
  // An existing template is changed in place, so pointers to it stay valid and later instances use
  // the new text. A path that gives no JSON template gets a new asset.
  if (t) t->Replace(std::move(doc));
  else world.AddAsset(path, std::make_unique<JsonTemplate>(std::move(doc), path));
}

}  // namespace Platform

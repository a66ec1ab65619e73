#include "platform/serialize/internal/HotReloadJson.h"

#include "platform/resources/HotReload.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/JsonCodec.h"
#include "platform/serialize/SceneReader.h"

namespace Platform {

namespace {

/// Gives `to` every serialized field of `from` (the same type), through the codecs, so that fields the
/// new file leaves out go back to their defaults.
void CopyFields(World& world, const TypeRegistry& types, Asset& from, Asset& to, const TypeInfo& info,
                const std::string& display) {
  std::vector<std::pair<const FieldInfo*, const TypeInfo*>> fields;
  info.AllFields(fields);
  const WriteContext write(types, {});
  ReadContext read(world, types, display);
  for (const auto& [field, owner] : fields)
    ReadField(*field, WriteField(*field, owner->FromObject(&from), write), owner->FromObject(&to), read);
}

void ReloadAsset(World& world, HotReload& hot, const std::string& path, const std::string& file) {
  Asset* live = world.FindAsset(path);
  auto* types = world.Get<TypeRegistry>();
  const TypeInfo* info = live && types ? types->TypeOf(*live) : nullptr;
  if (!info) return;  // not in use (it loads from the new file when asked for), or not a data asset
  const std::string display = Resources::DisplayName(path, ".asset.json");
  try {
    const Json doc = SceneReader::ParseFile(file, display);
    const std::unique_ptr<Asset> fresh = SceneReader::ReadAsset(world, doc, display);
    if (types->TypeOf(*fresh) != info)
      throw LoadError(display + ": /type: the loaded asset is a " + info->Name() + "; a new type takes a restart");
    CopyFields(world, *types, *fresh, *live, *info, display);
  } catch (const LoadError& e) {
    world.GetLog().Error(e.what());
    return;
  }
  live->OnReloaded();
  world.GetLog().Info("reloaded " + display);
  hot.NotifyReloaded(path);
}

void ReloadTemplate(World& world, HotReload& hot, const std::string& path, const std::string& file) {
  auto* tmpl = dynamic_cast<JsonTemplate*>(world.FindAsset(path));
  if (!tmpl) return;
  const std::string display = Resources::DisplayName(path, ".template.json");
  Json old;
  try {
    old = tmpl->Document();
  } catch (const LoadError&) {
    // The file was broken before: a failed reload leaves an empty document, which fails to build.
  }
  try {
    tmpl->Replace(SceneReader::ParseFile(file, display));
    // Built once without hooks and taken down again: what an instance would meet, including a template
    // that now places itself.
    world.DestroyImmediate(tmpl->BuildNested(world, nullptr));
  } catch (const LoadError& e) {
    tmpl->Replace(std::move(old));
    world.GetLog().Error(e.what());
    return;
  }
  world.GetLog().Info("reloaded " + display);
  hot.NotifyReloaded(path);
}

void ReloadScene(World& world, HotReload& hot, const std::string& path, const std::string& file) {
  if (hot.CurrentScene().empty() || path != "Scenes/" + hot.CurrentScene()) return;
  const std::string display = Resources::DisplayName(path, ".scene.json");
  try {
    const Json doc = SceneReader::ParseFile(file, display);
    SceneReader::CheckScene(world, doc, display);
    world.UnloadScene();
    SceneReader::BuildScene(world, doc, display);
  } catch (const LoadError& e) {
    world.GetLog().Error(e.what());
    return;
  }
  world.GetLog().Info("reloaded " + display);
  hot.NotifyReloaded(path);
}

}  // namespace

void InstallJsonHotReload(World& world) {
  HotReload* hot = world.Get<HotReload>();
  if (!hot) hot = &world.AddSystem(std::make_unique<HotReload>(world));
  HotReload& h = *hot;
  h.AddHandler(".asset.json",
               [&world, &h](const std::string& path, const std::string& file) { ReloadAsset(world, h, path, file); });
  h.AddHandler(".template.json", [&world, &h](const std::string& path, const std::string& file) {
    ReloadTemplate(world, h, path, file);
  });
  h.AddHandler(".scene.json",
               [&world, &h](const std::string& path, const std::string& file) { ReloadScene(world, h, path, file); });
}

}  // namespace Platform

// Template instances written as what differs from their template: the fields of the instance's
// components that no longer equal a fresh build of the template become overrides.
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/JsonCodec.h"
#include "platform/serialize/SceneReader.h"
#include "platform/serialize/SceneWriter.h"

namespace Platform {

namespace {

/// The k-th component of obj whose registered type is info, or null.
Component* NthOfType(const SceneObject& obj, const TypeInfo& info, const TypeRegistry& types, int k) {
  // The && chain reaches k-- only for a live component of the right type, so k counts matches: k =
  // 1 passes over the first and returns the second.
  for (const auto& c : obj.Components())
    if (c && c->IsAlive() && types.TypeOf(*c) == &info && k-- == 0) return c.get();
  return nullptr;
}

// The two values are only at hand inside the callbacks, hence the nesting. The caller must have
// checked that the field's kind has an equal function.
bool SameValue(const FieldInfo& f, Object& a, Object& b, const TypeInfo& owner) {
  bool same = false;
  f.View(owner.FromObject(&a),
         [&](const void* va) { f.View(owner.FromObject(&b), [&](const void* vb) { same = f.Kind().equal(va, vb); }); });
  return same;
}

/// The override entry for (object path, component type) in list, or null.
Json* EntryFor(Json& list, const std::string& object, const std::string& type) {
  // An entry without a string "object" has the empty path, which stands for the root of the
  // instance.
  for (Json& e : list) {
    if (!e.is_object() || !e.contains("component") || e["component"] != type) continue;
    const bool named = e.contains("object") && e["object"].is_string();
    const std::string at = named ? e["object"].get<std::string>() : std::string();
    if (at == object) return &e;
  }
  return nullptr;
}

}  // namespace

SceneWriter::~SceneWriter() {
  // Stays null until FreshInstance has run, so a writer that met no instance has nothing to
  // remove. Otherwise the world must outlive the writer.
  if (!freshWorld_) return;
  for (auto& [path, root] : fresh_)
    if (SceneObject* r = root.Get()) freshWorld_->DestroyImmediate(r);
}

// Builds each template path once per writer and shares the result among its instances. A failure
// is stored as null, so it is not tried again.
SceneObject* SceneWriter::FreshInstance(World& world, const std::string& path) const {
  auto it = fresh_.find(path);
  if (it != fresh_.end()) return it->second.Get();
  // The destructor removes all fresh builds through this one pointer, so a writer has to stay with
  // one world.
  freshWorld_ = &world;
  SceneObject* built = nullptr;
  std::string error;
  auto* res = world.Get<Resources>();
  if (auto* t = res ? dynamic_cast<JsonTemplate*>(res->TryLoadAsset(path, error)) : nullptr) {
    try {
      built = t->BuildNested(world, nullptr);
    } catch (const LoadError&) {
      built = nullptr;  // the instance itself was built from it, so this does not happen in practice
    }
  }
  fresh_[path] = built;
  return built;
}

Json SceneWriter::WriteOverrides(World& world, const SceneObject& instance, const Json* original,
                                 const WriteContext& ctx) const {
  // Starts from a copy of the file's list, so entries that nothing below touches come back as they
  // were. Without a fresh build that copy is the result.
  Json out = original && original->is_array() ? *original : Json::array();
  const SceneObject* fresh = FreshInstance(world, instance.TemplateSource());
  if (!fresh) return out;
  struct Item {
    const SceneObject* now;
    const SceneObject* was;
    std::string path;
  };
  // Walks the instance and the fresh build side by side. The path is empty at the root, then
  // "Body", then "Body/Wheel".
  std::vector<Item> stack{{&instance, fresh, {}}};
  while (!stack.empty()) {
    // A copy, because pop_back destroys the element and the pushes below may move the storage.
    const Item item = stack.back();
    stack.pop_back();
    std::map<const TypeInfo*, int> seen;
    for (const auto& c : item.now->Components()) {
      if (!c || !c->IsAlive()) continue;
      const TypeInfo* info = types_.TypeOf(*c);
      if (!info) continue;
      // Counts per type, so the second component of a type is compared with the template's second
      // one.
      Component* was = NthOfType(*item.was, *info, types_, seen[info]++);
      if (!was) continue;
      std::vector<std::pair<const FieldInfo*, const TypeInfo*>> fields;
      info->AllFields(fields);
      for (auto& [f, owner] : fields) {
        if (!f->Kind().equal) continue;  // references and event lists stay as the file said
        Json* entry = EntryFor(out, item.path, info->Name());
        Json* given = entry && entry->contains("fields") && (*entry)["fields"].is_object() &&
                              (*entry)["fields"].contains(f->Name())
                          ? &(*entry)["fields"][f->Name()]
                          : nullptr;
        // An override from the file stays even if it now equals the template's value; it is
        // rewritten only when the live value no longer matches it.
        if (given) {
          if (!FieldMatches(*f, *given, owner->FromObject(c.get()), world, types_))
            *given = WriteField(*f, owner->FromObject(c.get()), ctx);
          continue;
        }
        if (SameValue(*f, *c, *was, *owner)) continue;
        if (!entry) {
          Json e = Json::object();
          if (!item.path.empty()) e["object"] = item.path;
          e["component"] = info->Name();
          e["fields"] = Json::object();
          out.push_back(std::move(e));
          // The entry was moved into the list, so the pointer must be taken from there.
          entry = &out.back();
        }
        (*entry)["fields"][f->Name()] = WriteField(*f, owner->FromObject(c.get()), ctx);
      }
    }
    for (const Transform* child : item.now->GetTransform().Children()) {
      const std::string& name = child->GetSceneObject().Name();
      const Transform* match = nullptr;
      // Matches children by name, taking the first that fits, so a different order of siblings
      // does no harm. A child without a match is not descended into.
      for (const Transform* w : item.was->GetTransform().Children())
        if (w->GetSceneObject().Name() == name) {
          match = w;
          break;
        }
      if (match)
        stack.push_back(
            {&child->GetSceneObject(), &match->GetSceneObject(), item.path.empty() ? name : item.path + "/" + name});
    }
  }
  return out;
}

}  // namespace Platform

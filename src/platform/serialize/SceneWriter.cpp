/*
 * Turns live scene objects and assets back into JSON, walking down each root's components and
 * children while stepping through the original document by index. An optional value is written
 * when it differs from its default or when the original named its key, and the original node is
 * reused while it still decodes to the live value. Defaults come from a freshly made component or
 * asset, or, for a template instance, from the root object of its template. File mode keeps an
 * instance as a reference with overrides; Snapshot mode expands it and adds run-time state.
 */
#include "platform/serialize/SceneWriter.h"

#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/JsonCodec.h"
#include "platform/serialize/SceneReader.h"

namespace Platform {

namespace {

// A null j, a non-object and a missing key all give null, so lookups can be chained without
// checks. The result points into j's document and lasts only as long as that does.
const Json* Child(const Json* j, const char* key) {
  return j && j->is_object() && j->contains(key) ? &(*j)[key] : nullptr;
}

// An index past the end gives null, so an object added after the original's last entry is written
// as new.
const Json* Element(const Json* j, size_t i) { return j && j->is_array() && i < j->size() ? &(*j)[i] : nullptr; }

/// Keeps the original node when it decodes to the same value.
void Put(Json& out, const char* key, Json value, const Json* original, bool writeWhenAbsent, bool equalToOriginal) {
  // A key the original named is written even when its value is now the default: with "layer": 3 in
  // the file and 0 on the object, 0 is written. Without the key in the original, writeWhenAbsent
  // decides.
  const Json* o = Child(original, key);
  if (o && equalToOriginal) out[key] = *o;
  else if (o || writeWhenAbsent) out[key] = std::move(value);
}

/// The keys of out in the order the original gave them, then the new ones, so that a saved file keeps
/// its layout however the fields are declared.
Json InOriginalOrder(Json out, const Json* original) {
  if (!original || !original->is_object() || !out.is_object()) return out;
  Json ordered = Json::object();
  // Moving a value leaves its key behind in out, so the second loop has to test ordered for what
  // is already placed. For example, original keys scale, name and out keys name, tag, scale give
  // scale, name, tag.
  for (auto it = original->begin(); it != original->end(); ++it)
    if (out.contains(it.key())) ordered[it.key()] = std::move(out[it.key()]);
  for (auto it = out.begin(); it != out.end(); ++it)
    if (!ordered.contains(it.key())) ordered[it.key()] = std::move(it.value());
  return ordered;
}

/// What an instance of a template has without overrides: its template root's own values.
struct InstanceBase {
  // These values also describe a new plain object: WriteObject compares with a default
  // InstanceBase when the object is not written as an instance.
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::One();
};

// Writes three floats starting at out, so callers pass the address of x and rely on y and z
// following it. An array of another length changes nothing, and an element that is not a number
// keeps the value already there.
void ReadBaseFloats(const Json* j, float* out) {
  if (!j || !j->is_array() || j->size() != 3) return;
  for (size_t i = 0; i < 3; ++i)
    if ((*j)[i].is_number()) out[i] = (*j)[i].get<float>();
}

// A template's root may itself be an instance of another template. The inner base is read first
// and the outer root's keys are laid over it: an inner layer of 3 stays when the outer root names
// only a tag. The depth limit ends the recursion if templates refer to each other in a circle.
InstanceBase BaseOf(World& world, const std::string& path, int depth = 0) {
  InstanceBase b;
  auto* res = world.Get<Resources>();
  std::string error;
  auto* t = res ? dynamic_cast<JsonTemplate*>(res->TryLoadAsset(path, error)) : nullptr;
  const Json* root = nullptr;
  try {
    // Document() may read and parse the file at this point, which is why it sits inside the try.
    root = t ? Element(Child(&t->Document(), "objects"), 0) : nullptr;
  } catch (const LoadError&) {
    return b;  // an unreadable template has no base to compare with
  }
  if (!root || !root->is_object()) return b;
  if (const Json* inner = Child(root, "template"); inner && inner->is_string() && depth < 16)
    b = BaseOf(world, inner->get<std::string>(), depth + 1);
  if (const Json* j = Child(root, "tag"); j && j->is_string()) b.tag = j->get<std::string>();
  if (const Json* j = Child(root, "layer"); j && j->is_number_integer()) b.layer = j->get<int>();
  if (const Json* j = Child(root, "active"); j && j->is_boolean()) b.active = j->get<bool>();
  ReadBaseFloats(Child(root, "position"), &b.position.x);
  ReadBaseFloats(Child(root, "scale"), &b.scale.x);
  if (const Json* j = Child(root, "rotation")) {
    Vector3 e;
    ReadBaseFloats(j, &e.x);
    b.rotation = Quaternion::Euler(e);
  }
  return b;
}

// Compares after conversion to float, so 0.1 in the file matches a live 0.1f and the file's
// shorter text is kept.
bool SameFloats(const Json* o, const float* v, size_t n) {
  if (!o || !o->is_array() || o->size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (!(*o)[i].is_number() || (*o)[i].get<float>() != v[i]) return false;
  return true;
}

}  // namespace

// Takes out with the caller's keys already in it, such as "type", adds the fields and returns the
// whole in the original's key order.
Json SceneWriter::WriteFields(World& world, const Object& obj, const TypeInfo& info, Json out, const Json* original,
                              const WriteContext& ctx) const {
  std::vector<std::pair<const FieldInfo*, const TypeInfo*>> fields;
  info.AllFields(fields);
  // Fields that differ from a fresh instance, or that the file named, are written.
  std::unique_ptr<Object> fresh;
  std::unique_ptr<Asset> freshAsset;
  SceneObject* scratch = nullptr;
  const Object* defaults = nullptr;
  if (info.Kind() == TypeKind::Asset) {
    freshAsset = info.CreateAsset();
    defaults = freshAsset.get();
  } else if (info.Kind() == TypeKind::Component) {
    // A component needs an owner, so its defaults live on a scratch object. Awake is deferred
    // before the component is added; otherwise its creation hook could run while saving.
    scratch = world.CreateObject("(writer defaults)");
    world.SetDeferAwake(*scratch, true);
    defaults = info.AddTo(*scratch);
  }
  auto* o = const_cast<Object*>(&obj);
  for (auto& [f, owner] : fields) {
    Json value = WriteField(*f, owner->FromObject(o), ctx);
    const Json* orig = Child(original, f->Name().c_str());
    bool equal = orig && FieldMatches(*f, *orig, owner->FromObject(o), world, types_);
    // A field that FieldMatches rejects still counts as unchanged when it encodes to the very node
    // the file holds.
    if (orig && !equal && *orig == value) equal = true;
    // Stays true when there is no fresh object to compare with, so every field is then written.
    bool differsFromDefault = true;
    if (defaults) {
      // Comparing encoded values works for kinds without an equality function too. It must happen
      // before value is moved into Put.
      Json d = WriteField(*f, owner->FromObject(const_cast<Object*>(defaults)), ctx);
      differsFromDefault = d != value;
    }
    Put(out, f->Name().c_str(), std::move(value), original, differsFromDefault, equal);
  }
  // Leaves the caller's world without the extra object once the last default has been read.
  if (scratch) world.DestroyImmediate(scratch);
  return InOriginalOrder(std::move(out), original);
}

Json SceneWriter::WriteComponent(World& world, const Component& c, const Json* original,
                                 const WriteContext& ctx) const {
  Json out = Json::object();
  const TypeInfo* info = types_.TypeOf(c);
  // An unregistered type is still named, but has no field list, so the function returns before
  // writing fields.
  out["type"] = info ? info->Name() : types_.NameOf(typeid(c));
  if (!c.IsEnabled() || Child(original, "enabled")) out["enabled"] = c.IsEnabled();
  // A running game's save: what Start set up is in the fields, so the restored one does not start again.
  if (mode_ == Mode::Snapshot && c.IsStarted()) out["started"] = true;
  if (!info) return out;
  out = WriteFields(world, c, *info, std::move(out), original, ctx);
  if (mode_ == Mode::Snapshot) {
    // Run-time states go under their own "runState" key, apart from the fields, and only those
    // marked as saved are included.
    std::vector<std::pair<const FieldInfo*, const TypeInfo*>> states;
    info->AllStates(states);
    Json saved = Json::object();
    for (const auto& [state, owner] : states)
      if (state->IsSaved())
        saved[state->Name()] = WriteField(*state, owner->FromObject(const_cast<Component*>(&c)), ctx);
    if (!saved.empty()) out["runState"] = std::move(saved);
  }
  return out;
}

Json SceneWriter::WriteObject(World& world, const SceneObject& obj, const Json* original,
                              const WriteContext& ctx) const {
  Json out = Json::object();
  const Transform& t = obj.GetTransform();
  // False for every object in Snapshot mode, so there even an object built from a template takes
  // the full path below, with its components and children.
  const bool instance = mode_ == Mode::File && !obj.TemplateSource().empty();
  // An instance is written as what differs from its template; a plain object as what differs from a new one.
  const InstanceBase base = instance ? BaseOf(world, obj.TemplateSource()) : InstanceBase{};
  if (instance) out["template"] = obj.TemplateSource();
  const Json* oname = Child(original, "name");
  Put(out, "name", obj.Name(), original, true, oname && *oname == obj.Name());
  Put(out, "tag", obj.Tag(), original, obj.Tag() != base.tag,
      Child(original, "tag") && *Child(original, "tag") == obj.Tag());
  Put(out, "layer", obj.Layer(), original, obj.Layer() != base.layer,
      Child(original, "layer") && *Child(original, "layer") == obj.Layer());
  Put(out, "active", obj.ActiveSelf(), original, obj.ActiveSelf() != base.active,
      Child(original, "active") && *Child(original, "active") == obj.ActiveSelf());
  if (!instance)
    Put(out, "persistent", obj.IsPersistent(), original, obj.IsPersistent(),
        Child(original, "persistent") && *Child(original, "persistent") == obj.IsPersistent());
  const Vector3 p = t.LocalPosition();
  Put(out, "position", WriteFloats(&p.x, 3), original, p != base.position,
      SameFloats(Child(original, "position"), &p.x, 3));
  if (mode_ == Mode::Snapshot) {
    // Angles do not read back to the same bits; the quaternion does.
    const Quaternion q = t.LocalRotation();
    if (q != Quaternion::Identity()) out["rotation"] = WriteFloats(&q.x, 4);
  } else {
    const Vector3 e = t.LocalEulerAngles();
    // Different angles can mean the same rotation, such as 270 and -90 degrees, so the file's
    // angles are compared as a quaternion. Within the tolerance the file's own numbers are kept.
    bool sameRotation = false;
    if (const Json* orot = Child(original, "rotation"); orot && orot->is_array() && orot->size() == 3) {
      Quaternion q = Quaternion::Euler((*orot)[0].get<float>(), (*orot)[1].get<float>(), (*orot)[2].get<float>());
      sameRotation = Quaternion::Angle(q, t.LocalRotation()) < 1e-3f;
    }
    Put(out, "rotation", WriteFloats(&e.x, 3), original, Quaternion::Angle(t.LocalRotation(), base.rotation) > 1e-3f,
        sameRotation);
  }
  const Vector3 s = t.LocalScale();
  Put(out, "scale", WriteFloats(&s.x, 3), original, s != base.scale, SameFloats(Child(original, "scale"), &s.x, 3));
  if (instance) {
    // What an instance changed inside itself: the file's overrides, and every field edited since.
    const Json* ov = Child(original, "overrides");
    Json overrides = WriteOverrides(world, obj, ov, ctx);
    if (ov || !overrides.empty()) out["overrides"] = std::move(overrides);
    // Stops before components and children: the template supplies those, and changed field values
    // are in the overrides.
    return InOriginalOrder(std::move(out), original);
  }
  const Json* ocomps = Child(original, "components");
  Json comps = Json::array();
  size_t i = 0;
  for (const auto& c : obj.Components()) {
    // Skipped entries do not advance i, so it counts the components written and not their slots in
    // the object.
    if (!c || !c->IsAlive()) continue;
    comps.push_back(WriteComponent(world, *c, Element(ocomps, i), ctx));
    ++i;
  }
  if (!comps.empty() || ocomps) out["components"] = comps;
  const Json* ochildren = Child(original, "children");
  Json children = Json::array();
  i = 0;
  // Children are paired with the original's by position, not by name.
  for (const Transform* child : t.Children()) {
    children.push_back(WriteObject(world, child->GetSceneObject(), Element(ochildren, i), ctx));
    ++i;
  }
  if (!children.empty() || ochildren) out["children"] = children;
  return InOriginalOrder(std::move(out), original);
}

Json SceneWriter::WriteFile(World& world, const std::vector<SceneObject*>& roots, const Json* original) const {
  WriteContext ctx(types_, roots);
  Json out = Json::object();
  const Json* oobjects = Child(original, "objects");
  Json objects = Json::array();
  for (size_t i = 0; i < roots.size(); ++i) objects.push_back(WriteObject(world, *roots[i], Element(oobjects, i), ctx));
  out["objects"] = objects;
  return out;
}

Json SceneWriter::WriteAsset(World& world, const Asset& asset, const Json* original) const {
  Json out = Json::object();
  const TypeInfo* info = types_.TypeOf(asset);
  out["type"] = info ? info->Name() : types_.NameOf(typeid(asset));
  if (!info) return out;
  // An asset is written on its own, so the context has no scene roots.
  WriteContext ctx(types_, {});
  return WriteFields(world, asset, *info, std::move(out), original, ctx);
}

}  // namespace Platform

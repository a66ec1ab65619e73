/*
 * Turns JSON text into live scene objects and assets, failing with a LoadError that names the file
 * and the place in it. Text goes through a strict parser into a Json document, and a recursive
 * builder then creates objects, components and template instances from it. One ReadContext per
 * document carries the current place, the top-level objects built so far and the references still
 * to resolve. References are resolved after the whole document is built, and objects are woken
 * only after that, so the order is parse, build, resolve, wake. When a build fails, the top-level
 * objects it made are destroyed before the error goes on.
 */
#include "platform/serialize/SceneReader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <sstream>

#include "platform/file/ReadFile.h"
#include "platform/resources/HotReload.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/JsonCodec.h"

namespace Platform {

namespace {

// Carries a loader's first step to its second. The asset loader fills doc, the template loader
// fills file and leaves doc empty, and both fill display for messages.
struct DecodedJson : DecodedResource {
  Json doc;
  std::string display;
  std::string file;  // a template's, parsed when first used
};

// Templates being built on this thread, outermost first: an instance of one of them inside itself
// would recurse without end.
thread_local std::vector<const JsonTemplate*> buildingTemplates;

// Callers build their ReadContext from this before they create anything, so a throw here leaves
// nothing to clean up.
const TypeRegistry& TypesOf(World& world) {
  auto* types = world.Get<TypeRegistry>();
  if (!types) throw LoadError("no type registry in this world");
  return *types;
}

// Reads only the keys that are present and leaves the rest of the object as it is. That matters
// for a template instance, where this runs a second time on the finished root: an instance that
// gives just "position" keeps the rotation, name and layer set by the template.
void ReadPlacement(const Json& j, SceneObject& obj, ReadContext& ctx) {
  Transform& t = obj.GetTransform();
  // operator[] on a const Json must not be given a missing key, so each lookup comes after
  // contains. The PointerScope adds the key to ctx's place until the block ends, which is how an
  // error gets its pointer.
  if (j.contains("position")) {
    ReadContext::PointerScope s(ctx, "position");
    Vector3 p;
    ReadJson(j["position"], p, ctx);
    t.SetLocalPosition(p);
  }
  if (j.contains("rotation")) {
    ReadContext::PointerScope s(ctx, "rotation");
    Quaternion q;
    ReadJson(j["rotation"], q, ctx);
    t.SetLocalRotation(q);
  }
  if (j.contains("scale")) {
    ReadContext::PointerScope s(ctx, "scale");
    Vector3 sc;
    ReadJson(j["scale"], sc, ctx);
    t.SetLocalScale(sc);
  }
  if (j.contains("name")) {
    ReadContext::PointerScope s(ctx, "name");
    std::string name;
    ReadJson(j["name"], name, ctx);
    obj.SetName(std::move(name));
  }
  if (j.contains("tag")) {
    ReadContext::PointerScope s(ctx, "tag");
    std::string tag;
    ReadJson(j["tag"], tag, ctx);
    obj.SetTag(std::move(tag));
  }
  if (j.contains("layer")) {
    ReadContext::PointerScope s(ctx, "layer");
    int layer = 0;
    ReadJson(j["layer"], layer, ctx);
    // The check comes before SetLayer, so 32 or -1 fails at ".../layer" and never reaches the
    // object. As elsewhere in these readers, the code after Fail relies on it not returning.
    if (layer < 0 || layer > 31) ctx.Fail("expected a layer number 0..31");
    obj.SetLayer(layer);
  }
}

// Kept apart from ReadPlacement because the two run at different times: for an instance the active
// state is applied last, after the overrides. Without the key the object keeps the state it has.
void ApplyActive(const Json& j, SceneObject& obj, ReadContext& ctx) {
  if (!j.contains("active")) return;
  ReadContext::PointerScope s(ctx, "active");
  bool active = true;
  ReadJson(j["active"], active, ctx);
  obj.SetActive(active);
}

SceneObject* BuildObject(const Json& j, Transform* parent, ReadContext& ctx, bool topLevel);

// The run-time state a running game's save holds (TypeBuilder::Saved), after the fields.
void ReadSavedState(const Json& state, Component& comp, const TypeInfo& info, ReadContext& ctx) {
  ReadContext::PointerScope s(ctx, "runState");
  if (!state.is_object()) ctx.Fail("expected an object of saved state");
  for (auto it = state.begin(); it != state.end(); ++it) {
    const TypeInfo* owner = nullptr;
    // The saved entry may be declared by a base of the component's type. owner receives the
    // declaring type, and FromObject then casts the component to it, as ReadField requires.
    const FieldInfo* f = info.FindSavedState(it.key(), &owner);
    if (!f) {
      ReadContext::PointerScope ks(ctx, it.key());
      ctx.Fail("no saved state of " + info.Name() + " has this name");
    }
    ReadField(*f, it.value(), owner->FromObject(&comp), ctx);
  }
}

// Adds the components in list order and fills each one before adding the next. Within a component,
// "enabled" and "started" come first, then the fields, then "runState", so saved state is laid
// over the configured values. Nothing wakes meanwhile, because BuildObject has already deferred it
// for this object.
void ReadComponents(const Json& list, SceneObject& obj, ReadContext& ctx) {
  ReadContext::PointerScope s(ctx, "components");
  if (!list.is_array()) ctx.Fail("expected an array of components");
  for (size_t i = 0; i < list.size(); ++i) {
    ReadContext::PointerScope cs(ctx, i);
    const Json& c = list[i];
    if (!c.is_object()) ctx.Fail("expected a component object");
    if (!c.contains("type") || !c["type"].is_string()) ctx.Fail("a component needs a \"type\"");
    const std::string type = c["type"].get<std::string>();
    const TypeInfo* info = ctx.Types().Find(type);
    // One branch serves two mistakes: a name that is not registered, and a registered type that is
    // not a component, such as an asset type. Both are reported at the "type" key.
    if (!info || info->Kind() != TypeKind::Component) {
      ReadContext::PointerScope ts(ctx, "type");
      ctx.Fail(info ? "'" + type + "' is not a component type" : "unknown type '" + type + "'");
    }
    // The component belongs to the object before its fields are read. If a field fails, it goes
    // away with the object when the caller destroys what was built.
    Component* comp = info->AddTo(obj);
    if (c.contains("enabled")) {
      ReadContext::PointerScope es(ctx, "enabled");
      bool enabled = true;
      ReadJson(c["enabled"], enabled, ctx);
      comp->SetEnabled(enabled);
    }
    if (c.contains("started")) {
      ReadContext::PointerScope ss(ctx, "started");
      bool started = false;
      ReadJson(c["started"], started, ctx);
      if (started) ctx.GetWorld().MarkStartedInSave(*comp);
    }
    // The listed keys are handled by this function. Without the skip list ReadFields would look
    // them up as fields of the component and report them as unknown.
    SceneReader::ReadFields(c, *comp, *info, ctx, {"type", "enabled", "started", "runState"});
    if (c.contains("runState")) ReadSavedState(c["runState"], *comp, *info, ctx);
  }
}

// Changes fields inside an instance that is already built. Each entry picks an object, then a
// component by type, then reads "fields" into it. Entries are applied in list order, so when two
// set the same field the later one is read last.
void ApplyOverrides(const Json& list, SceneObject& root, ReadContext& ctx) {
  ReadContext::PointerScope s(ctx, "overrides");
  if (!list.is_array()) ctx.Fail("expected an array of overrides");
  for (size_t i = 0; i < list.size(); ++i) {
    ReadContext::PointerScope os(ctx, i);
    const Json& o = list[i];
    if (!o.is_object()) ctx.Fail("expected an override object");
    for (auto it = o.begin(); it != o.end(); ++it)
      if (it.key() != "object" && it.key() != "component" && it.key() != "fields") {
        ReadContext::PointerScope ks(ctx, it.key());
        ctx.Fail("unknown field of an override");
      }
    // Without "object", or with an empty path, the entry applies to the instance's root. Other
    // paths start below the root and leave out its name: "Arm/Hand" is the child Hand of the
    // root's child Arm. Reference paths in FindByPath differ, as they begin with the root's own
    // name.
    SceneObject* target = &root;
    if (o.contains("object")) {
      ReadContext::PointerScope ks(ctx, "object");
      if (!o["object"].is_string()) ctx.Fail("expected a path of names");
      std::string path = o["object"].get<std::string>();
      Transform* t = path.empty() ? &root.GetTransform() : root.GetTransform().Find(path);
      if (!t) ctx.Fail("no object '" + path + "' in the instance");
      target = &t->GetSceneObject();
    }
    if (!o.contains("component") || !o["component"].is_string()) ctx.Fail("an override needs a \"component\" type");
    const std::string type = o["component"].get<std::string>();
    const TypeInfo* info = ctx.Types().Find(type);
    if (!info) {
      ReadContext::PointerScope ks(ctx, "component");
      ctx.Fail("unknown type '" + type + "'");
    }
    Component* comp = nullptr;
    for (const auto& c : target->Components()) {
      const TypeInfo* ct = ctx.Types().TypeOf(*c);
      // IsA lets an override name a base type. The first match in component order is taken, so a
      // second component of the same type on that object cannot be reached from here.
      if (ct && ct->IsA(*info)) {
        comp = c.get();
        break;
      }
    }
    if (!comp) {
      ReadContext::PointerScope ks(ctx, "component");
      ctx.Fail("object '" + target->Name() + "' has no " + type);
    }
    if (o.contains("fields")) {
      ReadContext::PointerScope fs(ctx, "fields");
      if (!o["fields"].is_object()) ctx.Fail("expected an object of fields");
      // Uses the component's actual type instead of the one named in the override, so an entry
      // that names a base type can still set fields of the derived type.
      SceneReader::ReadFields(o["fields"], *comp, *ctx.Types().TypeOf(*comp), ctx);
    }
  }
}

// Builds one entry and its children without waking them. A plain object is completed here; for a
// template instance only the template's content is built, and the caller must then apply
// placement, overrides and active state. Top-level objects are recorded in ctx.Roots(), which
// serves both name lookup and cleanup after a failure. Children are not recorded, since they are
// reached through their parent.
SceneObject* BuildObject(const Json& j, Transform* parent, ReadContext& ctx, bool topLevel) {
  if (!j.is_object()) ctx.Fail("expected an object, got " + JsonTypeName(j));
  World& world = ctx.GetWorld();
  if (j.contains("template")) {
    // Keys are checked before the template is loaded. "components", "children" and "persistent"
    // are refused on an instance: its components are changed through "overrides" instead.
    for (auto it = j.begin(); it != j.end(); ++it) {
      static const char* allowed[] = {"template", "name",     "tag",   "layer",    "active",
                                      "position", "rotation", "scale", "overrides"};
      bool ok = false;
      for (const char* a : allowed) ok = ok || it.key() == a;
      if (!ok) {
        ReadContext::PointerScope ks(ctx, it.key());
        ctx.Fail("unknown field of a template instance");
      }
    }
    ReadContext::PointerScope ts(ctx, "template");
    if (!j["template"].is_string()) ctx.Fail("expected a template path");
    const std::string path = j["template"].get<std::string>();
    // dynamic_cast gives null both for a null asset and for an asset of another kind, so the one
    // message covers both.
    auto* tmpl = dynamic_cast<JsonTemplate*>(ctx.LoadAsset(path));
    if (!tmpl) ctx.Fail("'" + path + "' is not a template");
    // If A places B and B places A, the list holds A and B when B's entry for A is reached, and
    // the build stops there. Two instances of A side by side are fine, because A leaves the list
    // when its build ends.
    if (std::find(buildingTemplates.begin(), buildingTemplates.end(), tmpl) != buildingTemplates.end())
      ctx.Fail("'" + path + "' places an instance of itself");
    SceneObject* root = nullptr;
    try {
      root = tmpl->BuildNested(world, parent);
    } catch (const LoadError& e) {
      // The inner message already names the template's file and place. Passing it through Fail
      // puts this file's place in front, so nested templates give a chain from the outer file to
      // the inner one. BuildNested has by then destroyed its own objects.
      ctx.Fail(e.what());
    }
    root->SetTemplateSource(path);
    if (topLevel) ctx.Roots().push_back(root);
    // The caller reads placement and overrides in this file's context, so pointers name this file.
    return root;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    static const char* allowed[] = {"name",     "tag",      "layer", "active",     "persistent",
                                    "position", "rotation", "scale", "components", "children"};
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok) {
      ReadContext::PointerScope ks(ctx, it.key());
      ctx.Fail("unknown field of an object");
    }
  }
  SceneObject* obj = world.CreateObject("Object");
  // This must come before any component is added, so that components do not wake with unread
  // fields and unresolved references. AwakeTree wakes the tree later.
  world.SetDeferAwake(*obj, true);
  // Recorded at once, before anything below can fail, so that the cleanup finds a half-built
  // object.
  if (topLevel) ctx.Roots().push_back(obj);
  // Attached before the placement is read, without keeping the world position. The position,
  // rotation and scale in the file are local to this parent.
  if (parent) obj->GetTransform().SetParent(parent, false);
  ReadPlacement(j, *obj, ctx);
  if (j.contains("persistent")) {
    ReadContext::PointerScope s(ctx, "persistent");
    bool p = false;
    ReadJson(j["persistent"], p, ctx);
    obj->SetPersistent(p);
  }
  ApplyActive(j, *obj, ctx);
  if (j.contains("components")) ReadComponents(j["components"], *obj, ctx);
  if (j.contains("children")) {
    ReadContext::PointerScope s(ctx, "children");
    const Json& children = j["children"];
    if (!children.is_array()) ctx.Fail("expected an array of objects");
    for (size_t i = 0; i < children.size(); ++i) {
      ReadContext::PointerScope cs(ctx, i);
      // The child is attached to its parent but stays out of ctx.Roots(), so references reach it
      // only by a path through its top-level object, and it is destroyed with that object.
      SceneObject* child = BuildObject(children[i], &obj->GetTransform(), ctx, false);
      if (children[i].contains("template")) {
        ReadPlacement(children[i], *child, ctx);
        if (children[i].contains("overrides")) ApplyOverrides(children[i]["overrides"], *child, ctx);
        ApplyActive(children[i], *child, ctx);
      }
    }
  }
  return obj;
}

/// Builds the top-level list: instances get their placement and overrides after their own build.
void BuildList(const Json& objects, ReadContext& ctx, Transform* parent) {
  ReadContext::PointerScope s(ctx, "objects");
  if (!objects.is_array()) ctx.Fail("expected an array of objects");
  for (size_t i = 0; i < objects.size(); ++i) {
    ReadContext::PointerScope os(ctx, i);
    // Entries of the list count as top level even when parent is given, so ctx.Roots() may hold
    // objects that hang under a parent from outside the document.
    SceneObject* obj = BuildObject(objects[i], parent, ctx, true);
    if (objects[i].contains("template")) {
      ReadPlacement(objects[i], *obj, ctx);
      if (objects[i].contains("overrides")) ApplyOverrides(objects[i]["overrides"], *obj, ctx);
      ApplyActive(objects[i], *obj, ctx);
    }
  }
}

// Splits off the first name to choose a root and searches the rest below it: "Level/Door/Handle"
// looks for "Door/Handle" under a root named Level. If several roots share the name, the search
// goes on to the next when the rest is not found, while a path of one name gives the first such
// root. Returns null when nothing fits.
SceneObject* FindByPath(const std::vector<SceneObject*>& roots, std::string_view path) {
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (SceneObject* r : roots) {
    if (r->Name() != first) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->GetTransform().Find(path.substr(slash + 1))) return &t->GetSceneObject();
  }
  return nullptr;
}

// Runs once the document's objects exist, so a reference may name an object that comes later in
// the file. By then ctx's place has moved on; errors therefore use the pointer stored with each
// reference.
void ResolvePending(ReadContext& ctx) {
  auto& pending = ctx.Pending();
  for (size_t i = 0; i < pending.size(); ++i) {
    ReadContext::PendingRef ref = pending[i];  // copy: resolving may add more
    SceneObject* obj = FindByPath(ctx.Roots(), ref.objectPath);
    if (!obj) ctx.FailAt(ref.pointer, "no object '" + ref.objectPath + "' in this file");
    if (!ref.componentType.empty()) {
      const TypeInfo* info = ctx.Types().Find(ref.componentType);
      if (!info) ctx.FailAt(ref.pointer, "unknown type '" + ref.componentType + "'");
      Component* found = nullptr;
      for (const auto& c : obj->Components()) {
        const TypeInfo* ct = ctx.Types().TypeOf(*c);
        if (ct && ct->IsA(*info)) {
          found = c.get();
          break;
        }
      }
      if (!found) ctx.FailAt(ref.pointer, "object '" + ref.objectPath + "' has no " + ref.componentType);
      // The component was found by its written type, but the field may want something else. assign
      // returns false when the component does not fit the field.
      if (!ref.assign(found))
        ctx.FailAt(ref.pointer, ref.componentType + " is not a " + ctx.Types().NameOf(*ref.expected));
      continue;
    }
    // Without a component type, assign itself is the test: the object is tried first, then its
    // transform, then its components in order. The first one the field accepts is taken, so a
    // field that could take several components gets the earliest.
    if (ref.assign(obj) || ref.assign(&obj->GetTransform())) continue;
    bool done = false;
    for (const auto& c : obj->Components())
      if (ref.assign(c.get())) {
        done = true;
        break;
      }
    if (!done) ctx.FailAt(ref.pointer, "object '" + ref.objectPath + "' has no " + ctx.Types().NameOf(*ref.expected));
  }
  pending.clear();
}

// Destroys the newest first. The IsAlive test is needed because destroying one object may already
// have taken another in the list with it.
void DestroyBuilt(World& world, const std::vector<SceneObject*>& roots) {
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if ((*it)->IsAlive()) world.DestroyImmediate(*it);
}

}  // namespace

// Walks the keys of j instead of the fields of the type, so a field missing from the document
// keeps its value: the default in a new component, the template's value under an override. j must
// be an object, which the callers here check first. An unknown key that is not in skip fails at
// that key.
void SceneReader::ReadFields(const Json& j, Object& target, const TypeInfo& info, ReadContext& ctx,
                             std::initializer_list<std::string_view> skip) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool skipped = false;
    for (auto k : skip) skipped = skipped || it.key() == k;
    if (skipped) continue;
    const TypeInfo* owner = nullptr;
    const FieldInfo* f = info.FindField(it.key(), &owner);
    if (!f) {
      ReadContext::PointerScope s(ctx, it.key());
      ctx.Fail("unknown field of " + info.Name());
    }
    ReadField(*f, it.value(), owner->FromObject(&target), ctx);
  }
}

namespace {

// Builds the document and stops at what the library's own builder lets through: a key given twice in
// one object (the last would silently win), a number single precision cannot hold as written, and text
// after the document. Each is reported with the JSON pointer of the value, which the library's
// exceptions do not carry. Members are appended without the ordered map's lookup, which is linear: an
// object of n keys built through it takes n^2 steps.
class StrictSax {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  // Keeps references to doc and text, so both must outlive the parser. Open refuses to go past
  // kMaxDepth, so the frames never outgrow this reservation.
  StrictSax(Json& doc, const std::string& text) : doc_(doc), text_(text) { frames_.reserve(kMaxDepth); }

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(number_integer_t v) { return Put(v); }
  bool number_unsigned(number_unsigned_t v) { return Put(v); }
  bool number_float(number_float_t v, const string_t& s) {
    // Returning false makes sax_parse stop. The value has not been added yet, which is why the
    // place comes from ValuePointer and not Pointer.
    if (!HeldExactly(v, s)) {
      problem_ = ValuePointer() + ": the number " + s + " is not held exactly in single precision (the nearest is " +
                 Json(v).dump() + ")";
      return false;
    }
    return Put(v);
  }
  bool string(string_t& v) { return Put(std::move(v)); }
  bool binary(binary_t&) { return false; }
  bool start_object(std::size_t) { return Open(Json::object(), true); }
  bool key(string_t& k) {
    Frame& f = frames_.back();
    // Every earlier key has its member by now. Most objects are small: comparing with their keys costs
    // less than keeping a set; a large one gets its set when it grows past them.
    const auto& members = static_cast<Json::object_t::Container&>(f.value->get_ref<Json::object_t&>());
    bool twice = false;
    if (members.size() < kSmallObject) {
      for (const auto& m : members) twice = twice || m.first == k;
    } else {
      // Happens once per large object: the 17th key arrives with 16 members present, and these
      // fill the set. Later keys add themselves through the insert below, which also tells whether
      // they were there before.
      if (f.keys.empty())
        for (const auto& m : members) f.keys.insert(m.first);
      twice = !f.keys.insert(k).second;
    }
    // Stored before the duplicate is reported, so that Pointer ends in the repeated key, and after
    // the comparisons, because the move empties k.
    f.key = std::move(k);
    if (twice) {
      problem_ = Pointer() + ": the key '" + f.key + "' appears twice in one object";
      return false;
    }
    return true;
  }
  bool end_object() {
    // Only the frame goes. The container has been part of the document since Open added it.
    frames_.pop_back();
    return true;
  }
  bool start_array(std::size_t) { return Open(Json::array(), false); }
  bool end_array() {
    frames_.pop_back();
    return true;
  }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
    if (e.id == 406) {
      // The one out-of-range case of parsing: a number that does not fit a float.
      // The position is where the number ends; the message points at its start.
      const size_t start = position >= token.size() ? position - token.size() : 0;
      problem_ = ValuePointer() + ": the number " + token + " is beyond single precision (" + Where(start) + ")";
      return false;
    }
    // Syntax errors keep the library's text from "line L, column C" on.
    const std::string what = e.what();
    const auto at = what.find("at line");
    problem_ = at == std::string::npos ? what : what.substr(at + 3);
    return false;
  }
  const std::string& Problem() const { return problem_; }

 private:
  // One container that is open now; the stack of frames is the path from the root to the current
  // place. object tells which member names the step in that path: key for an object, next for an
  // array.
  struct Frame {
    Json* value;
    bool object;
    std::string key;
    size_t next;                 // arrays: index of the next element
    std::set<std::string> keys;  // filled once the object has kSmallObject members
  };
  static constexpr size_t kSmallObject = 16;

  // A number read as single precision must print back as the same number, or a tool that rewrites the
  // file would round it silently. Compared at long double, finer than any float.
  static bool HeldExactly(float v, const std::string& text) {
    // Six significant digits always survive the trip through a normal float (FLT_DIG).
    int digits = 0;
    // Leading zeros are not significant: "0.00125" counts three digits. Trailing zeros do count,
    // so "1.500000" has seven and merely takes the longer way below.
    bool nonzero = false;
    for (char c : text) {
      if (c == 'e' || c == 'E') break;
      if (c < '0' || c > '9') continue;
      nonzero = nonzero || c != '0';
      digits += nonzero;
    }
    // The shortcut needs a normal float or a true zero. "1e-60" has one digit but reads as 0, so
    // nonzero sends it to the comparison below, where it is refused. Values under FLT_MIN have
    // less precision and are compared as well.
    if (digits <= std::numeric_limits<float>::digits10 && (v == 0.0f ? !nonzero : std::fabs(v) >= FLT_MIN)) return true;
    // What the file would be written with (the writer's shortest form); the same decimal is settled
    // without long double, which is slow where it is emulated (the browser).
    char buffer[64];
    // For "16777217.0" the nearest float prints as 16777216.0, so both comparisons below differ
    // and the number is refused.
    const std::string printed(buffer, nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, v));
    if (SameDecimal(printed, text)) return true;
    return std::strtold(printed.c_str(), nullptr) == std::strtold(text.c_str(), nullptr);
  }
  // A decimal number's significant digits with its sign, and where its point falls among them, so that
  // two spellings of one value compare equal ("1.50" and "1.5", "1e2" and "100.0", "-0" and "0").
  static std::pair<std::string, long> Decimal(std::string_view text) {
    std::string digits;
    // point is the position of the decimal point counted from the first significant digit. "100.0"
    // gives digits "1" and point 3 once trailing zeros are dropped; "1e2" gives "1" and 1 + 2 = 3,
    // so they match.
    long point = 0;
    bool negative = false, seenPoint = false;
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
      if (text[i] == '.') {
        seenPoint = true;
        continue;
      }
      if (digits.empty() && text[i] == '0') {
        // A zero between the point and the first significant digit moves the point left: "0.05"
        // gives "5" and -1, the same as "5e-2" with 1 - 2.
        if (seenPoint) --point;
        continue;
      }
      digits += text[i];
      if (!seenPoint) ++point;
    }
    if (i < text.size()) point += std::strtol(std::string(text.substr(i + 1)).c_str(), nullptr, 10);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    // Zero loses its sign, point and exponent here, so "-0", "0.00" and "0e5" are all equal.
    if (digits.empty()) return {"", 0};
    return {(negative ? "-" : "") + digits, point};
  }
  static bool SameDecimal(std::string_view a, std::string_view b) { return Decimal(a) == Decimal(b); }

  template <class V>
  bool Put(V&& v) {
    Add(std::forward<V>(v));
    return true;
  }
  // Adds a value where the document is now: the root, the next element of an array or the member of
  // the key just read.
  template <class V>
  Json& Add(V&& v) {
    if (frames_.empty()) {
      doc_ = Json(std::forward<V>(v));
      return doc_;
    }
    Frame& f = frames_.back();
    if (f.object) {
      // Keys are unique (checked as they came), so the member is appended without a lookup.
      auto& members = static_cast<Json::object_t::Container&>(f.value->get_ref<Json::object_t&>());
      members.emplace_back(f.key, Json(std::forward<V>(v)));  // the key stays for the pointers of errors
      return members.back().second;
    }
    // Counted as the element is added, so next - 1 is the index of the element just added, which
    // Pointer uses for the containers on its path.
    ++f.next;
    auto& elements = f.value->get_ref<Json::array_t&>();
    elements.emplace_back(std::forward<V>(v));
    return elements.back();
  }
  // Only the innermost open container gains values, so pointers to the outer ones stay valid.
  bool Open(Json empty, bool object) {
    // Tested before the container is added, so the pointer in the message is still that of a value
    // to come. With 256 containers open, the 257th is refused.
    if (TooDeep()) return false;
    Json& added = Add(std::move(empty));
    frames_.push_back({&added, object, {}, 0, {}});
    return true;
  }
  // Readers walk the document recursively: a file nested without end would exhaust the stack.
  static constexpr size_t kMaxDepth = 256;
  bool TooDeep() {
    if (frames_.size() < kMaxDepth) return false;
    problem_ = ValuePointer() + ": nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return true;
  }
  // Escapes a part as JSON Pointer requires, so that a slash in a key is not taken for a
  // separator: the key "a/b~c" becomes "/a~1b~0c".
  static void Append(std::string& p, const std::string& part) {
    p += '/';
    for (char c : part) p += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
  }
  std::string Pointer() const {
    std::string p;
    // With "objects" as the root's key, an array whose next is 3 and an inner key "name", this
    // gives "/objects/2/name".
    for (const Frame& f : frames_) Append(p, f.object ? f.key : std::to_string(f.next - 1));
    return p.empty() ? "/" : p;
  }
  // The pointer of the value being read when the error came (before it was added).
  std::string ValuePointer() {
    // In an array, the failing value has no index yet, so next is advanced as if it had been
    // added. In an object the key is already set. This changes the frame, so it is only for
    // callers that stop parsing right afterwards, as those here do.
    if (!frames_.empty() && !frames_.back().object) ++frames_.back().next;
    return Pointer();
  }
  // Line and column (from 1) of a byte offset.
  std::string Where(std::size_t offset) const {
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset && i < text_.size(); ++i)
      if (text_[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
  }

  Json& doc_;
  const std::string& text_;
  std::vector<Frame> frames_;
  std::string problem_;
};

}  // namespace

Json SceneReader::Parse(const std::string& text, const std::string& displayFile) {
  Json doc;
  StrictSax sax(doc, text);
  // Strict: text after the document (a second document, a merge marker) is an error at its place.
  if (!Json::sax_parse(text, &sax, Json::input_format_t::json, true) || !sax.Problem().empty()) {
    // The handler can stop without giving a reason, as binary does, and this general message
    // covers that case.
    if (sax.Problem().empty()) throw LoadError(displayFile + ": not a JSON document");
    throw LoadError(displayFile + ": " + sax.Problem());
  }
  return doc;
}

// file is the path that is opened; displayFile appears only in messages. A failed read and a
// failed parse both come out as LoadError, so callers need one handler.
Json SceneReader::ParseFile(const std::string& file, const std::string& displayFile) {
  std::string text, reason;
  if (!ReadWholeFile(file, text, reason)) throw LoadError(displayFile + ": " + reason);
  return Parse(text, displayFile);
}

std::unique_ptr<Asset> SceneReader::ReadAsset(World& world, const Json& doc, const std::string& displayFile) {
  ReadContext ctx(world, TypesOf(world), displayFile);
  if (!doc.is_object()) ctx.Fail("expected an asset object {\"type\": ...}");
  if (!doc.contains("type") || !doc["type"].is_string()) ctx.Fail("an asset needs a \"type\"");
  const std::string type = doc["type"].get<std::string>();
  const TypeInfo* info = ctx.Types().Find(type);
  if (!info || info->Kind() != TypeKind::Asset) {
    ReadContext::PointerScope s(ctx, "type");
    ctx.Fail(info ? "'" + type + "' is not an asset type" : "unknown type '" + type + "'");
  }
  auto asset = info->CreateAsset();
  ReadFields(doc, *asset, *info, ctx, {"type"});
  // Nothing in this function adds to ctx.Roots(), so a pending reference to a scene object finds
  // no match and fails instead of staying unset.
  ResolvePending(ctx);
  return asset;
}

namespace {
/// The objects of a scene document, built but not awake yet.
std::vector<SceneObject*> BuildSceneObjects(World& world, const Json& doc, const std::string& displayFile) {
  ReadContext ctx(world, TypesOf(world), displayFile);
  try {
    if (!doc.is_object()) ctx.Fail("expected {\"objects\": [...]}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects") {
        ReadContext::PointerScope s(ctx, it.key());
        ctx.Fail("unknown field of a scene");
      }
    if (!doc.contains("objects")) ctx.Fail("a scene needs \"objects\"");
    BuildList(doc["objects"], ctx, nullptr);
    ResolvePending(ctx);
  } catch (...) {
    // Catches every exception, not just LoadError, so a scene is built whole or leaves none of its
    // top-level objects behind.
    DestroyBuilt(world, ctx.Roots());
    throw;
  }
  return ctx.Roots();
}
}  // namespace

// Waking starts only when all objects are built and their references set, so a component may use
// another one from its first call. Waking one root may destroy a later one, hence the IsAlive
// test. The returned list is not filtered and can still contain such destroyed roots.
std::vector<SceneObject*> SceneReader::BuildScene(World& world, const Json& doc, const std::string& displayFile) {
  std::vector<SceneObject*> roots = BuildSceneObjects(world, doc, displayFile);
  for (SceneObject* r : roots)
    if (r->IsAlive()) world.AwakeTree(*r);
  return roots;
}

// The caller takes over waking the objects; until then they stay deferred.
std::vector<SceneObject*> SceneReader::BuildSceneAsleep(World& world, const Json& doc, const std::string& displayFile) {
  return BuildSceneObjects(world, doc, displayFile);
}

// Builds one object whose references may also point into objects that already exist. Those in
// resolveIn are searched first, so on equal names they win over the new object. The result is not
// awake.
SceneObject* SceneReader::BuildObjectAsleep(World& world, const Json& doc, const std::string& displayFile,
                                            Transform* parent, const std::vector<SceneObject*>& resolveIn) {
  ReadContext ctx(world, TypesOf(world), displayFile);
  try {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].size() != 1)
      ctx.Fail("expected {\"objects\": [<one object>]}");
    BuildList(doc["objects"], ctx, parent);
    std::vector<SceneObject*> built = ctx.Roots();
    // The existing objects are in Roots only while references are resolved. Both ways out put the
    // built list back, because the outer handler destroys whatever Roots holds and would otherwise
    // destroy the caller's objects too.
    ctx.Roots() = resolveIn;
    ctx.Roots().insert(ctx.Roots().end(), built.begin(), built.end());
    try {
      ResolvePending(ctx);
    } catch (...) {
      ctx.Roots() = built;
      throw;
    }
    ctx.Roots() = built;
  } catch (...) {
    DestroyBuilt(world, ctx.Roots());
    throw;
  }
  return ctx.Roots().front();
}

// Checks a scene by really building it and destroying it again. Its objects are never woken
// through AwakeTree, and a bad document shows as a LoadError.
void SceneReader::CheckScene(World& world, const Json& doc, const std::string& displayFile) {
  DestroyBuilt(world, BuildSceneObjects(world, doc, displayFile));
}

bool SceneReader::LoadScene(World& world, std::string_view name) {
  // The old scene goes first, so when any later step fails the world is left without it. The name
  // is also handed to HotReload before loading, and so is set even if the load fails.
  world.UnloadScene();
  if (auto* hot = world.Get<HotReload>()) hot->SetCurrentScene(std::string(name));
  auto* res = world.Get<Resources>();
  const std::string path = "Scenes/" + std::string(name);
  const std::string display = Resources::DisplayName(path, ".scene.json");
  if (!res) {
    world.GetLog().Error(display + ": no resource loader in this world");
    return false;
  }
  std::string error;
  const std::string file = res->ResolveFile(path, ".scene.json", error);
  if (file.empty()) {
    world.GetLog().Error(display + ": " + error);
    return false;
  }
  try {
    Json doc = ParseFile(file, display);
    // Only LoadError becomes a log line and false. An exception of another type passes on to the
    // caller.
    BuildScene(world, doc, display);
  } catch (const LoadError& e) {
    world.GetLog().Error(e.what());
    return false;
  }
  return true;
}

// Creates a template with an empty document and remembers where to read it from. A bad file
// therefore shows up at the first call of Document, not here.
std::unique_ptr<JsonTemplate> JsonTemplate::FromFile(std::string file, std::string displayFile) {
  auto t = std::make_unique<JsonTemplate>(Json(), std::move(displayFile));
  t->parsed_ = false;
  t->source_ = std::move(file);
  return t;
}

// Reads the file on first use and keeps either the document or the error text. After a failure,
// later calls throw the same message again without touching the file. The reference returned
// points into this template and lives no longer than it does.
const Json& JsonTemplate::Document() const {
  if (!parsed_) {
    if (parseError_.empty()) {
      try {
        doc_ = SceneReader::ParseFile(source_, file_);
        parsed_ = true;
      } catch (const LoadError& e) {
        parseError_ = e.what();
      }
    }
    if (!parsed_) throw LoadError(parseError_);
  }
  return doc_;
}

// Builds the template's single root under parent and leaves waking to the caller. It uses a
// context of its own, so references inside a template resolve only among that template's objects,
// before the placing file applies its overrides.
SceneObject* JsonTemplate::BuildNested(World& world, Transform* parent) {
  const Json& doc = Document();
  ReadContext ctx(world, TypesOf(world), file_);
  buildingTemplates.push_back(this);
  // Takes the template off the list on every way out, exceptions included. A leftover entry would
  // make later instances look like templates containing themselves.
  struct Pop {
    ~Pop() { buildingTemplates.pop_back(); }
  } pop;
  try {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].size() != 1)
      ctx.Fail("a template needs \"objects\" with exactly one root object");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects") {
        ReadContext::PointerScope s(ctx, it.key());
        ctx.Fail("unknown field of a template");
      }
    BuildList(doc["objects"], ctx, parent);
    ResolvePending(ctx);
  } catch (...) {
    DestroyBuilt(world, ctx.Roots());
    throw;
  }
  return ctx.Roots().front();
}

// Builds without a parent, attaches the root and only then wakes it, so components wake in their
// final place in the tree. Returns null when the build fails, and also when waking destroys the
// new object.
SceneObject* JsonTemplate::Instantiate(Transform* parent, bool worldPositionStays) {
  World& world = *GetWorld();
  SceneObject* root = nullptr;
  try {
    root = BuildNested(world, nullptr);
  } catch (const LoadError& e) {
    // Spawners instantiate again and again: the same failure is reported once.
    if (reportedFailure_ != e.what()) {
      reportedFailure_ = e.what();
      world.GetLog().Error(e.what());
    }
    return nullptr;
  }
  // A success forgets the last failure, so the same message is logged again if it comes back
  // later.
  reportedFailure_.clear();
  root->SetTemplateSource(Path());
  if (parent) root->GetTransform().SetParent(parent, worldPositionStays);
  world.AwakeTree(*root);
  return root->IsAlive() ? root : nullptr;
}

// Registers two loaders, each a first step without access to the world and a second step that
// makes the asset. Assets are parsed in the first step and read into objects in the second.
// Without Resources in the world it does nothing.
void SceneReader::InstallLoaders(World& world) {
  auto* res = world.Get<Resources>();
  if (!res) return;
  auto decode = [](const std::string& file, const std::string& display,
                   std::string& error) -> std::unique_ptr<DecodedResource> {
    auto d = std::make_unique<DecodedJson>();
    d->display = display;
    try {
      d->doc = ParseFile(file, d->display);
    } catch (const LoadError& e) {
      error = e.what();
      return nullptr;
    }
    return d;
  };
  res->AddLoader({".asset.json", decode,
                  [](World& w, const std::string&, const std::string&, std::unique_ptr<DecodedResource> d,
                     std::string& error) -> std::unique_ptr<Asset> {
                    // The cast relies on the second step being given the result of the first step
                    // registered with it, which creates a DecodedJson in both loaders.
                    auto* json = static_cast<DecodedJson*>(d.get());
                    try {
                      return ReadAsset(w, json->doc, json->display);
                    } catch (const LoadError& e) {
                      error = e.what();
                      return nullptr;
                    }
                  }});
  // A template is parsed when first built: its errors are reported then, naming the file and the place.
  auto locate = [](const std::string& file, const std::string& display,
                   std::string&) -> std::unique_ptr<DecodedResource> {
    auto d = std::make_unique<DecodedJson>();
    d->display = display;
    d->file = file;
    return d;
  };
  res->AddLoader({".template.json", locate,
                  [](World&, const std::string&, const std::string&, std::unique_ptr<DecodedResource> d,
                     std::string&) -> std::unique_ptr<Asset> {
                    auto* json = static_cast<DecodedJson*>(d.get());
                    return JsonTemplate::FromFile(std::move(json->file), std::move(json->display));
                  }});
}

}  // namespace Platform

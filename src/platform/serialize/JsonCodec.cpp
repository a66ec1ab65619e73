/*
 * Converts between JSON nodes and typed values in memory, steered by a FieldKind that gives each
 * value's shape. ReadField and WriteField open one field of an object and hand its address to
 * ReadValue and WriteValue, which pick a routine by shape and recurse through lists, structs and
 * checked wrappers. ReadContext carries the current place in the document for error messages, and
 * the readers count on Fail not returning. Asset references load at once, but object references
 * are deferred, so the memory they will fill must not move before they are bound. DumpJson stands
 * apart and only lays out a finished tree as text.
 */
#include "platform/serialize/JsonCodec.h"

#include <limits>

#include "platform/core/World.h"

namespace Platform {

// Appends j without a trailing newline. The caller has already padded the first line, so indent
// only places the inner lines, at indent + 2, and the closing bracket, at indent. An object
// {"keys": [[0, 1], [2, 3]]} puts the outer array over several lines, because its elements are
// arrays, and each inner pair on one line.
static void DumpInto(const Json& j, std::string& out, int indent) {
  auto pad = [&](int n) { out.append(static_cast<size_t>(n), ' '); };
  if (j.is_object()) {
    if (j.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
      pad(indent + 2);
      // Going through a Json string gives the key its quotes and escapes; appending the raw key
      // would break on a quote or backslash inside it.
      out += Json(it.key()).dump();
      out += ": ";
      DumpInto(it.value(), out, indent + 2);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    pad(indent);
    out += "}";
  } else if (j.is_array()) {
    bool flat = true;
    // One nested array or object is enough to put every element on its own line.
    for (const auto& e : j) flat = flat && !e.is_structured();
    if (j.empty()) {
      out += "[]";
    } else if (flat) {
      out += "[";
      for (size_t i = 0; i < j.size(); ++i) {
        if (i) out += ", ";
        out += j[i].dump();
      }
      out += "]";
    } else {
      out += "[\n";
      for (size_t i = 0; i < j.size(); ++i) {
        pad(indent + 2);
        DumpInto(j[i], out, indent + 2);
        out += i + 1 < j.size() ? ",\n" : "\n";
      }
      pad(indent);
      out += "]";
    }
  } else {
    out += j.dump();
  }
}

std::string DumpJson(const Json& j) {
  std::string out;
  DumpInto(j, out, 0);
  out += "\n";
  return out;
}

// The phrases carry their article so that they fit straight after "got " in the messages.
std::string JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unknown value";
  }
}

namespace {

void ReadBool(const Json& j, bool& v, ReadContext& ctx) {
  if (!j.is_boolean()) ctx.Fail("expected true or false, got " + JsonTypeName(j));
  v = j.get<bool>();
}

// An integer in lo..hi, or a failure naming the range.
int64_t ReadInteger(const Json& j, int64_t lo, int64_t hi, ReadContext& ctx) {
  if (!j.is_number_integer()) ctx.Fail("expected an integer, got " + JsonTypeName(j));
  // Integers of 2^63 and above arrive unsigned; read as signed they would wrap.
  const bool above = j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(hi) : j.get<int64_t>() > hi;
  const bool below = !j.is_number_unsigned() && j.get<int64_t>() < lo;
  if (above || below)
    ctx.Fail("the integer " + j.dump() + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
  // Past the range check the value fits a signed 64-bit integer, even if it was stored as
  // unsigned.
  return j.get<int64_t>();
}

void ReadInt(const Json& j, int& v, ReadContext& ctx) {
  v = static_cast<int>(ReadInteger(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), ctx));
}

void ReadUInt32(const Json& j, uint32_t& v, ReadContext& ctx) {
  // The range is checked in 64 bits, so 4294967295 is accepted and 4294967296 or -1 fails instead
  // of wrapping in the cast.
  v = static_cast<uint32_t>(ReadInteger(j, 0, std::numeric_limits<uint32_t>::max(), ctx));
}

void ReadString(const Json& j, std::string& v, ReadContext& ctx) {
  if (!j.is_string()) ctx.Fail("expected a string, got " + JsonTypeName(j));
  v = j.get_ref<const std::string&>();
}

}  // namespace

// Integers are accepted too, so 1 and 1.0 read alike. An integer beyond 2^24 may be rounded to the
// nearest float: 16777217 becomes 16777216.
float ReadFloat(const Json& j, ReadContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected a number, got " + JsonTypeName(j));
  float v = j.get<float>();
  if (!std::isfinite(v)) ctx.Fail("expected a finite number");
  return v;
}

// Fills n consecutive floats from out. Callers pass the address of a first member such as x or r,
// so those types must keep their components adjacent and in the order of the file. Elements are
// stored as they are read, so a bad element leaves the earlier ones already overwritten.
void ReadFloats(const Json& j, float* out, size_t n, ReadContext& ctx, const char* what) {
  if (!j.is_array() || j.size() != n) ctx.Fail(std::string("expected ") + what + ", got " + JsonTypeName(j));
  for (size_t i = 0; i < n; ++i) {
    ReadContext::PointerScope s(ctx, i);
    out[i] = ReadFloat(j[i], ctx);
  }
}

Json WriteFloats(const float* v, size_t n) {
  Json a = Json::array();
  for (size_t i = 0; i < n; ++i) {
    // Whole numbers print without a fraction, as people write them.
    if (v[i] == std::floor(v[i]) && std::fabs(v[i]) < 1e7f) a.push_back(static_cast<int64_t>(v[i]));
    else a.push_back(v[i]);
  }
  return a;
}

namespace {

// Accepts "#rrggbb", "#rrggbbaa", or an array of 3 or 4 components; alpha is 1 when it is not
// given. "#ff8000" becomes 255/255, 128/255, 0/255 and alpha 1, about (1, 0.502, 0, 1).
void ReadColor(const Json& j, Color& c, ReadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Reads the two hex digits at index at and scales 0..255 to 0..1. It does no bounds check of
    // its own, so it may be called only after the length check below.
    auto hex = [&](size_t at) {
      int v = 0;
      for (size_t k = at; k < at + 2; ++k) {
        char ch = s[k];
        v *= 16;
        if (ch >= '0' && ch <= '9') v += ch - '0';
        else if (ch >= 'a' && ch <= 'f') v += ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') v += ch - 'A' + 10;
        else ctx.Fail("bad colour '" + s + "'");
      }
      return static_cast<float>(v) / 255.0f;
    };
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    c = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    return;
  }
  if (j.is_array() && j.size() == 3) {
    ReadFloats(j, &c.r, 3, ctx, "3 or 4 colour components");
    c.a = 1.0f;
    return;
  }
  // Also the error path for everything else: a node that is not an array, or an array of another
  // length, fails inside ReadFloats.
  ReadFloats(j, &c.r, 4, ctx, "3 or 4 colour components or \"#rrggbb\"");
}

// An array names the bits to set: [0, 3] gives 1 | 8 = 9. Repeated numbers change nothing, and an
// empty array is the same mask as "nothing".
void ReadLayerMask(const Json& j, LayerMask& m, ReadContext& ctx) {
  if (j.is_string()) {
    if (j == "everything") m.value = 0xFFFFFFFFu;
    else if (j == "nothing") m.value = 0;
    else ctx.Fail("expected \"everything\", \"nothing\" or an array of layer numbers");
    return;
  }
  if (!j.is_array()) ctx.Fail("expected an array of layer numbers, got " + JsonTypeName(j));
  m.value = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    ReadContext::PointerScope s(ctx, i);
    // The 0..31 limit also keeps the shift defined, since shifting a 32-bit value by 32 or more is
    // not.
    m.value |= 1u << ReadInteger(j[i], 0, 31, ctx);
  }
}

// Mirrors ReadLayerMask, with the bits in ascending order: 9 gives [0, 3]. The two words take
// precedence over arrays, so a mask read from a list of all 32 layers is written as "everything".
Json WriteLayerMask(const LayerMask& m) {
  if (m.value == 0xFFFFFFFFu) return "everything";
  if (m.value == 0) return "nothing";
  Json a = Json::array();
  for (int i = 0; i < 32; ++i)
    if (m.value & (1u << i)) a.push_back(i);
  return a;
}

// Keys are gathered in a local list and handed over only at the end, so a failure on any key
// leaves the curve as it was.
void ReadCurve(const Json& j, AnimationCurve& c, ReadContext& ctx) {
  if (!j.is_object() || !j.contains("keys")) ctx.Fail("expected a curve {\"keys\": [[time, value, in, out], ...]}");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "keys") {
      ReadContext::PointerScope s(ctx, it.key());
      ctx.Fail("unknown field of a curve");
    }
  ReadContext::PointerScope s(ctx, "keys");
  const Json& keys = j["keys"];
  if (!keys.is_array()) ctx.Fail("expected an array of keys");
  std::vector<Keyframe> out;
  for (size_t i = 0; i < keys.size(); ++i) {
    ReadContext::PointerScope ks(ctx, i);
    const Json& k = keys[i];
    if (!k.is_array() || (k.size() != 2 && k.size() != 4)) ctx.Fail("expected [time, value] or [time, value, in, out]");
    // A key of two numbers keeps zero tangents: [1, 5] becomes time 1, value 5, in 0, out 0.
    // WriteCurve relies on this when it drops the tangents of a key where both are zero.
    float v[4] = {0, 0, 0, 0};
    ReadFloats(k, v, k.size(), ctx, "numbers");
    out.push_back({v[0], v[1], v[2], v[3]});
  }
  c.SetKeys(std::move(out));
}

Json WriteCurve(const AnimationCurve& c) {
  Json keys = Json::array();
  for (const auto& k : c.Keys()) {
    float v[4] = {k.time, k.value, k.inTangent, k.outTangent};
    keys.push_back(WriteFloats(v, (k.inTangent == 0 && k.outTangent == 0) ? 2 : 4));
  }
  Json j = Json::object();
  j["keys"] = keys;
  return j;
}

// Loads the asset at once and offers it to assign, which returns false if the type does not fit.
// Null returns without calling assign, so a caller that may hold an older reference has to clear
// it first, as ReadValue does with reset.
template <class Assign>
void ReadAssetRef(const Json& j, ReadContext& ctx, const std::type_info& expected, bool isTemplate,
                  const Assign& assign) {
  if (j.is_null()) return;
  const char* key = isTemplate ? "template" : "asset";
  // The contains test must come before j[key]: on a const object, operator[] requires the key to
  // exist. The size test turns away any extra field next to the path.
  if (!j.is_object() || j.size() != 1 || !j.contains(key) || !j[key].is_string())
    ctx.Fail(std::string("expected {\"") + key + "\": \"<resource path>\"} or null, got " + JsonTypeName(j));
  std::string path = j[key].get<std::string>();
  ReadContext::PointerScope s(ctx, key);
  Asset* a = ctx.LoadAsset(path);
  if (!assign(a))
    ctx.Fail("'" + path + "' is a " + ctx.Types().NameOf(typeid(*a)) + ", expected " + ctx.Types().NameOf(expected));
}

// Only checks the form of the reference and queues it; assign runs later, when the target can be
// looked up. Whatever assign captures must therefore still be valid then. As with assets, null
// never calls assign.
void ReadObjectRef(const Json& j, ReadContext& ctx, const std::type_info& expected,
                   std::function<bool(Object*)> assign) {
  if (j.is_null()) return;
  if (!j.is_object() || !j.contains("object") || !j["object"].is_string())
    ctx.Fail("expected {\"object\": \"<path of names>\"} or null, got " + JsonTypeName(j));
  ReadContext::PendingRef ref;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "object") ref.objectPath = it.value().get<std::string>();
    else if (it.key() == "component" && it.value().is_string()) ref.componentType = it.value().get<std::string>();
    else {
      ReadContext::PointerScope s(ctx, it.key());
      ctx.Fail("unknown field of an object reference");
    }
  }
  // The place is copied now because the context will have moved on by the time the reference is
  // bound, and an error must still name this spot.
  ref.pointer = ctx.Pointer();
  ref.expected = &expected;
  ref.assign = std::move(assign);
  ctx.Defer(std::move(ref));
}

// An asset without a path cannot be named in a file, so it is written as null, just like no asset
// at all.
Json WriteAssetRef(const Asset* a, bool isTemplate) {
  if (!a || a->Path().empty()) return nullptr;
  Json j = Json::object();
  j[isTemplate ? "template" : "asset"] = a->Path();
  return j;
}

// A reference is stored as the path of the owning scene object, plus the type name if the target
// is a component. A target that leads to no scene object, or to one without a path in ctx, is
// written as null.
Json WriteObjectRef(const Object* o, const WriteContext& ctx) {
  if (!o) return nullptr;
  const SceneObject* so = dynamic_cast<const SceneObject*>(o);
  const Component* comp = dynamic_cast<const Component*>(o);
  const Transform* tr = dynamic_cast<const Transform*>(o);
  if (comp) so = &comp->GetSceneObject();
  if (tr) so = &tr->GetSceneObject();
  if (!so) return nullptr;
  std::string path = ctx.PathOf(*so);
  if (path.empty()) return nullptr;
  Json j = Json::object();
  j["object"] = path;
  if (comp) j["component"] = ctx.Types().NameOf(typeid(*comp));
  return j;
}

static const char* KindName(ValueKind k) {
  switch (k) {
    case ValueKind::None: return "nothing";
    case ValueKind::Bool: return "a bool";
    case ValueKind::Int: return "an int";
    case ValueKind::Float: return "a float";
    case ValueKind::String: return "a string";
    case ValueKind::SceneObject: return "a scene object";
  }
  return "?";
}

// Reads the argument as the kind the method declares, not as the kind the JSON suggests. A scene
// object cannot be looked up yet, so an empty Ref is returned and the deferred callback later
// writes the real one through call. The callback must run after the caller has stored the empty
// Ref, or that store would wipe out its result.
static Value ReadFixedArgument(const Json& j, ValueKind kind, ReadContext& ctx, ResponseCall* call) {
  switch (kind) {
    case ValueKind::Bool: {
      bool b;
      ReadBool(j, b, ctx);
      return b;
    }
    case ValueKind::Int: {
      int i;
      ReadInt(j, i, ctx);
      return i;
    }
    case ValueKind::Float: return ReadFloat(j, ctx);
    case ValueKind::String: {
      std::string s;
      ReadString(j, s, ctx);
      return s;
    }
    case ValueKind::SceneObject:
      ReadObjectRef(j, ctx, typeid(SceneObject), [call](Object* o) {
        auto* so = dynamic_cast<SceneObject*>(o);
        if (!so) return false;
        call->fixedArgument = Ref<SceneObject>(so);
        return true;
      });
      return Ref<SceneObject>();
    case ValueKind::None: break;
  }
  // Reached for a method without an argument. No value is returned here, so Fail must leave the
  // function by throwing.
  ctx.Fail("this method takes no argument");
}

// Replaces all calls of the response with those in the array. Each call is completed by bind,
// which looks up the method on the target's type: at once for an asset, later for an object. Until
// the deferred targets are bound, nothing may add to or resize the list of calls.
void ReadResponse(const Json& j, ResponseBase& response, ReadContext& ctx) {
  if (!j.is_array()) ctx.Fail("expected an array of calls, got " + JsonTypeName(j));
  auto& calls = response.Calls();
  calls.clear();
  calls.resize(j.size());  // fixed size: deferred targets keep pointers into it
  const ValueKind payload = response.PayloadKind();
  for (size_t i = 0; i < j.size(); ++i) {
    ReadContext::PointerScope s(ctx, i);
    const Json& c = j[i];
    if (!c.is_object()) ctx.Fail("expected a call {\"target\": ..., \"method\": ...}");
    for (auto it = c.begin(); it != c.end(); ++it)
      if (it.key() != "target" && it.key() != "method" && it.key() != "argument") {
        ReadContext::PointerScope fs(ctx, it.key());
        ctx.Fail("unknown field of a call");
      }
    if (!c.contains("method") || !c["method"].is_string()) ctx.Fail("a call needs a \"method\" name");
    if (!c.contains("target")) ctx.Fail("a call needs a \"target\"");
    const std::string method = c["method"].get<std::string>();
    ResponseCall* call = &calls[i];
    // Points into the document rather than copying it, and bind may read it long after this loop.
    // The JSON must therefore stay alive and unchanged until the deferred references are bound.
    const Json* argument = c.contains("argument") ? &c["argument"] : nullptr;
    const std::string callPointer = ctx.Pointer();
    // Checks the method against the target's type and reads a fixed argument now that its kind is known.
    // Object targets are bound after the file is built, so errors name the call's place explicitly.
    auto bind = [call, method, argument, payload, callPointer, &ctx](Object* target) {
      // Everything but ctx is captured by value, because for an object target this runs after the
      // loop's locals are gone.
      const TypeInfo* info = ctx.Types().TypeOf(*target);
      if (!info) ctx.FailAt(callPointer + "/target", "the target's type is not registered");
      const MethodInfo* m = info->FindMethod(method);
      if (!m) ctx.FailAt(callPointer + "/method", info->Name() + " has no method '" + method + "'");
      call->target = target;
      call->method = m;
      if (argument) {
        if (m->argument == ValueKind::None) ctx.FailAt(callPointer + "/argument", "'" + method + "' takes no argument");
        call->hasFixedArgument = true;
        // In a deferred run the context points somewhere else, so it is set back to this call
        // before the argument is read. If the argument is a scene object, this read defers a
        // further reference, so binding one reference can queue another.
        ReadContext::PointerReset reset(ctx, callPointer);
        ReadContext::PointerScope as(ctx, "argument");
        call->fixedArgument = ReadFixedArgument(*argument, m->argument, ctx, call);
      } else if (m->argument != ValueKind::None && m->argument != payload) {
        ctx.FailAt(callPointer + "/method",
                   "'" + method + "' takes " + KindName(m->argument) + " but the event passes " + KindName(payload));
      }
    };
    ReadContext::PointerScope ts(ctx, "target");
    const Json& t = c["target"];
    if (t.is_object() && t.contains("asset")) {
      // Any asset type is accepted, hence the constant true; whether the target is suitable is
      // decided in bind by its having the method.
      ReadAssetRef(t, ctx, typeid(Asset), false, [&](Asset* a) {
        bind(a);
        return true;
      });
    } else {
      ReadObjectRef(t, ctx, typeid(Object), [bind](Object* o) {
        bind(o);
        return true;
      });
    }
  }
}

// Writes target and method for each call, and an argument only when the call has a fixed one. A
// null target fails the cast to Asset and comes out of WriteObjectRef as null.
Json WriteResponse(const ResponseBase& response, const WriteContext& ctx) {
  Json a = Json::array();
  for (const auto& call : response.Calls()) {
    Json c = Json::object();
    Object* target = call.target.Get();
    if (auto* asset = dynamic_cast<Asset*>(target)) c["target"] = WriteAssetRef(asset, false);
    else c["target"] = WriteObjectRef(target, ctx);
    c["method"] = call.method ? call.method->name : "";
    if (call.hasFixedArgument) {
      std::visit(
          [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, Ref<SceneObject>>) c["argument"] = WriteObjectRef(v.Get(), ctx);
            else if constexpr (std::is_same_v<V, std::monostate>) c["argument"] = nullptr;
            else c["argument"] = v;
          },
          call.fixedArgument);
    }
    a.push_back(c);
  }
  return a;
}

}  // namespace

// Sets only the fields present in the JSON; the others keep the value obj already has, so defaults
// must be in place beforehand. Fields are applied in file order, and a failure leaves the earlier
// ones changed.
void ReadStruct(const Json& j, void* obj, const std::type_info& type, ReadContext& ctx) {
  const TypeInfo* info = ctx.Types().Find(type);
  if (!info) ctx.Fail("type " + ctx.Types().NameOf(type) + " is not registered");
  if (!j.is_object()) ctx.Fail("expected an object of " + info->Name() + " fields, got " + JsonTypeName(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    const TypeInfo* owner = nullptr;
    const FieldInfo* f = info->FindField(it.key(), &owner);
    if (!f) {
      // ReadField adds the field's name to the place itself, but here there is no field to pass to
      // it, so the name is added by hand.
      ReadContext::PointerScope s(ctx, it.key());
      ctx.Fail("unknown field of " + info->Name());
    }
    ReadField(*f, it.value(), obj, ctx);
  }
}

// Writes every field AllFields lists, including those that still hold their defaults. An
// unregistered type gives an empty object, where ReadStruct would fail.
Json WriteStruct(const void* obj, const std::type_info& type, const WriteContext& ctx) {
  Json j = Json::object();
  const TypeInfo* info = ctx.Types().Find(type);
  if (!info) return j;
  std::vector<std::pair<const FieldInfo*, const TypeInfo*>> fields;
  info->AllFields(fields);
  for (auto& [f, owner] : fields) j[f->Name()] = WriteField(*f, obj, ctx);
  return j;
}

/// Lets the codec tell a FieldTraits check which JSON node it is looking at.
struct JsonSource {
  // The previous source is saved and put back, so checks can nest and a check that throws does not
  // leave source_ pointing at its node.
  JsonSource(ReadContext& c, const Json& j) : ctx(c), saved(c.source_) { c.source_ = &j; }
  ~JsonSource() { ctx.source_ = saved; }
  JsonSource(const JsonSource&) = delete;
  JsonSource& operator=(const JsonSource&) = delete;
  ReadContext& ctx;
  const void* saved;
};

std::string ReadContext::SourceText() const {
  return source_ ? static_cast<const Json*>(source_)->dump() : std::string();
}

// Decodes j into value, which must point to a live object of the type kind describes. Object
// references inside it are only queued, so both kind and the memory at value must outlast this
// call until they are bound.
void ReadValue(const FieldKind& kind, const Json& j, void* value, ReadContext& ctx) {
  switch (kind.shape) {
    case FieldShape::Bool: ReadBool(j, *static_cast<bool*>(value), ctx); return;
    case FieldShape::Int: ReadInt(j, *static_cast<int*>(value), ctx); return;
    case FieldShape::UInt32: ReadUInt32(j, *static_cast<uint32_t*>(value), ctx); return;
    case FieldShape::Float: *static_cast<float*>(value) = ReadFloat(j, ctx); return;
    case FieldShape::String: ReadString(j, *static_cast<std::string*>(value), ctx); return;
    case FieldShape::Vector2: ReadFloats(j, &static_cast<Vector2*>(value)->x, 2, ctx, "an array of 2 numbers"); return;
    case FieldShape::Vector3: ReadFloats(j, &static_cast<Vector3*>(value)->x, 3, ctx, "an array of 3 numbers"); return;
    case FieldShape::Vector4: ReadFloats(j, &static_cast<Vector4*>(value)->x, 4, ctx, "an array of 4 numbers"); return;
    case FieldShape::Quaternion: {
      // Rotations are written as Euler angles in degrees; [x, y, z, w] reads as the quaternion itself,
      // which scene snapshots write because angles do not read back to the same bits.
      auto& q = *static_cast<Quaternion*>(value);
      if (j.is_array() && j.size() == 4) {
        ReadFloats(j, &q.x, 4, ctx, "a quaternion [x, y, z, w]");
        return;
      }
      Vector3 e;
      ReadFloats(j, &e.x, 3, ctx, "an array of 3 Euler angles in degrees (or a quaternion [x, y, z, w])");
      q = Quaternion::Euler(e);
      return;
    }
    case FieldShape::Color: ReadColor(j, *static_cast<Color*>(value), ctx); return;
    case FieldShape::LayerMask: ReadLayerMask(j, *static_cast<LayerMask*>(value), ctx); return;
    case FieldShape::Curve: ReadCurve(j, *static_cast<AnimationCurve*>(value), ctx); return;
    case FieldShape::Enum: {
      const auto* info = ctx.Types().FindEnum(*kind.type);
      if (j.is_number_integer()) {
        // Only the numbers of the enumeration's values: any other would be a value no code handles.
        const int64_t n = ReadInteger(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), ctx);
        if (!info) ctx.Fail("the enumeration " + ctx.Types().NameOf(*kind.type) + " is not registered");
        for (const auto& [name, v] : info->values)
          if (v == n) {
            kind.setInt(value, v);
            return;
          }
        ctx.Fail(std::to_string(n) + " is not a value of " + info->name);
      }
      if (j.is_string() && info) {
        for (const auto& [name, v] : info->values)
          if (name == j.get_ref<const std::string&>()) {
            kind.setInt(value, v);
            return;
          }
        ctx.Fail("unknown " + info->name + " value '" + j.get<std::string>() + "'");
      }
      ctx.Fail("expected an enumeration value, got " + JsonTypeName(j));
    }
    case FieldShape::List: {
      if (!j.is_array()) ctx.Fail("expected an array, got " + JsonTypeName(j));
      // Sized up front: deferred references keep pointers into the elements.
      kind.resize(value, 0);
      kind.resize(value, j.size());
      for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::PointerScope s(ctx, i);
        ReadValue(*kind.element, j[i], kind.at(value, i), ctx);
      }
      return;
    }
    case FieldShape::AssetRef:
      kind.reset(value);
      ReadAssetRef(j, ctx, *kind.refType, kind.isTemplate, [&kind, value](Asset* a) { return kind.assign(value, a); });
      return;
    case FieldShape::ObjectRef:
      // The reset covers null, for which assign is never called, and leaves the reference empty
      // until the deferred one is bound.
      kind.reset(value);
      ReadObjectRef(j, ctx, *kind.refType, [&kind, value](Object* o) { return kind.assign(value, o); });
      return;
    case FieldShape::Response: ReadResponse(j, *static_cast<ResponseBase*>(kind.view(value)), ctx); return;
    case FieldShape::Struct: ReadStruct(j, value, *kind.type, ctx); return;
    case FieldShape::Checked:
      // The inner value is read first because the check judges the decoded result. Object
      // references inside it are still unbound at that point, so a check cannot rely on their
      // targets.
      ReadValue(*kind.element, j, kind.view(value), ctx);
      if (kind.check) {
        JsonSource source(ctx, j);
        kind.check(value, ctx);
      }
      return;
  }
}

// The counterpart of ReadValue. Output has one form even where reading accepts several: a colour
// always gets four components, so "#ff0000" comes back as [1, 0, 0, 1], and a rotation becomes
// three angles.
Json WriteValue(const FieldKind& kind, const void* value, const WriteContext& ctx) {
  switch (kind.shape) {
    case FieldShape::Bool: return *static_cast<const bool*>(value);
    case FieldShape::Int: return *static_cast<const int*>(value);
    case FieldShape::UInt32: return *static_cast<const uint32_t*>(value);
    case FieldShape::Float: return *static_cast<const float*>(value);
    case FieldShape::String: return *static_cast<const std::string*>(value);
    case FieldShape::Vector2: return WriteFloats(&static_cast<const Vector2*>(value)->x, 2);
    case FieldShape::Vector3: return WriteFloats(&static_cast<const Vector3*>(value)->x, 3);
    case FieldShape::Vector4: return WriteFloats(&static_cast<const Vector4*>(value)->x, 4);
    case FieldShape::Quaternion: {
      const Vector3 e = static_cast<const Quaternion*>(value)->EulerAngles();
      return WriteFloats(&e.x, 3);
    }
    case FieldShape::Color: return WriteFloats(&static_cast<const Color*>(value)->r, 4);
    case FieldShape::LayerMask: return WriteLayerMask(*static_cast<const LayerMask*>(value));
    case FieldShape::Curve: return WriteCurve(*static_cast<const AnimationCurve*>(value));
    // The name is preferred, and the first one listed wins if several share a number. A value
    // without a name, or of an unregistered enumeration, is written as its number.
    case FieldShape::Enum: {
      const int v = kind.getInt(value);
      if (const auto* info = ctx.Types().FindEnum(*kind.type))
        for (const auto& [name, n] : info->values)
          if (n == v) return name;
      return v;
    }
    case FieldShape::List: {
      Json a = Json::array();
      void* list = const_cast<void*>(value);  // at() hands out mutable elements; nothing is changed here
      for (size_t i = 0, n = kind.size(value); i < n; ++i)
        a.push_back(WriteValue(*kind.element, kind.at(list, i), ctx));
      return a;
    }
    case FieldShape::AssetRef: return WriteAssetRef(static_cast<const Asset*>(kind.target(value)), kind.isTemplate);
    case FieldShape::ObjectRef: return WriteObjectRef(kind.target(value), ctx);
    case FieldShape::Response:
      return WriteResponse(*static_cast<const ResponseBase*>(kind.view(const_cast<void*>(value))), ctx);
    case FieldShape::Struct: return WriteStruct(value, *kind.type, ctx);
    case FieldShape::Checked: return WriteValue(*kind.element, kind.view(const_cast<void*>(value)), ctx);
  }
  return nullptr;
}

// Tells whether reading j would give the value already held, by decoding into a scratch value and
// comparing the results. Different spellings can thus match: "#ff0000" and [1, 0, 0] are the same
// colour. JSON that fails to load counts as different, and so does any kind without an equal
// function.
bool DecodesTo(const FieldKind& kind, const Json& j, const void* value, World& world, const TypeRegistry& types) {
  if (!kind.equal) return false;
  bool equal = false;
  kind.scratch([&](void* fresh) {
    try {
      // A context of its own keeps the trial's deferred references, which point into the scratch
      // value, out of any real load. It is gone before the scratch value is.
      ReadContext probe(world, types, "");
      ReadValue(kind, j, fresh, probe);
      equal = kind.equal(fresh, value);
    } catch (const LoadError&) {
      equal = false;
    }
  });
  return equal;
}

// The name is added to the place before Edit, so errors from any depth below include this field.
void ReadField(const FieldInfo& field, const Json& j, void* obj, ReadContext& ctx) {
  ReadContext::PointerScope scope(ctx, field.Name());
  field.Edit(obj, [&](void* value) { ReadValue(field.Kind(), j, value, ctx); });
}

Json WriteField(const FieldInfo& field, const void* obj, const WriteContext& ctx) {
  Json out;
  field.View(obj, [&](const void* value) { out = WriteValue(field.Kind(), value, ctx); });
  return out;
}

// Leaves obj untouched: View only lends the current value for the comparison, and the decoding
// goes into scratch memory.
bool FieldMatches(const FieldInfo& field, const Json& j, const void* obj, World& world, const TypeRegistry& types) {
  bool matches = false;
  field.View(obj, [&](const void* value) { matches = DecodesTo(field.Kind(), j, value, world, types); });
  return matches;
}

}  // namespace Platform

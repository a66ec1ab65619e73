/*
 * Reduces the state of a world to one hash per entry and a total, so that two plays can be
 * compared and the first differing entry named. StateDigest::Of walks the live scene tree, then
 * the assets of registered types, then the random generator; HashFields and HashValue feed the
 * field values to a StateHasher and call each other for nested structs. References go in as paths,
 * not addresses. The order of the entries is part of the result: Describe turns an index into
 * text, and it follows the stored pointers, so the world must not have changed since.
 */
#include "platform/replay/StateHash.h"

#include <cmath>
#include <cstring>
#include <variant>

#include "platform/core/TypeName.h"
#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

// The hash carries over between calls, so two calls with the halves of a block equal one call with
// the whole. Where a boundary matters, the caller has to hash a length as well.
void StateHasher::Bytes(const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t h = h_;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  h_ = h;
}

void StateHasher::U64(uint64_t v) {
  unsigned char b[8];
  // Shifting instead of copying memory puts the lowest byte first on any machine: 0x0102 goes in
  // as 02, 01 and six zeros.
  for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
  Bytes(b, 8);
}

void StateHasher::Float(float v) {
  // Every NaN alike, and -0 as 0: files write both zeros as 0, so a saved and reloaded state reads
  // back the same.
  uint32_t bits = 0x7fc00000u;
  // -0.0f equals 0.0f, so both take this branch. A NaN equals nothing and keeps the pattern set
  // above.
  if (v == 0.0f) bits = 0;
  else if (!std::isnan(v)) std::memcpy(&bits, &v, sizeof bits);
  U64(bits);
}

void StateHasher::String(std::string_view s) {
  U64(s.size());
  Bytes(s.data(), s.size());
}

namespace {

std::string ObjectPath(const Object* o, const WriteContext& ctx, const TypeRegistry* types) {
  // Null and objects without a path get fixed words, so no address reaches the hash.
  if (!o) return "null";
  const auto* so = dynamic_cast<const SceneObject*>(o);
  const auto* comp = dynamic_cast<const Component*>(o);
  const auto* tr = dynamic_cast<const Transform*>(o);
  // A component or transform is named by the path of its scene object, followed by what it is on
  // that object.
  if (comp) so = &comp->GetSceneObject();
  if (tr) so = &tr->GetSceneObject();
  if (const auto* asset = dynamic_cast<const Asset*>(o)) return "asset " + asset->Path();
  if (!so) return "object";
  std::string path = ctx.PathOf(*so);
  if (comp) path += " " + (types ? types->NameOf(typeid(*comp)) : TypeNameOf(typeid(*comp)));
  else if (tr) path += " transform";
  return path;
}

// A field's value walked through its kind, as the codec walks it to write a file, but into the hash:
// references by the path of what they name, enumerations by number, structs field by field.
void HashValue(StateHasher& h, const FieldKind& kind, const void* value, const WriteContext& ctx,
               const TypeRegistry* types);

/// The fields and declared run-time state of a registered type: of an object (each reached through the
/// class that declares it) or, with object null, of a struct at structValue.
void HashFields(StateHasher& h, const TypeInfo& info, const Object* object, const void* structValue,
                const WriteContext& ctx, const TypeRegistry* types) {
  std::vector<std::pair<const FieldInfo*, const TypeInfo*>> fields;
  info.AllFields(fields);
  // The run-time state a type declares counts as its fields do (structs declare none).
  if (object) info.AllStates(fields);
  for (const auto& [field, owner] : fields) {
    // A look-only field leaves out its name too, so it has no effect on the hash.
    if (field->IsLookOnly()) continue;
    h.String(field->Name());
    // Inherited fields are read through the class that declares them, as that class's part need
    // not start at the object's own address.
    const void* at = object ? owner->FromObject(const_cast<Object*>(object)) : structValue;
    const FieldKind& kind = field->Kind();  // clang 14 cannot capture a structured binding
    field->View(at, [&](const void* value) { HashValue(h, kind, value, ctx, types); });
  }
}

void HashValue(StateHasher& h, const FieldKind& kind, const void* value, const WriteContext& ctx,
               const TypeRegistry* types) {
  // Reads n floats in a row from the first member's address, so the types passed here must keep
  // their members adjacent and in order.
  auto floats = [&](const float* f, int n) {
    for (int i = 0; i < n; ++i) h.Float(f[i]);
  };
  // The shape goes in before the value, so a Bool true and an Int 1, which both add the number 1,
  // still hash differently.
  h.U64(static_cast<uint64_t>(kind.shape));
  switch (kind.shape) {
    case FieldShape::Bool: h.Bool(*static_cast<const bool*>(value)); break;
    // Widened with its sign: -1 goes in as eight 0xff bytes, while the largest UInt32 below has
    // only its low four bytes set.
    case FieldShape::Int: h.U64(static_cast<uint64_t>(static_cast<int64_t>(*static_cast<const int*>(value)))); break;
    case FieldShape::UInt32: h.U64(*static_cast<const uint32_t*>(value)); break;
    case FieldShape::Float: h.Float(*static_cast<const float*>(value)); break;
    case FieldShape::String: h.String(*static_cast<const std::string*>(value)); break;
    case FieldShape::Vector2: floats(&static_cast<const Vector2*>(value)->x, 2); break;
    case FieldShape::Vector3: floats(&static_cast<const Vector3*>(value)->x, 3); break;
    case FieldShape::Vector4: floats(&static_cast<const Vector4*>(value)->x, 4); break;
    case FieldShape::Quaternion: floats(&static_cast<const Quaternion*>(value)->x, 4); break;
    case FieldShape::Color: floats(&static_cast<const Color*>(value)->r, 4); break;
    case FieldShape::LayerMask: h.U64(static_cast<const LayerMask*>(value)->value); break;
    case FieldShape::Curve:
      for (const Keyframe& k : static_cast<const AnimationCurve*>(value)->Keys()) {
        const float f[4] = {k.time, k.value, k.inTangent, k.outTangent};
        floats(f, 4);
      }
      break;
    case FieldShape::Enum: h.U64(static_cast<uint64_t>(static_cast<int64_t>(kind.getInt(value)))); break;
    case FieldShape::List: {
      void* list = const_cast<void*>(value);  // at() hands out mutable elements; nothing is changed here
      const size_t n = kind.size(value);
      // The count goes in first, so an empty list still adds something; the elements follow in
      // order, so a reordered list hashes differently.
      h.U64(n);
      for (size_t i = 0; i < n; ++i) HashValue(h, *kind.element, kind.at(list, i), ctx, types);
      break;
    }
    case FieldShape::AssetRef:
    case FieldShape::ObjectRef: h.String(ObjectPath(kind.target(value), ctx, types)); break;
    case FieldShape::Response:
      for (const ResponseCall& call : static_cast<const ResponseBase*>(kind.view(const_cast<void*>(value)))->Calls()) {
        h.String(ObjectPath(call.target.Get(), ctx, types));
        // A call without a method adds an empty name, so its flag and argument still follow in the
        // same places.
        h.String(call.method ? call.method->name : "");
        h.Bool(call.hasFixedArgument);
        // An alternative without a branch here adds nothing to the hash.
        std::visit(
            [&](const auto& v) {
              using V = std::decay_t<decltype(v)>;
              if constexpr (std::is_same_v<V, bool>) h.Bool(v);
              else if constexpr (std::is_same_v<V, int>) h.U64(static_cast<uint64_t>(static_cast<int64_t>(v)));
              else if constexpr (std::is_same_v<V, float>) h.Float(v);
              else if constexpr (std::is_same_v<V, std::string>) h.String(v);
              else if constexpr (std::is_same_v<V, Ref<SceneObject>>) h.String(ObjectPath(v.Get(), ctx, types));
            },
            call.fixedArgument);
      }
      break;
    case FieldShape::Struct:
      // Without a registry, or for a type it does not know, a struct adds only its shape.
      if (const TypeInfo* info = types ? types->Find(*kind.type) : nullptr)
        HashFields(h, *info, nullptr, value, ctx, types);
      break;
    // The wrapper adds its own shape, then the value inside is hashed as its element kind.
    case FieldShape::Checked: HashValue(h, *kind.element, kind.view(const_cast<void*>(value)), ctx, types); break;
  }
}

// Appends an object's own entry, then those of its live components, then its children's. The
// entries go straight into the digest's list through out.
struct Walker {
  const TypeRegistry* types;
  const WriteContext& ctx;
  std::vector<StateDigest::Entry>& out;

  std::string TypeName(const Object& o) const { return types ? types->NameOf(typeid(o)) : TypeNameOf(typeid(o)); }

  void Visit(const SceneObject& obj, uint64_t depth) {
    StateHasher h;
    // Depth tells a child from a sibling that follows: B under A and B after A are visited in the
    // same order, but B has depth 1 in the first case and 0 in the second.
    h.U64(depth);
    h.String(obj.Name());
    h.String(obj.Tag());
    h.U64(static_cast<uint64_t>(obj.Layer()));
    h.Bool(obj.ActiveSelf());
    // Differs from the flag above when a parent is switched off, so both are hashed.
    h.Bool(obj.ActiveInHierarchy());
    const Transform& t = obj.GetTransform();
    const Vector3 p = t.LocalPosition(), s = t.LocalScale();
    const Quaternion q = t.LocalRotation();
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) h.Float(v);
    out.push_back({h.Value(), &obj, nullptr});

    for (const auto& c : obj.Components()) {
      // Skipped components take up no index, so entry numbers count the live ones only.
      if (!c || !c->IsAlive()) continue;
      StateHasher ch;
      ch.String(TypeName(*c));
      ch.Bool(c->IsEnabled());
      // A component of an unregistered type still gets an entry, made of its type name and enabled
      // flag.
      if (const TypeInfo* info = types ? types->TypeOf(*c) : nullptr)
        HashFields(ch, *info, c.get(), nullptr, ctx, types);
      out.push_back({ch.Value(), &obj, c.get()});
    }
    for (const Transform* child : t.Children()) {
      const SceneObject& so = child->GetSceneObject();
      // Inactive objects are visited like others; a dead one is left out with everything below it.
      if (so.IsAlive()) Visit(so, depth + 1);
    }
  }
};

}  // namespace

StateDigest StateDigest::Of(World& world) {
  StateDigest d;
  d.world_ = &world;
  const TypeRegistry* types = world.Get<TypeRegistry>();
  // References are written as paths from the world's roots, so they hash by what they name.
  static const TypeRegistry kNoTypes;
  // The context needs a registry even when the world has none, so an empty one stands in. types
  // stays null in that case, and no fields are hashed.
  WriteContext ctx(types ? *types : kNoTypes, world.Roots());
  Walker walker{types, ctx, d.entries_};
  for (const SceneObject* root : world.Roots())
    if (root->IsAlive()) walker.Visit(*root, 0);

  world.ForEachAsset([&](const Asset& asset) {
    const TypeInfo* info = types ? types->TypeOf(asset) : nullptr;
    if (!info) return;  // templates and media: their content is their file
    StateHasher h;
    h.String(asset.Path());
    h.String(info->Name());
    HashFields(h, *info, &asset, nullptr, ctx, types);
    // A null object with a part set marks an asset; Describe tells the kinds of entry apart by
    // these two pointers.
    d.entries_.push_back({h.Value(), nullptr, &asset});
  });

  StateHasher rh;
  // Hashing the generator's state shows a play that drew a different number of values, even before
  // a draw has changed any object.
  for (uint32_t word : world.GetRandom().GetState()) rh.U64(word);
  d.entries_.push_back({rh.Value(), nullptr, nullptr});

  StateHasher total;
  // The count and the order both count: entries that swap places change the total although their
  // own hashes stay the same.
  total.U64(d.entries_.size());
  for (const Entry& e : d.entries_) total.U64(e.hash);
  d.total_ = total.Value();
  return d;
}

std::string StateDigest::Describe(size_t index) const {
  if (index >= entries_.size()) return "the end of the state";
  const Entry& e = entries_[index];
  const TypeRegistry* types = world_ ? world_->Get<TypeRegistry>() : nullptr;
  auto typeName = [&](const Object& o) { return types ? types->NameOf(typeid(o)) : TypeNameOf(typeid(o)); };
  if (!e.object) {
    if (!e.part) return "the gameplay random generator";
    const auto& asset = static_cast<const Asset&>(*e.part);
    return (asset.Path().empty() ? std::string("a run-time asset") : asset.Path()) + " (" + typeName(asset) + ")";
  }
  std::string path;
  // Climbs from the object to its root and puts each name in front, so the path reads from the
  // root down.
  for (const Transform* t = &e.object->GetTransform(); t; t = t->GetParent()) {
    const SceneObject& o = t->GetSceneObject();
    const std::vector<SceneObject*>* siblings = nullptr;
    std::vector<SceneObject*> childObjects;
    if (const Transform* parent = t->GetParent()) {
      for (const Transform* c : parent->Children()) childObjects.push_back(&c->GetSceneObject());
      siblings = &childObjects;
    } else if (world_) {
      // A root has no parent to list its siblings, so the world's roots are used.
      siblings = &world_->Roots();
    }
    std::string part = o.Name();
    if (siblings) {
      int same = 0, before = -1;
      for (const SceneObject* s : *siblings) {
        // before is the number of namesakes ahead of this object. Among Crate, Wall, Crate the
        // last has before 1 and same ends at 2, which gives "Crate[1]"; Wall is alone and gets no
        // number.
        if (s == &o) before = same;
        if (s->Name() == o.Name()) ++same;
      }
      if (same > 1 && before >= 0) part += "[" + std::to_string(before) + "]";
    }
    path = path.empty() ? part : part + "/" + path;
  }
  return path + " (" + (e.part ? typeName(*e.part) : std::string("placement and activity")) + ")";
}

uint64_t StateHash(World& world) { return StateDigest::Of(world).Total(); }

std::string FormatHash(uint64_t hash) {
  static const char* kDigits = "0123456789abcdef";
  std::string s(16, '0');
  // Filled from the right, lowest digit first: 0x2f puts f in the last place and 2 before it, and
  // the rest stay 0.
  for (int i = 15; i >= 0; --i, hash >>= 4) s[static_cast<size_t>(i)] = kDigits[hash & 15];
  return s;
}

bool ParseHash(std::string_view text, uint64_t& out) {
  // Takes only the form FormatHash writes: no prefix, no short form and, by the digit test below,
  // no upper case. Sixteen digits of 4 bits fill v exactly, so the shifts lose nothing.
  if (text.size() != 16) return false;
  uint64_t v = 0;
  for (char c : text) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    v = v << 4 | static_cast<uint64_t>(d);
  }
  // Written only after every digit has passed, so a failed call leaves out as it was.
  out = v;
  return true;
}

}  // namespace Platform

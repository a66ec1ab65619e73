#include "platform/replay/StateHash.h"

#include <cmath>
#include <cstring>

#include "platform/core/TypeName.h"
#include "platform/core/World.h"
#include "platform/serialize/JsonCodec.h"

namespace Platform {

void StateHasher::Bytes(const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t h = h_;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  h_ = h;
}

void StateHasher::U64(uint64_t v) {
  unsigned char b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
  Bytes(b, 8);
}

void StateHasher::Float(float v) {
  // Every NaN alike, and -0 as 0: files write both zeros as 0, so a saved and reloaded state reads
  // back the same.
  uint32_t bits = 0x7fc00000u;
  if (v == 0.0f) bits = 0;
  else if (!std::isnan(v)) std::memcpy(&bits, &v, sizeof bits);
  U64(bits);
}

void StateHasher::String(std::string_view s) {
  U64(s.size());
  Bytes(s.data(), s.size());
}

namespace {

// A field's value as the writer sees it, walked without printing: the same value gives the same bytes
// whatever the number formatting of the JSON library.
void HashJson(StateHasher& h, const Json& j) {
  h.U64(static_cast<uint64_t>(j.type()));
  switch (j.type()) {
    case Json::value_t::boolean: h.Bool(j.get<bool>()); break;
    case Json::value_t::number_integer: h.U64(static_cast<uint64_t>(j.get<int64_t>())); break;
    case Json::value_t::number_unsigned: h.U64(j.get<uint64_t>()); break;
    case Json::value_t::number_float: h.Float(j.get<float>()); break;
    case Json::value_t::string: h.String(j.get_ref<const std::string&>()); break;
    case Json::value_t::array:
      h.U64(j.size());
      for (const auto& e : j) HashJson(h, e);
      break;
    case Json::value_t::object:
      h.U64(j.size());
      for (auto it = j.begin(); it != j.end(); ++it) {
        h.String(it.key());
        HashJson(h, it.value());
      }
      break;
    default: break;
  }
}

void HashFields(StateHasher& h, const Object& obj, const TypeInfo& info, const WriteContext& ctx,
                std::vector<std::pair<const FieldInfo*, const TypeInfo*>>& scratch) {
  scratch.clear();
  info.AllFields(scratch);
  auto* o = const_cast<Object*>(&obj);
  for (const auto& [field, owner] : scratch) {
    h.String(field->Name());
    HashJson(h, WriteField(*field, owner->FromObject(o), ctx));
  }
}

struct Walker {
  const TypeRegistry* types;
  const WriteContext& ctx;
  std::vector<StateDigest::Entry>& out;
  std::vector<std::pair<const FieldInfo*, const TypeInfo*>> fields;

  std::string TypeName(const Object& o) const { return types ? types->NameOf(typeid(o)) : TypeNameOf(typeid(o)); }

  void Visit(const SceneObject& obj, uint64_t depth) {
    StateHasher h;
    h.U64(depth);
    h.String(obj.Name());
    h.String(obj.Tag());
    h.U64(static_cast<uint64_t>(obj.Layer()));
    h.Bool(obj.ActiveSelf());
    h.Bool(obj.ActiveInHierarchy());
    const Transform& t = obj.GetTransform();
    const Vector3 p = t.LocalPosition(), s = t.LocalScale();
    const Quaternion q = t.LocalRotation();
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) h.Float(v);
    out.push_back({h.Value(), &obj, nullptr});

    for (const auto& c : obj.Components()) {
      if (!c || !c->IsAlive()) continue;
      StateHasher ch;
      ch.String(TypeName(*c));
      ch.Bool(c->IsEnabled());
      if (const TypeInfo* info = types ? types->TypeOf(*c) : nullptr) HashFields(ch, *c, *info, ctx, fields);
      out.push_back({ch.Value(), &obj, c.get()});
    }
    for (const Transform* child : t.Children()) {
      const SceneObject& so = child->GetSceneObject();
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
  WriteContext ctx(types ? *types : kNoTypes, world.Roots());
  Walker walker{types, ctx, d.entries_, {}};
  for (const SceneObject* root : world.Roots())
    if (root->IsAlive()) walker.Visit(*root, 0);

  world.ForEachAsset([&](const Asset& asset) {
    const TypeInfo* info = types ? types->TypeOf(asset) : nullptr;
    if (!info) return;  // templates and media: their content is their file
    StateHasher h;
    h.String(asset.Path());
    h.String(info->Name());
    HashFields(h, asset, *info, ctx, walker.fields);
    d.entries_.push_back({h.Value(), nullptr, &asset});
  });

  StateHasher rh;
  for (uint32_t word : world.GetRandom().GetState()) rh.U64(word);
  d.entries_.push_back({rh.Value(), nullptr, nullptr});

  StateHasher total;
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
  for (const Transform* t = &e.object->GetTransform(); t; t = t->GetParent()) {
    const SceneObject& o = t->GetSceneObject();
    const std::vector<SceneObject*>* siblings = nullptr;
    std::vector<SceneObject*> childObjects;
    if (const Transform* parent = t->GetParent()) {
      for (const Transform* c : parent->Children()) childObjects.push_back(&c->GetSceneObject());
      siblings = &childObjects;
    } else if (world_) {
      siblings = &world_->Roots();
    }
    std::string part = o.Name();
    if (siblings) {
      int same = 0, before = -1;
      for (const SceneObject* s : *siblings) {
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
  for (int i = 15; i >= 0; --i, hash >>= 4) s[static_cast<size_t>(i)] = kDigits[hash & 15];
  return s;
}

bool ParseHash(std::string_view text, uint64_t& out) {
  if (text.size() != 16) return false;
  uint64_t v = 0;
  for (char c : text) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    v = v << 4 | static_cast<uint64_t>(d);
  }
  out = v;
  return true;
}

}  // namespace Platform

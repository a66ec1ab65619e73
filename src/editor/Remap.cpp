/*
 * Redirects references inside a copied object tree that still point into the original tree. Pair
 * first walks both trees together and maps each original object, transform and component to its
 * counterpart. RemapObject then walks the copy alone, and Visit looks up each reference in that
 * map, whatever lists, structs or responses it is nested in. A reference to something outside the
 * original tree has no entry and keeps its target.
 */
#include "editor/Remap.h"

#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/serialize/TypeRegistry.h"

namespace Editor {

using Platform::FieldKind;
using Platform::FieldShape;
using Platform::Object;
using Platform::SceneObject;

namespace {

using Counterparts = std::unordered_map<const Object*, Object*>;

// Both trees are filtered the same way before pairing, so a null, dead or unregistered component
// on one side does not shift the positions of the others.
std::vector<Platform::Component*> Registered(const Platform::TypeRegistry& types, const SceneObject& obj) {
  std::vector<Platform::Component*> out;
  for (const auto& c : obj.Components())
    if (c && c->IsAlive() && types.TypeOf(*c)) out.push_back(c.get());
  return out;
}

void Pair(const Platform::TypeRegistry& types, const SceneObject& from, SceneObject& to, Counterparts& map) {
  map[&from] = &to;
  map[&from.GetTransform()] = &to.GetTransform();
  const std::vector<Platform::Component*> a = Registered(types, from), b = Registered(types, to);
  // Components pair by position, so differing counts pair none of them. The type check covers
  // equal counts in a different order: a mismatched position is left out of the map.
  if (a.size() == b.size())
    for (size_t i = 0; i < a.size(); ++i)
      if (typeid(*a[i]) == typeid(*b[i])) map[a[i]] = b[i];
  const auto& ka = from.GetTransform().Children();
  const auto& kb = to.GetTransform().Children();
  // With three children against two, no position can be trusted: nothing below is paired, while
  // this object and its components stay in the map.
  if (ka.size() != kb.size()) return;
  for (size_t i = 0; i < ka.size(); ++i) Pair(types, ka[i]->GetSceneObject(), kb[i]->GetSceneObject(), map);
}

/// Whether value holds a reference to a key of map; with write set, points each such one at its value.
/// Without write value is only read.
bool Visit(const Platform::TypeRegistry& types, const FieldKind& kind, void* value, const Counterparts& map,
           bool write) {
  switch (kind.shape) {
    case FieldShape::ObjectRef: {
      // A null reference is never found, because the keys are addresses of existing objects.
      const auto it = map.find(kind.target(value));
      if (it == map.end()) return false;
      if (write) kind.assign(value, it->second);
      return true;
    }
    case FieldShape::List: {
      bool found = false;
      const size_t n = kind.size(value);
      // The |= has no short circuit, so the elements after the first match are visited and
      // rewritten too.
      for (size_t i = 0; i < n; ++i) found |= Visit(types, *kind.element, kind.at(value, i), map, write);
      return found;
    }
    case FieldShape::Checked: return kind.view && Visit(types, *kind.element, kind.view(value), map, write);
    case FieldShape::Response: {
      bool found = false;
      for (Platform::ResponseCall& call : static_cast<Platform::ResponseBase*>(kind.view(value))->Calls()) {
        const auto it = map.find(call.target.Get());
        if (it == map.end()) continue;
        found = true;
        if (write) call.target = Platform::Ref<Object>(it->second);
      }
      return found;
    }
    case FieldShape::Struct: {
      const Platform::TypeInfo* info = types.Find(*kind.type);
      if (!info) return false;
      std::vector<std::pair<const Platform::FieldInfo*, const Platform::TypeInfo*>> fields;
      info->AllFields(fields);
      bool found = false;
      for (const auto& field : fields) {
        const Platform::FieldInfo* f = field.first;
        if (write) f->Edit(value, [&](void* inner) { found |= Visit(types, f->Kind(), inner, map, true); });
        else
          f->View(value,
                  [&](const void* inner) { found |= Visit(types, f->Kind(), const_cast<void*>(inner), map, false); });
      }
      return found;
    }
    default: return false;
  }
}

// Counts fields, not references: a list in which three elements move adds one. Children are
// included in the total.
int RemapObject(const Platform::TypeRegistry& types, SceneObject& obj, const Counterparts& map) {
  int changed = 0;
  for (Platform::Component* c : Registered(types, obj)) {
    std::vector<std::pair<const Platform::FieldInfo*, const Platform::TypeInfo*>> fields;
    types.TypeOf(*c)->AllFields(fields);
    for (const auto& field : fields) {
      const Platform::FieldInfo* f = field.first;
      void* owner = field.second->FromObject(c);
      // Read first: a field behind accessors is written back only when one of its references moves.
      bool found = false;
      // Casting away const relies on write being false, which keeps Visit from assigning.
      f->View(owner, [&](const void* v) { found = Visit(types, f->Kind(), const_cast<void*>(v), map, false); });
      if (!found) continue;
      f->Edit(owner, [&](void* v) { Visit(types, f->Kind(), v, map, true); });
      ++changed;
    }
  }
  for (Platform::Transform* t : obj.GetTransform().Children()) changed += RemapObject(types, t->GetSceneObject(), map);
  return changed;
}

}  // namespace

// The copy must already have its children and components, since pairing compares the two trees as
// they stand. Returns how many fields of the copy changed.
int RemapInnerReferences(const Platform::TypeRegistry& types, const SceneObject& original, SceneObject& copy) {
  Counterparts map;
  Pair(types, original, copy, map);
  return RemapObject(types, copy, map);
}

}  // namespace Editor

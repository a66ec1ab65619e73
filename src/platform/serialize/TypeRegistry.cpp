/*
 * Implements the lookups on registered types and the two kinds of path used with files: the place
 * of a value being read and the place of an object below the roots. Searches by name start at the
 * derived type and follow base_ upwards, so a derived declaration hides a base one of the same
 * name, while the listing calls recurse into the base first and keep both. A search without a
 * match gives nullptr; a failed read ends in the LoadError that FailAt throws.
 */
#include "platform/serialize/TypeRegistry.h"

#include "platform/core/TypeName.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"

namespace Platform {

std::string ReadContext::Pointer() const {
  std::string p = base_;
  for (const auto& part : parts_) {
    p += '/';
    // Escaping one character at a time keeps the '~' written for a '/' from being escaped again:
    // parts "a/b" and "0" give "/a~1b/0". base_ is added as it stands, because it already is a
    // pointer.
    for (char c : part) {
      if (c == '~') p += "~0";
      else if (c == '/') p += "~1";
      else p += c;
    }
  }
  return p.empty() ? "/" : p;
}

void ReadContext::Fail(const std::string& reason) const { FailAt(Pointer(), reason); }

void ReadContext::FailAt(const std::string& pointer, const std::string& reason) const {
  throw LoadError(file_ + ": " + pointer + ": " + reason);
}

Asset* ReadContext::LoadAsset(const std::string& path) const {
  auto* res = world_.Get<Resources>();
  // Fail throws, so res and later a are non-null past their checks.
  if (!res) Fail("no resource loader in this world");
  std::string error;
  Asset* a = res->TryLoadAsset(path, error);
  if (!a) Fail(error);
  return a;
}

std::string WriteContext::PathOf(const SceneObject& obj) const {
  std::vector<const SceneObject*> chain;
  for (const Transform* t = &obj.GetTransform(); t; t = t->GetParent()) {
    const SceneObject* o = &t->GetSceneObject();
    chain.push_back(o);
    for (SceneObject* r : roots_)
      if (r == o) {
        std::string path;
        // The chain was collected from the object up to the root, so it is read backwards; a root
        // itself gives just its own name.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
          if (!path.empty()) path += '/';
          path += (*it)->Name();
        }
        return path;
      }
  }
  return {};
}

void TypeInfo::AllFields(std::vector<std::pair<const FieldInfo*, const TypeInfo*>>& out) const {
  if (base_) base_->AllFields(out);
  for (const auto& f : fields_) out.emplace_back(f.get(), this);
}

void TypeInfo::AllStates(std::vector<std::pair<const FieldInfo*, const TypeInfo*>>& out) const {
  if (base_) base_->AllStates(out);
  for (const auto& f : states_) out.emplace_back(f.get(), this);
}

// The owner is handed back because a field expects a pointer cast to its declaring type, which
// owner->FromObject gives. Without a match it stays untouched.
const FieldInfo* TypeInfo::FindField(std::string_view name, const TypeInfo** owner) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& f : t->fields_)
      if (f->Name() == name) {
        if (owner) *owner = t;
        return f.get();
      }
  return nullptr;
}

const FieldInfo* TypeInfo::FindSavedState(std::string_view name, const TypeInfo** owner) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& f : t->states_)
      if (f->IsSaved() && f->Name() == name) {
        if (owner) *owner = t;
        return f.get();
      }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& m : t->methods_)
      if (m.name == name) return &m;
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    if (t == &other) return true;
  return false;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

// Matches the exact C++ type: an unregistered class gives nullptr even when its base is
// registered.
const TypeInfo* TypeRegistry::Find(const std::type_info& t) const {
  auto it = byType_.find(std::type_index(t));
  return it == byType_.end() ? nullptr : it->second;
}

std::string TypeRegistry::NameOf(const std::type_info& t) const {
  if (const TypeInfo* info = Find(t)) return info->Name();
  return TypeNameOf(t);
}

}  // namespace Platform

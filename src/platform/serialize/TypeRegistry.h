#pragma once
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/SceneObject.h"
#include "platform/core/System.h"
#include "platform/core/TypeName.h"
#include "platform/serialize/FieldKind.h"
#include "platform/serialize/LoadError.h"
#include "platform/serialize/Value.h"

// Registration: what a type's Describe declares (fields with their kinds, accessors, methods, bases,
// enums, structs). Reading and writing JSON is the codec's business (JsonCodec.h, SceneReader.h,
// SceneWriter.h), which code that only declares fields never includes.

namespace Platform {

class TypeRegistry;
class TypeInfo;

/// State of one file being read: where we are (file and JSON pointer), asset loading, and references to
/// objects of the same file that are resolved once every object exists.
class ReadContext {
 public:
  ReadContext(World& world, const TypeRegistry& types, std::string file)
      : world_(world), types_(types), file_(std::move(file)) {}
  World& GetWorld() const { return world_; }
  const TypeRegistry& Types() const { return types_; }
  const std::string& File() const { return file_; }
  std::string Pointer() const;
  /// Throws a LoadError "<file>: <pointer>: <reason>".
  [[noreturn]] void Fail(const std::string& reason) const;
  [[noreturn]] void FailAt(const std::string& pointer, const std::string& reason) const;
  /// The value being read as the file wrote it (compact JSON text), for messages of FieldTraits checks.
  std::string SourceText() const;

  /// Loads the asset at a resource path, or fails naming the current place.
  Asset* LoadAsset(const std::string& path) const;
  /// Records an object reference by path of names ("Player/Nozzle"), resolved after the file is built.
  /// componentType empty: the scene object (or its Transform); otherwise the component of that type.
  struct PendingRef {
    std::string objectPath;
    std::string componentType;
    std::string pointer;
    const std::type_info* expected = nullptr;
    std::function<bool(Object*)> assign;  // false: the found object has the wrong type
  };
  void Defer(PendingRef ref) { pending_.push_back(std::move(ref)); }
  std::vector<PendingRef>& Pending() { return pending_; }
  /// Roots against which object paths resolve (the file's top-level objects).
  std::vector<SceneObject*>& Roots() { return roots_; }

  /// Makes Pointer() start again at pointer (for references resolved after the file is read).
  struct PointerReset {
    PointerReset(ReadContext& c, std::string pointer) : ctx(c), parts(std::move(c.parts_)), base(std::move(c.base_)) {
      ctx.parts_.clear();
      ctx.base_ = std::move(pointer);
    }
    ~PointerReset() {
      ctx.parts_ = std::move(parts);
      ctx.base_ = std::move(base);
    }
    ReadContext& ctx;
    std::vector<std::string> parts;
    std::string base;
  };

  struct PointerScope {
    PointerScope(ReadContext& c, std::string part) : ctx(c) { ctx.parts_.push_back(std::move(part)); }
    PointerScope(ReadContext& c, size_t index) : ctx(c) { ctx.parts_.push_back(std::to_string(index)); }
    ~PointerScope() { ctx.parts_.pop_back(); }
    ReadContext& ctx;
  };

 private:
  World& world_;
  const TypeRegistry& types_;
  std::string file_;
  std::vector<std::string> parts_;
  std::string base_;
  std::vector<PendingRef> pending_;
  std::vector<SceneObject*> roots_;
  const void* source_ = nullptr;  // the JSON node being read, set by the codec
  friend struct JsonSource;
};

/// What a writer needs to turn references back into paths.
class WriteContext {
 public:
  WriteContext(const TypeRegistry& types, std::vector<SceneObject*> roots) : types_(types), roots_(std::move(roots)) {}
  const TypeRegistry& Types() const { return types_; }
  /// Path of names from the file's roots, or empty when the object is outside the file.
  std::string PathOf(const SceneObject& obj) const;

 private:
  const TypeRegistry& types_;
  std::vector<SceneObject*> roots_;
};

/// One serialized field of a type: its name, its kind, and how to reach its value.
class FieldInfo {
 public:
  virtual ~FieldInfo() = default;
  FieldInfo(std::string name, const FieldKind& kind) : name_(std::move(name)), kind_(&kind) {}
  const std::string& Name() const { return name_; }
  const FieldKind& Kind() const { return *kind_; }
  /// The values an editor offers for a number (TypeBuilder::Range); files are not held to it.
  struct EditRange {
    float min = 0, max = 0;
    /// False for TypeBuilder::AtLeast: only the least value is natural.
    bool Bounded() const { return max < std::numeric_limits<float>::max(); }
  };
  const std::optional<EditRange>& Range() const { return range_; }
  void SetRange(float min, float max) { range_ = EditRange{min, max}; }
  /// Whether it changes only how something looks (TypeBuilder::LookOnly): not part of the state hash.
  bool IsLookOnly() const { return lookOnly_; }
  void SetLookOnly() { lookOnly_ = true; }
  /// Run-time state that a running game's save carries (TypeBuilder::Saved, or State with a setter).
  bool IsSaved() const { return saved_; }
  void SetSaved() { saved_ = true; }
  /// Calls edit with the value inside obj (the declaring type, already cast). A field reached through
  /// accessors is edited in a copy of the getter's value and then handed to the setter.
  virtual void Edit(void* obj, FieldCallback<void(void*)> edit) const = 0;
  /// Calls view with the current value.
  virtual void View(const void* obj, FieldCallback<void(const void*)> view) const = 0;

 private:
  std::string name_;
  const FieldKind* kind_;
  std::optional<EditRange> range_;
  bool lookOnly_ = false;
  bool saved_ = false;
};

/// A method a response can call: no argument or one of the Value kinds.
struct MethodInfo {
  std::string name;
  ValueKind argument = ValueKind::None;
  std::function<void(Object*, const Value&)> invoke;
};

enum class TypeKind { Component, Asset, Struct, Abstract };

/// Registered type: name, base, factory, fields in declaration order (base first) and methods.
class TypeInfo {
 public:
  const std::string& Name() const { return name_; }
  TypeKind Kind() const { return kind_; }
  const TypeInfo* Base() const { return base_; }
  const std::type_info& CppType() const { return *cppType_; }
  /// Fields including the bases', in declaration order, base first.
  void AllFields(std::vector<std::pair<const FieldInfo*, const TypeInfo*>>& out) const;
  /// Declared run-time state (TypeBuilder::State) including the bases', base first.
  void AllStates(std::vector<std::pair<const FieldInfo*, const TypeInfo*>>& out) const;
  const FieldInfo* FindField(std::string_view name, const TypeInfo** owner = nullptr) const;
  /// A declared run-time state that a save carries (FieldInfo::IsSaved), including the bases'.
  const FieldInfo* FindSavedState(std::string_view name, const TypeInfo** owner = nullptr) const;
  const MethodInfo* FindMethod(std::string_view name) const;
  bool IsA(const TypeInfo& other) const;
  /// Cast an Object of this (or a derived) type to the pointer its own fields expect.
  void* FromObject(Object* o) const { return fromObject_(o); }
  Component* AddTo(SceneObject& obj) const { return addTo_ ? addTo_(obj) : nullptr; }
  std::unique_ptr<Asset> CreateAsset() const { return createAsset_ ? createAsset_() : nullptr; }
  bool CanCreate() const { return addTo_ || createAsset_; }

 private:
  template <class T>
  friend class TypeBuilder;
  friend class TypeRegistry;
  std::string name_;
  TypeKind kind_ = TypeKind::Abstract;
  const TypeInfo* base_ = nullptr;
  const std::type_info* cppType_ = nullptr;
  std::vector<std::unique_ptr<FieldInfo>> fields_;
  std::vector<std::unique_ptr<FieldInfo>> states_;  // viewed only: never read from or written to files
  std::vector<MethodInfo> methods_;
  void* (*fromObject_)(Object*) = nullptr;
  Component* (*addTo_)(SceneObject&) = nullptr;
  std::unique_ptr<Asset> (*createAsset_)() = nullptr;
};

template <class T>
class TypeBuilder;

/// Type names to factories, fields and methods. One per world (a world service); filled at start-up.
class TypeRegistry : public System, public TypeNames {
 public:
  /// Registers a concrete component type; T::Describe(TypeBuilder<T>&) declares its fields, if present.
  template <class T>
  TypeInfo& Component(std::string name);
  template <class T>
  TypeInfo& Asset(std::string name);
  /// A plain struct used by value inside fields (T::Describe declares its fields).
  template <class T>
  TypeInfo& Struct(std::string name);
  /// A base class that is never created itself.
  template <class T>
  TypeInfo& Abstract(std::string name);
  template <class E>
  void Enum(std::string name, std::vector<std::pair<std::string, int>> values) {
    enums_[std::type_index(typeid(E))] = {std::move(name), std::move(values)};
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(const std::type_info& t) const;
  template <class T>
  const TypeInfo* Find() const {
    return Find(typeid(T));
  }
  /// Every registered type, in name order (tools that list or check them all).
  std::vector<const TypeInfo*> All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : byName_) out.push_back(info.get());
    return out;
  }
  /// The registered type of a live object (its most derived registered type).
  const TypeInfo* TypeOf(const Object& o) const { return Find(typeid(o)); }
  struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
  };
  const EnumInfo* FindEnum(const std::type_info& t) const {
    auto it = enums_.find(std::type_index(t));
    return it == enums_.end() ? nullptr : &it->second;
  }
  /// Display name of a C++ type for messages (registered name or demangled).
  std::string NameOf(const std::type_info& t) const override;

 private:
  template <class T>
  TypeInfo& Add(std::string name, TypeKind kind);
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::type_index, EnumInfo> enums_;
};

/// The keys of a component's or an asset's entry besides its fields (a running game's save adds the last two).
inline bool IsEntryKey(std::string_view key) {
  return key == "type" || key == "enabled" || key == "started" || key == "runState";
}

/// Declares the fields and methods of T inside T::Describe.
template <class T>
class TypeBuilder {
 public:
  TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

  /// Inherit fields and methods of a registered base.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.base_ = registry_.Find(typeid(B));
    return *this;
  }
  template <class M>
  TypeBuilder& Field(std::string name, M T::*member) {
    return Declare(info_.fields_, std::make_unique<MemberField<M>>(std::move(name), member));
  }
  /// The range an editor offers for the number declared last (each component of a vector or a colour,
  /// each element of a list).
  TypeBuilder& Range(float min, float max) {
    last_->SetRange(min, max);
    return *this;
  }
  /// The field or state declared last changes only how things look, or is in the hash through other
  /// state already: the state hash leaves it out, so the replays and their hashes stay.
  TypeBuilder& LookOnly() {
    last_->SetLookOnly();
    return *this;
  }
  /// A least value without a natural upper end (counts, sizes, durations).
  TypeBuilder& AtLeast(float min) { return Range(min, std::numeric_limits<float>::max()); }
  /// A field read and written through accessors, for state that lives elsewhere while the object runs.
  template <class G, class S>
  TypeBuilder& Property(std::string name, G (T::*getter)() const, void (T::*setter)(S)) {
    using M = std::remove_cvref_t<G>;
    return Declare(info_.fields_, std::make_unique<AccessorField<M, G, S>>(std::move(name), getter, setter));
  }
  /// Run-time state the type keeps outside its serialized fields (a current value, a progress, a flag
  /// the play sets), read through a getter: never read from or written to files, but part of the state
  /// hash that replays compare, so a play that parts shows there first.
  template <class G>
  TypeBuilder& State(std::string name, G (T::*getter)() const) {
    using M = std::remove_cvref_t<G>;
    return Declare(info_.states_, std::make_unique<StateField<M, G>>(std::move(name), getter));
  }
  /// Run-time state that a saved running game sets again through the setter (CopyAssetStates, a
  /// snapshot's component "state"); still never read from or written to files.
  template <class G, class S>
  TypeBuilder& State(std::string name, G (T::*getter)() const, void (T::*setter)(S)) {
    using M = std::remove_cvref_t<G>;
    Declare(info_.states_, std::make_unique<AccessorField<M, G, S>>(std::move(name), getter, setter));
    last_->SetSaved();
    return *this;
  }
  /// A member that only play sets, carried by a running game's save as State with a setter is.
  template <class M>
  TypeBuilder& Saved(std::string name, M T::*member) {
    Declare(info_.states_, std::make_unique<MemberField<M>>(std::move(name), member));
    last_->SetSaved();
    return *this;
  }
  TypeBuilder& Method(std::string name, void (T::*fn)()) {
    info_.methods_.push_back(
        {std::move(name), ValueKind::None, [fn](Object* o, const Value&) { (static_cast<T*>(o)->*fn)(); }});
    return *this;
  }
  template <class A>
  TypeBuilder& Method(std::string name, void (T::*fn)(A)) {
    info_.methods_.push_back({std::move(name), KindOf<A>(),
                              [fn](Object* o, const Value& v) { (static_cast<T*>(o)->*fn)(FromValue<A>(v)); }});
    return *this;
  }

 private:
  template <class M>
  class MemberField : public FieldInfo {
   public:
    MemberField(std::string name, M T::*member) : FieldInfo(std::move(name), FieldKindOf<M>()), member_(member) {}
    void Edit(void* obj, FieldCallback<void(void*)> edit) const override { edit(&(static_cast<T*>(obj)->*member_)); }
    void View(const void* obj, FieldCallback<void(const void*)> view) const override {
      view(&(static_cast<const T*>(obj)->*member_));
    }

   private:
    M T::*member_;
  };

  template <class M, class G, class S>
  class AccessorField : public FieldInfo {
   public:
    AccessorField(std::string name, G (T::*getter)() const, void (T::*setter)(S))
        : FieldInfo(std::move(name), FieldKindOf<M>()), getter_(getter), setter_(setter) {}
    void Edit(void* obj, FieldCallback<void(void*)> edit) const override {
      M value = (static_cast<const T*>(obj)->*getter_)();  // what the codec starts from, as for a member
      edit(&value);
      (static_cast<T*>(obj)->*setter_)(std::move(value));
    }
    void View(const void* obj, FieldCallback<void(const void*)> view) const override {
      const M& value = (static_cast<const T*>(obj)->*getter_)();
      view(&value);
    }

   private:
    G (T::*getter_)() const;
    void (T::*setter_)(S);
  };

  template <class M, class G>
  class StateField : public FieldInfo {
   public:
    StateField(std::string name, G (T::*getter)() const)
        : FieldInfo(std::move(name), FieldKindOf<M>()), getter_(getter) {}
    void Edit(void*, FieldCallback<void(void*)>) const override {}  // run-time state is not read from files
    void View(const void* obj, FieldCallback<void(const void*)> view) const override {
      const M& value = (static_cast<const T*>(obj)->*getter_)();
      view(&value);
    }

   private:
    G (T::*getter_)() const;
  };

  TypeBuilder& Declare(std::vector<std::unique_ptr<FieldInfo>>& list, std::unique_ptr<FieldInfo> f) {
    // A field of that name would be taken for the entry's own key.
    if (&list == &info_.fields_ && info_.kind_ != TypeKind::Struct && IsEntryKey(f->Name()))
      throw std::logic_error(info_.name_ + ": a field cannot be named '" + f->Name() + "'");
    last_ = f.get();
    list.push_back(std::move(f));
    return *this;
  }

  TypeRegistry& registry_;
  TypeInfo& info_;
  FieldInfo* last_ = nullptr;  // what Range and LookOnly apply to
};

template <class T>
TypeInfo& TypeRegistry::Add(std::string name, TypeKind kind) {
  auto it = byType_.find(std::type_index(typeid(T)));
  if (it != byType_.end()) return *it->second;  // registering twice is harmless
  auto info = std::make_unique<TypeInfo>();
  info->name_ = name;
  info->kind_ = kind;
  info->cppType_ = &typeid(T);
  if constexpr (std::is_base_of_v<Object, T>) {
    info->fromObject_ = [](Object* o) -> void* { return static_cast<T*>(o); };
  } else {
    info->fromObject_ = [](Object* o) -> void* { return o; };
  }
  TypeInfo& ref = *info;
  byType_[std::type_index(typeid(T))] = info.get();
  byName_[std::move(name)] = std::move(info);
  if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); }) {
    TypeBuilder<T> b(*this, ref);
    T::Describe(b);
  }
  return ref;
}

template <class T>
TypeInfo& TypeRegistry::Component(std::string name) {
  TypeInfo& t = Add<T>(std::move(name), TypeKind::Component);
  t.addTo_ = [](SceneObject& obj) -> Platform::Component* { return obj.AddComponent<T>(); };
  return t;
}

template <class T>
TypeInfo& TypeRegistry::Asset(std::string name) {
  TypeInfo& t = Add<T>(std::move(name), TypeKind::Asset);
  t.createAsset_ = []() -> std::unique_ptr<Platform::Asset> { return std::make_unique<T>(); };
  return t;
}

template <class T>
TypeInfo& TypeRegistry::Struct(std::string name) {
  return Add<T>(std::move(name), TypeKind::Struct);
}

template <class T>
TypeInfo& TypeRegistry::Abstract(std::string name) {
  return Add<T>(std::move(name), TypeKind::Abstract);
}

}  // namespace Platform

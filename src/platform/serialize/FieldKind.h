#pragma once
// What a serialized field holds, described without the JSON library: the codec (JsonCodec.cpp) walks
// these descriptions, so the headers that declare fields never see how they are read or written.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/LayerMask.h"
#include "platform/curve/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/serialize/Response.h"

namespace Platform {

class ReadContext;
template <class T>
class TypeBuilder;

/// Customises how a field type of the game is serialized, without touching JSON. Specialise it next to
/// the type (in its header, before any Describe names the type) with any of:
///   using As = U;                       read and written as U (M derives from U, or give View)
///   static U& View(M& value);           where the U is inside M
///   static void Check(M& value, ReadContext& ctx);
///                                       runs after a value was read; ctx.Fail("...") refuses it with the
///                                       file and place, ctx.SourceText() is the value as the file wrote it
/// Define Check in a source file. Example: game/city/WayPoints.h.
template <class M>
struct FieldTraits {};

/// The shapes the codec knows; everything else is made of them.
enum class FieldShape : uint8_t {
  Bool,
  Int,
  UInt32,
  Float,
  String,
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Color,
  LayerMask,
  Curve,
  Enum,       // a registered enumeration (TypeRegistry::Enum)
  List,       // std::vector of element
  AssetRef,   // Ref to an asset: {"asset": path} or {"template": path}
  ObjectRef,  // Ref to an object of the same file: {"object": path, "component": type}
  Response,   // a ResponseBase (event list)
  Struct,     // a registered struct with Describe: an object of its fields
  Checked,    // FieldTraits: stored as element (through view), then checked
};

/// A non-owning reference to a callable, valid for the call it is passed to.
template <class Sig>
class FieldCallback;
template <class R, class... A>
class FieldCallback<R(A...)> {
 public:
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, FieldCallback>)
      // Implicit: callers pass a lambda. The requires clause leaves copies to the copy constructor.
      // NOLINTNEXTLINE(bugprone-forwarding-reference-overload)
      FieldCallback(F&& f)
      : callable_(const_cast<void*>(static_cast<const void*>(&f))), call_([](void* c, A... a) -> R {
          return (*static_cast<std::remove_reference_t<F>*>(c))(std::forward<A>(a)...);
        }) {}
  R operator()(A... a) const { return call_(callable_, std::forward<A>(a)...); }

 private:
  void* callable_;
  R (*call_)(void*, A...);
};

/// A field type as the codec sees it. Values are passed as void* to an object of `type`.
struct FieldKind {
  FieldShape shape = FieldShape::Bool;
  const std::type_info* type = nullptr;
  /// Calls fn with a value-initialised value of the type (decoding into it to compare).
  void (*scratch)(FieldCallback<void(void*)> fn) = nullptr;
  /// Null when values are not compared (references, responses): the writer then keeps a file's text only
  /// when it is the text it would write.
  bool (*equal)(const void* a, const void* b) = nullptr;
  /// A copy of a value that outlives the call, and assignment from one (editors keep values to undo).
  std::shared_ptr<void> (*clone)(const void* value) = nullptr;
  void (*copy)(void* to, const void* from) = nullptr;
  // Enum
  int (*getInt)(const void* value) = nullptr;
  void (*setInt)(void* value, int v) = nullptr;
  // List (element), Checked (element: the stored form)
  const FieldKind* element = nullptr;
  size_t (*size)(const void* list) = nullptr;
  void (*resize)(void* list, size_t n) = nullptr;
  void* (*at)(void* list, size_t i) = nullptr;
  // AssetRef, ObjectRef
  const std::type_info* refType = nullptr;  // what the reference points at
  bool isTemplate = false;
  /// Points the reference at o; false when o has the wrong type.
  bool (*assign)(void* ref, Object* o) = nullptr;
  Object* (*target)(const void* ref) = nullptr;
  void (*reset)(void* ref) = nullptr;
  // Response (the ResponseBase), Checked (the stored form)
  void* (*view)(void* value) = nullptr;
  // Checked
  void (*check)(void* value, ReadContext& ctx) = nullptr;
};

template <class M>
const FieldKind& FieldKindOf();

namespace Detail {

template <class M>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
  using Element = E;
};

template <class M>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class M>
concept HasTraits = requires {
  typename FieldTraits<M>::As;
}
|| requires(M& m, ReadContext& c) { FieldTraits<M>::Check(m, c); };

// Lists compare when their elements do (std::vector's == is declared for any element).
template <class M>
    struct IsComparable : std::bool_constant < requires(const M& a, const M& b) {
  { a == b } -> std::convertible_to<bool>;
} > {};
template <class E>
struct IsComparable<std::vector<E>> : IsComparable<E> {};
template <class M>
concept Comparable = IsComparable<M>::value;

template <class M>
constexpr FieldShape PlainShape() {
  if constexpr (std::is_same_v<M, bool>) return FieldShape::Bool;
  else if constexpr (std::is_same_v<M, int>) return FieldShape::Int;
  else if constexpr (std::is_same_v<M, uint32_t>) return FieldShape::UInt32;
  else if constexpr (std::is_same_v<M, float>) return FieldShape::Float;
  else if constexpr (std::is_same_v<M, std::string>) return FieldShape::String;
  else if constexpr (std::is_same_v<M, Vector2>) return FieldShape::Vector2;
  else if constexpr (std::is_same_v<M, Vector3>) return FieldShape::Vector3;
  else if constexpr (std::is_same_v<M, Vector4>) return FieldShape::Vector4;
  else if constexpr (std::is_same_v<M, Quaternion>) return FieldShape::Quaternion;
  else if constexpr (std::is_same_v<M, Color>) return FieldShape::Color;
  else if constexpr (std::is_same_v<M, LayerMask>) return FieldShape::LayerMask;
  else if constexpr (std::is_same_v<M, AnimationCurve>) return FieldShape::Curve;
  else if constexpr (std::is_enum_v<M>) return FieldShape::Enum;
  else if constexpr (IsVector<M>::value) return FieldShape::List;
  else if constexpr (IsRef<M>::value) {
    if constexpr (std::is_base_of_v<Asset, typename IsRef<M>::Target>) return FieldShape::AssetRef;
    else return FieldShape::ObjectRef;
  } else if constexpr (std::is_base_of_v<ResponseBase, M>) return FieldShape::Response;
  else if constexpr (std::is_class_v<M> && requires(TypeBuilder<M> & b) { M::Describe(b); }) return FieldShape::Struct;
  else
    static_assert(sizeof(M) == 0,
                  "no serialized form for this field type: give it a static Describe, or specialise FieldTraits");
}

template <class M>
void SetCopies(FieldKind& k) {
  if constexpr (std::is_copy_assignable_v<M> && std::is_copy_constructible_v<M>) {
    k.clone = [](const void* v) -> std::shared_ptr<void> { return std::make_shared<M>(*static_cast<const M*>(v)); };
    k.copy = [](void* to, const void* from) { *static_cast<M*>(to) = *static_cast<const M*>(from); };
  }
}

/// The kind of M itself, ignoring FieldTraits.
template <class M>
FieldKind MakePlainKind() {
  FieldKind k;
  k.shape = PlainShape<M>();
  k.type = &typeid(M);
  k.scratch = [](FieldCallback<void(void*)> fn) {
    M value{};
    fn(&value);
  };
  SetCopies<M>(k);
  constexpr bool uncompared = PlainShape<M>() == FieldShape::AssetRef || PlainShape<M>() == FieldShape::ObjectRef ||
                              PlainShape<M>() == FieldShape::Response;
  if constexpr (!uncompared && Comparable<M>)
    k.equal = [](const void* a, const void* b) { return *static_cast<const M*>(a) == *static_cast<const M*>(b); };
  if constexpr (std::is_enum_v<M>) {
    k.getInt = [](const void* v) { return static_cast<int>(*static_cast<const M*>(v)); };
    k.setInt = [](void* v, int i) { *static_cast<M*>(v) = static_cast<M>(i); };
  } else if constexpr (IsVector<M>::value) {
    k.element = &FieldKindOf<typename IsVector<M>::Element>();
    if (!k.element->equal) k.equal = nullptr;
    k.size = [](const void* l) { return static_cast<const M*>(l)->size(); };
    k.resize = [](void* l, size_t n) { static_cast<M*>(l)->resize(n); };
    k.at = [](void* l, size_t i) -> void* { return &(*static_cast<M*>(l))[i]; };
  } else if constexpr (IsRef<M>::value) {
    using T = typename IsRef<M>::Target;
    k.refType = &typeid(T);
    k.isTemplate = std::is_base_of_v<TemplateAsset, T>;
    k.assign = [](void* r, Object* o) {
      T* t = dynamic_cast<T*>(o);
      if (!t) return false;
      *static_cast<M*>(r) = t;
      return true;
    };
    k.target = [](const void* r) -> Object* { return static_cast<const M*>(r)->Get(); };
    k.reset = [](void* r) { static_cast<M*>(r)->Reset(); };
  } else if constexpr (std::is_base_of_v<ResponseBase, M>) {
    k.view = [](void* v) -> void* { return static_cast<ResponseBase*>(static_cast<M*>(v)); };
  }
  return k;
}

template <class M>
const FieldKind& PlainKindOf() {
  static const FieldKind kind = MakePlainKind<M>();
  return kind;
}

/// M as FieldTraits<M> describes it: its stored form, then its check.
template <class M>
FieldKind MakeCheckedKind() {
  using Traits = FieldTraits<M>;
  FieldKind k;
  k.shape = FieldShape::Checked;
  k.type = &typeid(M);
  SetCopies<M>(k);
  k.scratch = [](FieldCallback<void(void*)> fn) {
    M value{};
    fn(&value);
  };
  if constexpr (requires { typename Traits::As; }) {
    using As = typename Traits::As;
    k.element = &FieldKindOf<As>();
    if constexpr (requires(M & m) { Traits::View(m); }) {
      k.view = [](void* v) -> void* { return &Traits::View(*static_cast<M*>(v)); };
    } else {
      static_assert(std::is_base_of_v<As, M>, "FieldTraits<M>::As must be a base of M, or give View");
      k.view = [](void* v) -> void* { return static_cast<As*>(static_cast<M*>(v)); };
    }
  } else {
    k.element = &PlainKindOf<M>();
    k.view = [](void* v) { return v; };
  }
  if constexpr (requires(M & m, ReadContext & c) { Traits::Check(m, c); })
    k.check = [](void* v, ReadContext& c) { Traits::Check(*static_cast<M*>(v), c); };
  if constexpr (Comparable<M>)
    if (k.element->equal)
      k.equal = [](const void* a, const void* b) { return *static_cast<const M*>(a) == *static_cast<const M*>(b); };
  return k;
}

}  // namespace Detail

/// The description of field type M (one per type, made on first use).
template <class M>
const FieldKind& FieldKindOf() {
  if constexpr (Detail::HasTraits<M>) {
    static const FieldKind kind = Detail::MakeCheckedKind<M>();
    return kind;
  } else {
    return Detail::PlainKindOf<M>();
  }
}

}  // namespace Platform

/*
 * Maps C++ member types to JSON through specializations of Codec, each offering a static Read, a
 * static Write and a kComparable flag. Simple values are handled inline or by the shared float
 * helpers, while vectors, references, responses and described structs build on other codecs or on
 * type-erased functions, so nested types resolve at compile time. Read reports bad input through
 * the ReadContext. References to scene objects are filled in after Read has returned, so the
 * object being read must stay at its address until then.
 */
#pragma once
// Field codecs: how each member type is read from and written to JSON. Included by TypeRegistry.h.
#include <array>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/SceneObject.h"
#include "platform/curve/AnimationCurve.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/serialize/Response.h"

namespace Platform {

/// A set of layers (bit i = layer i).
struct LayerMask {
  // All 32 bits are set by default, so a mask that no file mentions contains every layer.
  uint32_t value = 0xFFFFFFFFu;
  // The range test must come before the shift, because shifting by a negative amount or by 32 or
  // more is undefined. With value 9, layer 3 gives 9 >> 3 = 1 and is contained, while layer 1
  // gives 4, whose lowest bit is 0.
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  bool operator==(const LayerMask&) const = default;
};

// The second parameter exists only so that partial specializations can use enable_if to claim
// whole families of types, such as enums and described structs.
template <class M, class = void>
struct Codec {
  // The condition depends on M, so it fires only when a field of an unsupported type is actually
  // used, not when this header is parsed.
  static_assert(sizeof(M) == 0, "no codec for this field type");
};

std::string JsonTypeName(const Json& j);
float ReadFloat(const Json& j, ReadContext& ctx);
void ReadFloats(const Json& j, float* out, size_t n, ReadContext& ctx, const char* what);
Json WriteFloats(const float* v, size_t n);

template <>
struct Codec<bool> {
  static constexpr bool kComparable = true;
  static void Read(const Json& j, bool& v, ReadContext& ctx);
  static Json Write(const bool& v, const WriteContext&) { return v; }
};
template <>
struct Codec<int> {
  static constexpr bool kComparable = true;
  static void Read(const Json& j, int& v, ReadContext& ctx);
  static Json Write(const int& v, const WriteContext&) { return v; }
};
template <>
struct Codec<uint32_t> {
  static constexpr bool kComparable = true;
  static void Read(const Json& j, uint32_t& v, ReadContext& ctx);
  static Json Write(const uint32_t& v, const WriteContext&) { return v; }
};
template <>
struct Codec<float> {
  static constexpr bool kComparable = true;
  static void Read(const Json& j, float& v, ReadContext& ctx) { v = ReadFloat(j, ctx); }
  // A lone float keeps its floating type, so 2.0f prints as 2.0, while the same value inside a
  // vector goes through WriteFloats and prints as 2. ReadFloat takes both.
  static Json Write(const float& v, const WriteContext&) { return v; }
};
template <>
struct Codec<std::string> {
  static constexpr bool kComparable = true;
  static void Read(const Json& j, std::string& v, ReadContext& ctx);
  static Json Write(const std::string& v, const WriteContext&) { return v; }
};
// The vector codecs pass &v.x as an array of floats, which holds only while the components are
// plain floats laid out in order without gaps.
template <>
struct Codec<Vector2> {
  static constexpr bool kComparable = true;
  static void Read(const Json& j, Vector2& v, ReadContext& ctx) { ReadFloats(j, &v.x, 2, ctx, "an array of 2 numbers"); }
  static Json Write(const Vector2& v, const WriteContext&) { return WriteFloats(&v.x, 2); }
};
template <>
struct Codec<Vector3> {
  static constexpr bool kComparable = true;
  static void Read(const Json& j, Vector3& v, ReadContext& ctx) { ReadFloats(j, &v.x, 3, ctx, "an array of 3 numbers"); }
  static Json Write(const Vector3& v, const WriteContext&) { return WriteFloats(&v.x, 3); }
};
template <>
struct Codec<Vector4> {
  static constexpr bool kComparable = true;
  static void Read(const Json& j, Vector4& v, ReadContext& ctx) { ReadFloats(j, &v.x, 4, ctx, "an array of 4 numbers"); }
  static Json Write(const Vector4& v, const WriteContext&) { return WriteFloats(&v.x, 4); }
};
/// Rotations are written as Euler angles in degrees.
template <>
struct Codec<Quaternion> {
  static constexpr bool kComparable = true;
  // Exactly three numbers are expected, so raw quaternion components are refused for having the
  // wrong length.
  static void Read(const Json& j, Quaternion& q, ReadContext& ctx) {
    Vector3 e;
    ReadFloats(j, &e.x, 3, ctx, "an array of 3 Euler angles in degrees");
    q = Quaternion::Euler(e);
  }
  // The angles are recomputed from the quaternion, and one rotation has several Euler forms, so a
  // file may come back with other numbers than it was written with.
  static Json Write(const Quaternion& q, const WriteContext&) {
    Vector3 e = q.EulerAngles();
    return WriteFloats(&e.x, 3);
  }
};
/// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct Codec<Color> {
  static constexpr bool kComparable = true;
  static void Read(const Json& j, Color& c, ReadContext& ctx);
  // The hex form is accepted only on input: "#ff0000" is written back as [1, 0, 0, 1].
  static Json Write(const Color& c, const WriteContext&) { return WriteFloats(&c.r, 4); }
};
template <>
struct Codec<LayerMask> {
  static constexpr bool kComparable = true;
  /// An array of layer numbers, or "everything" / "nothing".
  static void Read(const Json& j, LayerMask& m, ReadContext& ctx);
  static Json Write(const LayerMask& m, const WriteContext&);
};
/// Curves: {"keys": [[time, value, inTangent, outTangent], ...]}; tangents may be left out (0).
template <>
struct Codec<AnimationCurve> {
  static constexpr bool kComparable = true;
  static void Read(const Json& j, AnimationCurve& c, ReadContext& ctx);
  static Json Write(const AnimationCurve& c, const WriteContext&);
};

// Covers any enum, registered or not. Without registration only integers can be read, and values
// are written as integers too.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr bool kComparable = true;
  static void Read(const Json& j, E& v, ReadContext& ctx) {
    const auto* info = ctx.Types().FindEnum(typeid(E));
    // An integer is taken as it is, without checking that a name exists for it. That keeps values
    // readable that Write had to store as numbers.
    if (j.is_number_integer()) {
      v = static_cast<E>(j.get<int>());
      return;
    }
    // With no registered names a string skips this block and ends in the general error below,
    // since there is nothing to compare it with.
    if (j.is_string() && info) {
      for (const auto& [name, value] : info->values)
        if (name == j.get<std::string>()) {
          v = static_cast<E>(value);
          return;
        }
      ctx.Fail("unknown " + info->name + " value '" + j.get<std::string>() + "'");
    }
    ctx.Fail("expected an enumeration value, got " + JsonTypeName(j));
  }
  static Json Write(const E& v, const WriteContext& ctx) {
    // The first name with a matching value wins, so when two names share a value the later one is
    // read but not written. A value without a name falls back to its number.
    if (const auto* info = ctx.Types().FindEnum(typeid(E)))
      for (const auto& [name, value] : info->values)
        if (value == static_cast<int>(v)) return name;
    return static_cast<int>(v);
  }
};

template <class M>
struct Codec<std::vector<M>> {
  // A vector can be compared exactly when its elements can, so a vector of references is not
  // comparable.
  static constexpr bool kComparable = Codec<M>::kComparable;
  static void Read(const Json& j, std::vector<M>& v, ReadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected an array, got " + JsonTypeName(j));
    // Clearing before the resize makes every element freshly constructed. Otherwise fields absent
    // from the JSON would keep values from an earlier element at the same index.
    v.clear();
    // Sized up front: deferred references keep pointers into the elements.
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      ReadContext::PointerScope s(ctx, i);
      Codec<M>::Read(j[i], v[i], ctx);
    }
  }
  static Json Write(const std::vector<M>& v, const WriteContext& ctx) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(Codec<M>::Write(e, ctx));
    return a;
  }
};

// References --------------------------------------------------------------------------------------

void ReadAssetRef(const Json& j, ReadContext& ctx, const std::type_info& expected, bool isTemplate,
                  const std::function<bool(Asset*)>& assign);
// The callback is taken by value here, unlike in ReadAssetRef, because it is stored and called
// later.
void ReadObjectRef(const Json& j, ReadContext& ctx, const std::type_info& expected, bool wantsComponent,
                   std::function<bool(Object*)> assign);
Json WriteAssetRef(const Asset* a, bool isTemplate);
Json WriteObjectRef(const Object* o, const WriteContext& ctx);

/// Asset references: {"asset": "Assets/Flow/Score"} ({"template": ...} for templates), or null.
/// Object references: {"object": "Player/Nozzle"} (+ "component": "Type") within the same file, or null.
template <class T>
struct Codec<Ref<T>> {
  static constexpr bool kComparable = false;
  static void Read(const Json& j, Ref<T>& r, ReadContext& ctx) {
    // Needed because a null in the JSON never calls the assign callback; without the reset the old
    // target would remain. It also leaves an object reference empty until it is resolved.
    r.Reset();
    if constexpr (std::is_base_of_v<Asset, T>) {
      ReadAssetRef(j, ctx, typeid(T), std::is_base_of_v<TemplateAsset, T>, [&r](Asset* a) {
        T* t = dynamic_cast<T*>(a);
        if (!t) return false;
        r = t;
        return true;
      });
    } else {
      // The callback keeps this address beyond the end of Read, so the Ref must not be moved or
      // destroyed before the deferred references are resolved.
      Ref<T>* slot = &r;
      ReadObjectRef(j, ctx, typeid(T), std::is_base_of_v<Component, T>, [slot](Object* o) {
        T* t = dynamic_cast<T*>(o);
        if (!t) return false;
        *slot = t;
        return true;
      });
    }
  }
  static Json Write(const Ref<T>& r, const WriteContext& ctx) {
    if constexpr (std::is_base_of_v<Asset, T>) return WriteAssetRef(r.Get(), std::is_base_of_v<TemplateAsset, T>);
    else return WriteObjectRef(r.Get(), ctx);
  }
};

void ReadResponse(const Json& j, ResponseBase& response, ReadContext& ctx);
Json WriteResponse(const ResponseBase& response, const WriteContext& ctx);

/// Responses: [{"target": {"object": "Camera", "component": "Game::FollowingCamera"}, "method": "SetTarget"},
///             {"target": {"asset": "Assets/Flow/GameState"}, "method": "EndGame", "argument": true}]
/// A call without "argument" passes the event's payload.
template <class... A>
struct Codec<Response<A...>> {
  // Like references, responses hold targets that are bound late, and they are marked as not
  // comparable.
  static constexpr bool kComparable = false;
  static void Read(const Json& j, Response<A...>& r, ReadContext& ctx) { ReadResponse(j, r, ctx); }
  static Json Write(const Response<A...>& r, const WriteContext& ctx) { return WriteResponse(r, ctx); }
};

// Takes the object as a void pointer plus its type, so one compiled function serves every
// described struct. The two must agree, because the field readers write through the pointer.
void ReadStruct(const Json& j, void* obj, const std::type_info& type, ReadContext& ctx);
Json WriteStruct(const void* obj, const std::type_info& type, const WriteContext& ctx);

/// Plain structs with a static Describe, written as an object of their fields.
template <class S>
struct Codec<S, std::enable_if_t<std::is_class_v<S> && requires(TypeBuilder<S>& b) { S::Describe(b); }>> {
  static constexpr bool kComparable = requires(const S& a, const S& b) { a == b; };
  static void Read(const Json& j, S& v, ReadContext& ctx) { ReadStruct(j, &v, typeid(S), ctx); }
  static Json Write(const S& v, const WriteContext& ctx) { return WriteStruct(&v, typeid(S), ctx); }
};

}  // namespace Platform

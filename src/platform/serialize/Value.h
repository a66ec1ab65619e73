/*
 * Carries one call argument of a few fixed types, so that callers need not know the C++ parameter
 * type. KindOf maps a parameter type to its ValueKind at compile time, ToValue wraps an argument
 * and FromValue takes it out again.
 */
#pragma once
#include <string>
#include <variant>

#include "platform/core/SceneObject.h"

namespace Platform {

/// The empty payload: carries no data, all values equal.
struct Unit {
  bool operator==(const Unit&) const = default;
};

/// A payload or fixed argument of a response call.
using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>>;

// Listed in the same order as the alternatives of Value.
enum class ValueKind { None, Bool, Int, Float, String, SceneObject };

template <class A>
constexpr ValueKind KindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ValueKind::Bool;
  else if constexpr (std::is_same_v<D, int>) return ValueKind::Int;
  else if constexpr (std::is_same_v<D, float>) return ValueKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return ValueKind::String;
  else if constexpr (std::is_same_v<D, SceneObject*> || std::is_same_v<D, Ref<SceneObject>>)
    return ValueKind::SceneObject;
  else if constexpr (std::is_same_v<D, Unit> || std::is_void_v<D>) return ValueKind::None;
  else static_assert(sizeof(D) == 0, "unsupported payload type");
}

template <class A>
Value ToValue(const A& a) {
  using D = std::remove_cvref_t<A>;
  // Value has no alternative for a raw pointer, so it is wrapped in a Ref.
  if constexpr (std::is_same_v<D, SceneObject*>) return Value{Ref<SceneObject>(a)};
  else if constexpr (std::is_same_v<D, Unit>) return Value{};
  else return Value{a};
}

template <class A>
std::remove_cvref_t<A> FromValue(const Value& v) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, SceneObject*>) {
    auto* r = std::get_if<Ref<SceneObject>>(&v);
    return r ? r->Get() : nullptr;
  } else {
    // Only the exact alternative matches, with no conversion: a Value holding int 3 read as float
    // gives 0, the default.
    auto* p = std::get_if<D>(&v);
    return p ? *p : D{};
  }
}

}  // namespace Platform

#pragma once
// The JSON codec of registered fields: reads and writes a value by walking its FieldKind. Only the
// serialization layer, its tools and their tests include this; types declare their fields through
// TypeRegistry.h and customise them through FieldTraits, without JSON.
#include <cstddef>
#include <string>

#include "platform/serialize/Json.h"
#include "platform/serialize/TypeRegistry.h"

namespace Platform {

/// "a number", "an array", ... for messages.
std::string JsonTypeName(const Json& j);
/// A finite number, or fails naming ctx's place.
float ReadFloat(const Json& j, ReadContext& ctx);
/// An array of exactly n numbers ("expected <what>" otherwise).
void ReadFloats(const Json& j, float* out, size_t n, ReadContext& ctx, const char* what);
/// Whole numbers without a fraction, as people write them.
Json WriteFloats(const float* v, size_t n);

/// Reads j into value, an object of kind's type; a bad value fails with the file and ctx's place.
void ReadValue(const FieldKind& kind, const Json& j, void* value, ReadContext& ctx);
Json WriteValue(const FieldKind& kind, const void* value, const WriteContext& ctx);
/// True when j decodes to value (always false for kinds that are not compared).
bool DecodesTo(const FieldKind& kind, const Json& j, const void* value, World& world, const TypeRegistry& types);

template <class M>
void ReadJson(const Json& j, M& value, ReadContext& ctx) {
  ReadValue(FieldKindOf<M>(), j, &value, ctx);
}
template <class M>
Json WriteJson(const M& value, const WriteContext& ctx) {
  return WriteValue(FieldKindOf<M>(), &value, ctx);
}

/// A field of obj (already cast to the field's declaring type); reading names the field in ctx's place.
void ReadField(const FieldInfo& field, const Json& j, void* obj, ReadContext& ctx);
Json WriteField(const FieldInfo& field, const void* obj, const WriteContext& ctx);
/// True when j decodes to the field's current value (writers keep the original text then).
bool FieldMatches(const FieldInfo& field, const Json& j, const void* obj, World& world, const TypeRegistry& types);

/// A registered struct as an object of its fields; unknown keys are errors.
void ReadStruct(const Json& j, void* obj, const std::type_info& type, ReadContext& ctx);
Json WriteStruct(const void* obj, const std::type_info& type, const WriteContext& ctx);

}  // namespace Platform

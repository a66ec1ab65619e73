/*
 * Maps property names to ids through Shader::PropertyToID, so both kinds of setter reach the same
 * entries. A float lives in the x of its vector, and unset ids read as zero.
 */
#include "platform/render/MaterialPropertyBlock.h"

#include "platform/render/Shader.h"

namespace Platform {

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
  SetFloat(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetVector(std::string_view name, const Vector4& value) {
  SetVector(Shader::PropertyToID(name), value);
}
float MaterialPropertyBlock::GetFloat(int id) const {
  const Vector4* v = Find(id);
  return v ? v->x : 0.0f;
}
Vector4 MaterialPropertyBlock::GetVector(int id) const {
  const Vector4* v = Find(id);
  return v ? *v : Vector4{};
}

}  // namespace Platform

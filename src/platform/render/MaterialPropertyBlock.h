#pragma once
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace Platform {

/// Per-renderer, per-slot shader values that override the material's without changing it. A value type:
/// renderers copy blocks in and out (GetPropertyBlock / SetPropertyBlock), so one block can be reused.
class MaterialPropertyBlock {
 public:
  void SetFloat(int id, float value) { Set(id, {value, 0, 0, 0}); }
  void SetFloat(std::string_view name, float value);
  void SetVector(int id, const Vector4& value) { Set(id, value); }
  void SetVector(std::string_view name, const Vector4& value);
  void SetColor(int id, const Color& c) { Set(id, {c.r, c.g, c.b, c.a}); }
  /// The stored value, or 0 / zero vector when the property is not set.
  float GetFloat(int id) const;
  Vector4 GetVector(int id) const;
  bool HasProperty(int id) const { return Find(id) != nullptr; }
  /// Makes room for n values, so filling the block up to n later does not allocate.
  void Reserve(size_t n) { entries_.reserve(n); }
  /// Forgets every value; keeps the storage, so refilling the block does not allocate.
  void Clear() { entries_.clear(); }
  bool IsEmpty() const { return entries_.empty(); }
  size_t Count() const { return entries_.size(); }
  /// Copies other's values into this block (storage reused).
  void CopyFrom(const MaterialPropertyBlock& other) { entries_.assign(other.entries_.begin(), other.entries_.end()); }

  struct Entry {
    int id;
    Vector4 value;
  };
  const std::vector<Entry>& Entries() const { return entries_; }
  const Vector4* Find(int id) const {
    for (const Entry& e : entries_)
      if (e.id == id) return &e.value;
    return nullptr;
  }

 private:
  void Set(int id, const Vector4& v) {
    for (Entry& e : entries_)
      if (e.id == id) {
        e.value = v;
        return;
      }
    entries_.push_back({id, v});
  }
  std::vector<Entry> entries_;
};

}  // namespace Platform

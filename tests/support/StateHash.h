#pragma once
// A hash of the state of a world that the same play gives on every build, so that a behaviour change
// between builds shows as a changed number.
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/World.h"

namespace TestSupport {

/// FNV-1a over a canonical stream of values. Only names, flags, integers and rounded floats go in:
/// never a pointer, an address-ordered container or the order of a hash map.
class StateHash {
 public:
  void Add(std::string_view text) {
    Add(static_cast<int64_t>(text.size()));
    for (char c : text) Byte(static_cast<unsigned char>(c));
  }
  void Add(int64_t v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<unsigned char>(static_cast<uint64_t>(v) >> (8 * i)));
  }
  void Add(bool b) { Byte(b ? 1 : 0); }
  /// Rounded to 1/4096: the hash does not hinge on the last bits of a float, nor on -0 against +0.
  void Add(float f) { Add(static_cast<int64_t>(std::llround(static_cast<double>(f) * 4096.0))); }
  void Add(const Platform::Vector3& v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  void Add(const Platform::Quaternion& q) {
    // q and -q are the same rotation: hash the one with w >= 0.
    const float s = q.w < 0.0f ? -1.0f : 1.0f;
    Add(q.x * s);
    Add(q.y * s);
    Add(q.z * s);
    Add(q.w * s);
  }
  uint64_t Value() const { return h_; }

 private:
  void Byte(unsigned char b) { h_ = (h_ ^ b) * 1099511628211ull; }
  uint64_t h_ = 1469598103934665603ull;
};

/// Every object of the world in scene order (roots in order, each followed by its children in order):
/// name, tag, layer, activity, world placement and its components' enabled flags. Inactive objects
/// count too, with their placement: a hidden change of them is a change of state.
inline void AddWorld(StateHash& h, const Platform::World& world) {
  std::vector<const Platform::SceneObject*> stack(world.Roots().rbegin(), world.Roots().rend());
  while (!stack.empty()) {
    const Platform::SceneObject* o = stack.back();
    stack.pop_back();
    h.Add(o->Name());
    h.Add(o->Tag());
    h.Add(static_cast<int64_t>(o->Layer()));
    h.Add(o->ActiveSelf());
    const Platform::Transform& t = o->GetTransform();
    h.Add(t.Position());
    h.Add(t.Rotation());
    h.Add(t.LocalScale());
    h.Add(static_cast<int64_t>(o->Components().size()));
    for (const auto& c : o->Components()) h.Add(c->IsEnabled());
    const auto& children = t.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->GetSceneObject());
  }
}

}  // namespace TestSupport

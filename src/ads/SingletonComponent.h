#pragma once
#include <stdexcept>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeName.h"
#include "platform/core/World.h"

namespace Moxel {

/// Base of a scene component that exists once per world and survives scene loads. Instance() creates it
/// on first use, on a new object named after the type, and returns it from then on; once the component is
/// destroyed the next call creates a new one. It never searches the scene: a T placed in a scene by hand
/// is not the one Instance() returns. Each world (the one current on the frame-loop thread) has its own.
template <class T>
class SingletonComponent : public Platform::Behaviour {
 public:
  /// The held instance of the current world, created if there is none. Throws when no world is current.
  static T& Instance() {
    Platform::World* world = Platform::World::Current();
    if (!world) throw std::logic_error("SingletonComponent::Instance: no world is current on this thread");
    Slot& slot = SlotOf(*world);
    if (T* held = slot.instance.Get()) return *held;
    Platform::SceneObject* obj = world->CreateObject(ShortName());
    obj->SetPersistent();
    T* created = obj->AddComponent<T>();
    slot.instance = created;
    return *created;
  }
  /// The held instance of the current world, or null; never creates one.
  static T* Existing() {
    Platform::World* world = Platform::World::Current();
    if (!world) return nullptr;
    auto* slot = world->Get<Slot>();
    return slot ? slot->instance.Get() : nullptr;
  }

 protected:
  /// The held instance, built again from a running game's save, is the held one again.
  void TakeSlot() { SlotOf(GetWorld()).instance = static_cast<T*>(this); }

 private:
  // The reference lives in the world, so it goes with it; a destroyed component reads as null.
  struct Slot : Platform::System {
    Platform::Ref<T> instance;
  };
  static Slot& SlotOf(Platform::World& world) {
    if (auto* slot = world.Get<Slot>()) return *slot;
    return world.AddSystem(std::make_unique<Slot>());
  }
  static std::string ShortName() {
    const std::string full = Platform::TypeNameOf(typeid(T));
    const size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
  }
};

}  // namespace Moxel

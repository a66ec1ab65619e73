#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/reactive/Disposable.h"

namespace Platform {

class World;

/// A node of the scene: name, tag, layer, activation, one Transform and an ordered list of owned components.
/// Created only through the World (directly, by a scene load or by a template instantiation).
class SceneObject : public Object {
 public:
  ~SceneObject() override;
  /// Objects come from a slab of cache-line aligned slots, so objects created one after another sit
  /// next to each other in memory (frame loops walk them in creation order).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Layer 0..31.
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  World& GetWorld() const { return *world_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Activation of this object; components get enable/disable hooks as the hierarchy state changes.
  void SetActive(bool active);

  /// Adds a component of type T; its Awake and OnEnable run now if the object is active.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c), Component::HooksOf<T>());
    return raw;
  }
  /// Adds an already constructed component (used by factories that know the hook bits).
  Component* AttachComponent(std::unique_ptr<Component> c, uint8_t hooks);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  /// First T on this object or a descendant, depth first; inactive descendants only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children())
      if (auto* t = child->GetSceneObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (Transform* child : transform_.Children())
      child->GetSceneObject().GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->GetParent())
      if (auto* c = t->GetSceneObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// Ties a subscription to this object's lifetime: it is disposed when the object is destroyed.
  void AddDisposable(Disposable d);
  /// Kept across scene loads (root objects only; a child follows its root).
  void SetPersistent(bool persistent = true) { persistent_ = persistent; }
  bool IsPersistent() const { return persistent_; }
  /// Resource path of the template this object is the root of an instance of (empty otherwise);
  /// writers use it to save the instance as a reference again.
  const std::string& TemplateSource() const { return templateSource_; }
  void SetTemplateSource(std::string path) { templateSource_ = std::move(path); }
  /// True once destruction has begun or is queued for the end of the frame.
  bool IsDestroyQueued() const { return destroyQueued_; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  SceneObject(World& world, std::string name);
  void OnParentChanging(SceneObject* newParent);
  void OnParentChanged();
  void RefreshActivation(bool deliverHooks);
  void ActivateComponent(Component& c);
  void DeactivateComponent(Component& c);

  // Hot fields (read by per-frame hooks and physics) first, next to the transform; names, the component
  // list and the disposables are touched rarely and follow.
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool destroyQueued_ = false;
  bool destroying_ = false;
  bool deferAwake_ = false;  // set while a loader fills fields; World::AwakeTree clears it
  // The transform's hot fields (placement, version, parent) then fill the object's second cache line.
  Transform transform_;
  World* world_;
  int32_t worldIndex_ = -1;
  int32_t rootIndex_ = -1;
  std::string name_;
  std::string tag_ = "Untagged";
  std::string templateSource_;
  std::vector<std::unique_ptr<Component>> components_;
  CompositeDisposable disposables_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace Platform

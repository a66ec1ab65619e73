#include "platform/core/SceneObject.h"

#include "platform/core/World.h"

namespace Platform {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
World& Component::GetWorld() const { return owner_->GetWorld(); }
bool Component::IsActiveAndEnabled() const { return enabled_ && owner_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (destroyed_ || !awoken_ || owner_->deferAwake_ || !owner_->activeInHierarchy_) return;
  World::BusyScope busy(*owner_->world_);
  if (enabled) owner_->ActivateComponent(*this);
  else owner_->DeactivateComponent(*this);
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> c, uint8_t hooks) {
  Component* raw = c.get();
  raw->owner_ = this;
  raw->hooks_ = hooks;
  world_->handles_.Register(*raw);
  components_.push_back(std::move(c));
  if (activeInHierarchy_ && !deferAwake_ && !destroying_) {
    World::BusyScope busy(*world_);
    ActivateComponent(*raw);
  }
  return raw;
}

void SceneObject::AddDisposable(Disposable d) {
  if (destroying_) d.Dispose();
  else disposables_.Add(std::move(d));
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  World::BusyScope busy(*world_);
  RefreshActivation(true);
}

void SceneObject::RefreshActivation(bool deliverHooks) {
  Transform* parent = transform_.GetParent();
  const bool now = activeSelf_ && (parent ? parent->GetSceneObject().activeInHierarchy_ : true) && !destroying_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (deliverHooks && !deferAwake_) {
    // Index loop: hooks may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
      if (activeInHierarchy_ != now) return;  // a hook flipped it back; that call finished the walk
      Component& c = *components_[i];
      if (now) ActivateComponent(c);
      else DeactivateComponent(c);
    }
  }
  if (activeInHierarchy_ != now) return;
  std::vector<Transform*> children = transform_.Children();
  for (Transform* child : children) child->GetSceneObject().RefreshActivation(deliverHooks);
}

void SceneObject::ActivateComponent(Component& c) {
  if (c.destroyed_ || deferAwake_ || destroying_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    world_->Guarded(c, "Awake", [&] { c.Awake(); });
  }
  if (c.enabled_ && !c.running_ && activeInHierarchy_ && !c.destroyed_ && !destroying_) {
    c.running_ = true;
    world_->OnComponentRunning(c);
    world_->Guarded(c, "OnEnable", [&] { c.OnEnable(); });
  }
}

void SceneObject::DeactivateComponent(Component& c) {
  if (!c.running_) return;
  c.running_ = false;
  world_->OnComponentStopped(c);
  world_->Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void SceneObject::OnParentChanging(SceneObject* /*newParent*/) {
  if (!transform_.GetParent()) world_->RemoveRoot(*this);
}

void SceneObject::OnParentChanged() {
  if (!transform_.GetParent()) world_->AddRoot(*this);
  World::BusyScope busy(*world_);
  RefreshActivation(true);
}

}  // namespace Platform

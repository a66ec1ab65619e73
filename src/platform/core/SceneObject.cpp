#include "platform/core/SceneObject.h"

#include "platform/core/World.h"

#include <cstddef>

#include "platform/core/SmallBlocks.h"
#include "platform/core/TypeName.h"

namespace Platform {

namespace {

// Scene objects have a pool of their own, so that the objects of a scene lie together in creation
// order, in whole cache lines: the hot fields and the transform's placement then fall on the lines
// they were laid out for.
SmallBlocks::SlotPool& ObjectPool() {
  static auto* pool = new SmallBlocks::SlotPool((sizeof(SceneObject) + 63) / 64 * 64);  // never destroyed
  return *pool;
}

}  // namespace

void* SceneObject::operator new(std::size_t size) {
  if (!SmallBlocks::kPooled || size != sizeof(SceneObject)) return ::operator new(size);
  return ObjectPool().Allocate();
}

void SceneObject::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (!SmallBlocks::kPooled || size != sizeof(SceneObject)) ::operator delete(p);
  else ObjectPool().Release(p);
}

void SceneObject::SetLayer(int layer) {
  layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
  if (layer == layer_) return;
  layer_ = layer;
  world_->NoteLayerChange();
}

SceneObject::SceneObject(World& world, std::string name) : transform_(*this), world_(&world), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

void* Component::operator new(std::size_t size) { return SmallBlocks::Allocate(size); }
void Component::operator delete(void* p, std::size_t size) noexcept { SmallBlocks::Release(p, size); }
World& Component::GetWorld() const { return owner_->GetWorld(); }
std::string Component::Label() const {
  const TypeNames* names = GetWorld().Get<TypeNames>();
  return (names ? names->NameOf(typeid(*this)) : TypeNameOf(typeid(*this))) + " on '" + owner_->Name() + "'";
}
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
  // Most objects carry a handful of components: one allocation instead of a regrowth per addition.
  if (components_.capacity() == 0) components_.reserve(4);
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
  // Index walk without a copy (activation runs mid-play); a hook that re-parents a child cannot break it,
  // and refreshing a child twice is harmless because an unchanged state returns at once.
  for (int i = 0; i < transform_.ChildCount(); ++i)
    transform_.GetChild(i)->GetSceneObject().RefreshActivation(deliverHooks);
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
  world_->NoteParentChange();
  if (!transform_.GetParent()) world_->AddRoot(*this);
  World::BusyScope busy(*world_);
  RefreshActivation(true);
}

}  // namespace Platform

#pragma once
#include <string>

#include "game/flow/GameEvents.h"
#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/serialize/Response.h"

namespace Game {

namespace Detail {
/// One error line for a subscriber placed without a source: it would otherwise never answer.
void ReportMissingSource(Platform::Component& c, const char* field);
}  // namespace Detail

/// Forwards a channel or reactive value to an editor-configured response while enabled.
template <class T>
class EventSubscriber : public Platform::Behaviour {
 public:
  /// Runs with each payload while the component is enabled.
  Platform::Response<T> response;

  void OnEnable() override {
    if (!eventSource) {
      Detail::ReportMissingSource(*this, "eventSource");
      return;
    }
    subscription = eventSource->Subscribe([this](const T& value) { response.Invoke(value); });
  }
  void OnDisable() override { subscription.Dispose(); }
  void OnDestroy() override { subscription.Dispose(); }

  static void Describe(Platform::TypeBuilder<EventSubscriber<T>>& t) {
    t.Field("eventSource", &EventSubscriber<T>::eventSource).Field("response", &EventSubscriber<T>::response);
  }

 private:
  Platform::Ref<IGameObservable<T>> eventSource;
  Platform::Disposable subscription;
};

/// Forwards a bool channel or value.
class BoolEventSubscriber : public EventSubscriber<bool> {
 public:
  static void Describe(Platform::TypeBuilder<BoolEventSubscriber>& t) { t.Base<EventSubscriber<bool>>(); }
};

/// Forwards an int value.
class IntEventSubscriber : public EventSubscriber<int> {
 public:
  static void Describe(Platform::TypeBuilder<IntEventSubscriber>& t) { t.Base<EventSubscriber<int>>(); }
};

/// Forwards a scene-object channel.
class SceneObjectEventSubscriber : public EventSubscriber<Platform::SceneObject*> {
 public:
  static void Describe(Platform::TypeBuilder<SceneObjectEventSubscriber>& t) {
    t.Base<EventSubscriber<Platform::SceneObject*>>();
  }
};

/// Forwards a no-payload channel. Subscribes once at creation for the life of its scene object, so it
/// answers even while disabled.
class VoidEventSubscriber : public Platform::Behaviour {
 public:
  /// Runs on each raise.
  Platform::Response<> response;

  void Awake() override;
  void OnDestroy() override;

  static void Describe(Platform::TypeBuilder<VoidEventSubscriber>& t) {
    t.Field("voidEvent", &VoidEventSubscriber::voidEvent).Field("response", &VoidEventSubscriber::response);
  }

 private:
  Platform::Ref<GameEvent<Platform::Unit>> voidEvent;
  Platform::Disposable subscription;
};

}  // namespace Game

#pragma once
#include <functional>

#include "platform/core/Asset.h"
#include "platform/core/SceneObject.h"
#include "platform/reactive/Subject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/serialize/Value.h"

namespace Game {

/// A data asset that others subscribe to: an event channel or a reactive value. Not an interface,
/// despite the leading I.
template <class T>
class IGameObservable : public Platform::Asset {
 public:
  /// Attaches onNext to the stream; disposing the handle detaches it (twice is harmless).
  Platform::Disposable Subscribe(std::function<void(const T&)> onNext) {
    return Observable().Subscribe(std::move(onNext));
  }

 protected:
  /// The reactive stream subscribers attach to.
  virtual Platform::Observable<T> Observable() = 0;
};

/// An event channel: delivers each raise to the subscribers present at that moment, with no replay.
template <class T>
class GameEvent : public IGameObservable<T> {
 protected:
  Platform::Observable<T> Observable() override { return subject.AsObservable(); }
  /// Created with the asset; never replaced or completed.
  Platform::Subject<T> subject;
};

/// An event channel that can be raised.
template <class T>
class EventBroadcaster : public GameEvent<T> {
 public:
  /// Runs every current subscriber with value, in subscription order, before returning.
  void Raise(const T& value) { this->subject.OnNext(value); }
  /// Number of live subscriptions (tools and tests).
  size_t SubscriberCount() const { return this->subject.ObserverCount(); }
};

/// A channel without payload.
class VoidEventBroadcaster : public EventBroadcaster<Platform::Unit> {
 public:
  using EventBroadcaster<Platform::Unit>::Raise;
  /// Raises the unit value.
  void Raise() { Raise(Platform::Unit{}); }
  static void Describe(Platform::TypeBuilder<VoidEventBroadcaster>& t) {
    t.Method("Raise", static_cast<void (VoidEventBroadcaster::*)()>(&VoidEventBroadcaster::Raise));
  }
};

/// A channel carrying a bool (the level ended; the game ended; payload: success).
class BoolEventBroadcaster : public EventBroadcaster<bool> {
 public:
  static void Describe(Platform::TypeBuilder<BoolEventBroadcaster>& t) {
    t.Method("Raise", &BoolEventBroadcaster::RaiseBool);
  }

 private:
  void RaiseBool(bool value) { Raise(value); }
};

/// A channel whose payload is a scene object (a player was created).
class SceneObjectEventBroadcaster : public EventBroadcaster<Platform::SceneObject*> {
 public:
  static void Describe(Platform::TypeBuilder<SceneObjectEventBroadcaster>& t) {
    t.Method("Raise", &SceneObjectEventBroadcaster::RaiseObject);
  }

 private:
  void RaiseObject(Platform::SceneObject* value) { Raise(value); }
};

}  // namespace Game

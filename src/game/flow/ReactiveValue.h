#pragma once
#include "game/flow/GameEvents.h"

namespace Game {

/// A value that notifies its changes; a new subscriber receives the current value at once.
/// A class holding state, despite the leading I.
template <class T>
class IReadonlyReactiveValue : public IGameObservable<T> {
 public:
  /// The current value.
  const T& Value() const { return reactiveProperty.Value(); }
  /// Resets to initialValue through the ordinary write: present subscribers hear only a change.
  void OnEnable() override {
    startedFrom = initialValue;
    reactiveProperty.SetValue(initialValue);
  }
  /// A hot reload changed initialValue: a value still where it started follows it (subscribers hear
  /// the change); a value the game has changed since keeps what the game made of it.
  void OnReloaded() override {
    if (reactiveProperty.Value() == startedFrom) reactiveProperty.SetValue(initialValue);
    startedFrom = initialValue;
  }
  /// Number of live subscriptions (tools and tests).
  size_t SubscriberCount() const { return reactiveProperty.ObserverCount(); }

  static void Describe(Platform::TypeBuilder<IReadonlyReactiveValue<T>>& t) {
    t.Field("initialValue", &IReadonlyReactiveValue<T>::initialValue)
        .State("Value", &IReadonlyReactiveValue<T>::Value, &IReadonlyReactiveValue<T>::RestoreValue);
  }

 protected:
  Platform::Observable<T> Observable() override { return reactiveProperty.AsObservable(); }
  Platform::ReactiveProperty<T> reactiveProperty;

 private:
  // A saved running game sets the value again; subscribers hear it as any change.
  void RestoreValue(const T& v) { reactiveProperty.SetValue(v); }
  T initialValue{};
  T startedFrom{};
};

/// A writable reactive value.
template <class T>
class ReactiveValue : public IReadonlyReactiveValue<T> {
 public:
  /// Stores v and notifies every subscriber in order, unless v equals the current value.
  void SetValue(const T& v) { this->reactiveProperty.SetValue(v); }
  /// Stores v and notifies every subscriber even when it equals the current value.
  void SetValueAndForceNotify(const T& v) { this->reactiveProperty.SetValueAndForceNotify(v); }
};

/// A bool reactive value.
class BoolValue : public ReactiveValue<bool> {
 public:
  static void Describe(Platform::TypeBuilder<BoolValue>& t) { t.Base<IReadonlyReactiveValue<bool>>(); }
};

/// An int reactive value (the score, the level number).
class IntValue : public ReactiveValue<int> {
 public:
  static void Describe(Platform::TypeBuilder<IntValue>& t) {
    // Bindable so a scene can clear the score between plays (points scored during the win effect).
    t.Base<IReadonlyReactiveValue<int>>().Method("SetValue",
                                                 static_cast<void (IntValue::*)(const int&)>(&IntValue::SetValue));
  }
};

/// A float reactive value.
class FloatValue : public ReactiveValue<float> {
 public:
  static void Describe(Platform::TypeBuilder<FloatValue>& t) { t.Base<IReadonlyReactiveValue<float>>(); }
};

}  // namespace Game

#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/reactive/Subject.h"
#include "platform/serialize/Response.h"
#include "platform/serialize/Value.h"

namespace Platform {

template <class T>
class TypeBuilder;

/// A clickable rectangle: a click is a primary-pointer (mouse button 0 or first touch) press that began
/// on the button and is released inside its rectangle. Clicks invoke onClick and the click stream.
class Button : public Behaviour {
 public:
  Button();
  static void Describe(TypeBuilder<Button>& t);
  bool IsInteractable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  /// The editor-configured event list.
  Response<>& OnClick() { return onClick_; }
  /// Clicks as a stream; valid while the button exists (tie subscriptions to an object's lifetime).
  Observable<Unit> OnClickAsObservable();
  /// Delivers a click as if the pointer had been released on the button.
  void Click();

 private:
  bool interactable_ = true;
  Response<> onClick_;
  std::unique_ptr<Subject<Unit>> clicks_;
};

}  // namespace Platform

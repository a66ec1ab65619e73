#include "platform/ui/Button.h"

#include "platform/serialize/TypeRegistry.h"

namespace Platform {

Button::Button() : clicks_(std::make_unique<Subject<Unit>>()) {}

void Button::Describe(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable_).Field("onClick", &Button::onClick_).Method("Click", &Button::Click);
}

Observable<Unit> Button::OnClickAsObservable() { return clicks_->AsObservable(); }

void Button::Click() {
  Ref<Button> self(this);
  onClick_.Invoke();
  // A response may have destroyed the button; the stream goes with it.
  if (self) clicks_->OnNext(Unit{});
}

}  // namespace Platform

#include "game/flow/EventSubscriber.h"

namespace Game {

void Detail::ReportMissingSource(Platform::Component& c, const char* field) {
  c.GetWorld().GetLog().Error(c.Label() + ": " + field + " is not set; it will not answer");
}

void VoidEventSubscriber::Awake() {
  if (!voidEvent) {
    Detail::ReportMissingSource(*this, "voidEvent");
    return;
  }
  subscription = voidEvent->Subscribe([this](const Platform::Unit&) { response.Invoke(); });
  GetSceneObject().AddDisposable(subscription);
}

// The object's lifetime covers the usual case; a component removed on its own must not be called again.
void VoidEventSubscriber::OnDestroy() { subscription.Dispose(); }

}  // namespace Game

/*
 * Opens the mediation debugger after a burst of exactly kClicks clicks on the button beside it.
 * Awake builds the click stream and needs both the button and the task system, logging an error
 * and staying inactive without them.
 */
#include "ads/MediationDebuggerButton.h"

#include "ads/GameAdManager.h"
#include "platform/core/World.h"
#include "platform/task/Tasks.h"
#include "platform/ui/Button.h"

namespace Game::UI {

void MediationDebuggerButton::Awake() {
  Platform::World& world = GetWorld();
  auto* button = GetComponent<Platform::Button>();
  if (!button) {
    world.GetLog().Error(Label() + ": the object has no Platform::Button");
    return;
  }
  auto* tasks = world.Get<Platform::Tasks>();
  if (!tasks) {
    world.GetLog().Error(Label() + ": the world has no task system");
    return;
  }
  const Platform::Observable<Platform::Unit> clicks = button->OnClickAsObservable();
  // A pause of kBatchSeconds closes the batch. One click too many fails the size test as surely as
  // one too few.
  subscription = clicks.Buffer(clicks.Debounce(kBatchSeconds, *tasks))
                     .Where([](const std::vector<Platform::Unit>& batch) { return batch.size() == kClicks; })
                     .Subscribe([](const std::vector<Platform::Unit>&) {
                       Moxel::HcAd::GameAdManager::Instance().ShowMediationDebugger();
                     });
  GetSceneObject().AddDisposable(subscription);
}

void MediationDebuggerButton::OnDestroy() { subscription.Dispose(); }

}  // namespace Game::UI

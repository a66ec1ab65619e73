/*
 * Coroutine that shows a panel, awaits its appearance and a delay, hides it and then invokes the
 * response; a panel lost meanwhile throws before finished is invoked.
 */
#include "game/ui/SequenceSupport.h"

#include "platform/ui/Canvas.h"

namespace Game::UI::Detail {

Platform::Task PanelSequence(std::string owner, Platform::Ref<Platform::CanvasGroup> panel, Platform::Task appearance,
                             double holdMilliseconds, Platform::Response<> finished) {
  Require(panel, owner, "canvasGroup").GetSceneObject().SetActive(true);
  co_await appearance;
  co_await Platform::Delay(holdMilliseconds);
  Require(panel, owner, "canvasGroup").GetSceneObject().SetActive(false);
  finished.Invoke();
}

}  // namespace Game::UI::Detail

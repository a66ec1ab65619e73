#include "ads/AdStarter.h"

#include "ads/GameAdManager.h"
#include "platform/task/Task.h"

namespace Game {

void AdStarter::Start() {
  Moxel::HcAd::GameAdManager& manager = Moxel::HcAd::GameAdManager::Instance();
  manager.Initialize(nullptr, true);
  // Tied to the manager, which outlives this scene: the wait goes on across a scene load.
  manager.StartAdWhenReady().Forget(manager);
}

}  // namespace Game

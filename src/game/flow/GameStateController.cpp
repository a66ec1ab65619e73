/*
 * Moves the game through its states, logging each change and then raising the matching channel.
 * The guards in StartGame and EndGame read the state just written, so a listener that calls back
 * in is judged by the new state.
 */
#include "game/flow/GameStateController.h"

#include <string>

#include "platform/core/World.h"

namespace Game {

const char* GameStateName(GameStates state) {
  switch (state) {
    case GameStates::Loading: return "Loading";
    case GameStates::Loaded: return "Loaded";
    case GameStates::Started: return "Started";
    case GameStates::Ended: return "Ended";
  }
  return "?";
}

void GameStateController::SetState(GameStates state, const char* detail) {
  gameState = state;
  // The state changes even when the asset has no world; only the log line is skipped.
  if (Platform::World* w = GetWorld()) {
    std::string line = std::string("game state ") + GameStateName(state);
    if (detail) line += std::string(", ") + detail;
    w->GetLog().Info(line);
  }
}

// An unset channel is a scene fault; it is reported rather than dereferenced.
void GameStateController::RaiseVoid(const Platform::Ref<VoidEventBroadcaster>& channel, const char* field) {
  if (channel) {
    channel->Raise();
  } else if (Platform::World* w = GetWorld()) {
    w->GetLog().Error("GameStateController '" + Path() + "': " + field + " is not set");
  }
}

void GameStateController::LoadGame() {
  SetState(GameStates::Loading);
  // Raise returns after its listeners have run, so their loading work is done before Loaded is
  // set. A StartGame called from one of them is ignored, since the state is still Loading.
  RaiseVoid(loadGameEvent, "loadGameEvent");
  SetState(GameStates::Loaded);
  RaiseVoid(gameLoadedEvent, "gameLoadedEvent");
}

void GameStateController::StartGame() {
  if (gameState != GameStates::Loaded) return;
  SetState(GameStates::Started);
  RaiseVoid(gameStartedEvent, "gameStartedEvent");
}

void GameStateController::EndGame(bool success) {
  // A second end in the same game is dropped, so the first result stands.
  if (gameState != GameStates::Started) return;
  SetState(GameStates::Ended, success ? "won" : "lost");
  if (gameEndedEvent) gameEndedEvent->Raise(success);
  else if (Platform::World* w = GetWorld())
    w->GetLog().Error("GameStateController '" + Path() + "': gameEndedEvent is not set");
}

}  // namespace Game

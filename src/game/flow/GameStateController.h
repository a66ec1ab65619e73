#pragma once
#include "game/flow/GameEvents.h"
#include "game/flow/GameStates.h"

namespace Game {

/// The game state machine, a data asset. Every transition writes the state before raising its channel,
/// so listeners already see the new state. Operations in a state that does not accept them are ignored.
class GameStateController : public Platform::Asset {
 public:
  /// The current state; Loading when the asset is loaded.
  GameStates GameState() const { return gameState; }

  /// From any state: Loading, raise loadGameEvent, Loaded, raise gameLoadedEvent.
  void LoadGame();
  /// From Loaded: Started, raise gameStartedEvent.
  void StartGame();
  /// From Started: Ended, raise gameEndedEvent with success.
  void EndGame(bool success);

  void OnEnable() override { gameState = GameStates::Loading; }

  static void Describe(Platform::TypeBuilder<GameStateController>& t) {
    t.Field("loadGameEvent", &GameStateController::loadGameEvent)
        .Field("gameLoadedEvent", &GameStateController::gameLoadedEvent)
        .Field("gameStartedEvent", &GameStateController::gameStartedEvent)
        .Field("gameEndedEvent", &GameStateController::gameEndedEvent)
        .State("GameState", &GameStateController::GameState, &GameStateController::RestoreGameState)
        .Method("LoadGame", &GameStateController::LoadGame)
        .Method("StartGame", &GameStateController::StartGame)
        .Method("EndGame", &GameStateController::EndGame);
  }

 private:
  // A saved running game sets the state again without raising what led to it.
  void RestoreGameState(GameStates state) { gameState = state; }
  void SetState(GameStates state, const char* detail = nullptr);
  void RaiseVoid(const Platform::Ref<VoidEventBroadcaster>& channel, const char* field);

  Platform::Ref<VoidEventBroadcaster> loadGameEvent;
  Platform::Ref<VoidEventBroadcaster> gameLoadedEvent;
  Platform::Ref<VoidEventBroadcaster> gameStartedEvent;
  Platform::Ref<EventBroadcaster<bool>> gameEndedEvent;
  GameStates gameState = GameStates::Loading;
};

}  // namespace Game

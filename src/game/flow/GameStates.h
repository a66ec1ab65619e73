#pragma once
#include <cstdint>

namespace Game {

/// The state of the game state machine.
enum class GameStates : int32_t { Loading = 0, Loaded = 1, Started = 2, Ended = 3 };

/// "Loading", "Loaded", "Started", "Ended".
const char* GameStateName(GameStates state);

}  // namespace Game

#pragma once
#include <filesystem>

namespace Platform {

/// Where a player's own files go: the XDG base directories, never beside the executable or in the
/// current folder. Each returns "<base>/dustopolis" (for example ~/.config/dustopolis) without creating
/// it; a writer creates what it needs. A relative XDG_* value is ignored, as the XDG base directory rules ask.
enum class UserDir {
  Config,  // settings ($XDG_CONFIG_HOME, ~/.config)
  Data,    // what a player keeps: recorded replays ($XDG_DATA_HOME, ~/.local/share)
  State,   // logs and what the launcher remembers ($XDG_STATE_HOME, ~/.local/state)
};

std::filesystem::path UserDirPath(UserDir which);

}  // namespace Platform

#pragma once
#include <string>

namespace Game::UI {

/// What the player chose in the pause panel, kept between runs.
struct GameSettings {
  bool music = true;
  bool soundEffects = true;
  bool vibration = true;

  bool operator==(const GameSettings&) const = default;
};

/// Reads {"music": bool, "soundEffects": bool, "vibration": bool}. A key left out keeps its default (a
/// file of an older game); an unknown key, a value of another type or text that does not parse is an
/// error (error names the place) and out is left as it was.
bool ParseGameSettings(const std::string& text, GameSettings& out, std::string& error);
/// The settings as the file holds them (one line, with its newline).
std::string FormatGameSettings(const GameSettings& settings);

}  // namespace Game::UI

#pragma once
#include <filesystem>
#include <string>

namespace App {

/// What the installed game's launcher remembers between runs (--continue): the level being played when
/// the game ended, one number and a newline in "<XDG state folder>/dustopolis/level", the file ./play
/// keeps too. The game itself still starts at the level it is given.
std::filesystem::path LevelReachedFile();

/// The level to continue at: 1 when nothing was kept. A file that holds no level number counts as 1 and
/// says why in warning (naming the file); an absent one is no warning.
int ReadLevelReached(const std::filesystem::path& file, std::string& warning);

/// Keeps level (creating the folder); false with a reason naming the file.
bool WriteLevelReached(const std::filesystem::path& file, int level, std::string& error);

}  // namespace App

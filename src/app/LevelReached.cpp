/*
 * Keeps a level number as one line of text in the user's state folder, where reading falls back to
 * level 1 on trouble and writing reports its failure to the caller.
 */
#include "app/LevelReached.h"

#include <system_error>

#include "platform/app/UserDirs.h"
#include "platform/file/ReadFile.h"
#include "platform/file/SafeWrite.h"

namespace App {

std::filesystem::path LevelReachedFile() { return Platform::UserDirPath(Platform::UserDir::State) / "level"; }

int ReadLevelReached(const std::filesystem::path& file, std::string& warning) {
  warning.clear();
  std::error_code ec;
  // A lookup that fails sets ec instead of throwing and counts as absent too, so it gives 1
  // without a warning.
  if (!std::filesystem::exists(file, ec)) return 1;
  std::string text, reason;
  if (!Platform::ReadWholeFile(file.string(), text, reason)) {
    warning = file.string() + ": " + reason + "; starting at level 1";
    return 1;
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // A few digits, as the launcher writes them; anything else is not ours to guess at.
  int level = 0;
  bool number = !text.empty() && text.size() <= 6;
  for (char c : text) {
    if (c < '0' || c > '9') number = false;
    else level = level * 10 + (c - '0');
  }
  // Zero is made of digits yet is no level, so "0" ends here like "abc" or an empty file, while
  // "007" passes as 7.
  if (!number || level < 1) {
    warning = file.string() + ": not a level number; starting at level 1";
    return 1;
  }
  return level;
}

bool WriteLevelReached(const std::filesystem::path& file, int level, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // For a folder that already exists create_directories returns false but leaves ec clear, so ec
  // decides, not the return value.
  if (ec) {
    error = file.parent_path().string() + ": " + ec.message();
    return false;
  }
  return Platform::WriteFileSafely(file.string(), std::to_string(level) + "\n", error);
}

}  // namespace App

#include "platform/app/UserDirs.h"

#include <cstdlib>

namespace Platform {
namespace {

std::filesystem::path Base(const char* variable, const char* fallbackUnderHome) {
  if (const char* value = std::getenv(variable); value && *value) {
    std::filesystem::path p(value);
    if (p.is_absolute()) return p;
  }
  const char* home = std::getenv("HOME");
  // Without a home there is no user folder to speak of; the temporary folder keeps files out of the cwd.
  const std::filesystem::path root =
      home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
  return root / fallbackUnderHome;
}

}  // namespace

std::filesystem::path UserDirPath(UserDir which) {
  switch (which) {
    case UserDir::Config: return Base("XDG_CONFIG_HOME", ".config") / "dustopolis";
    case UserDir::Data: return Base("XDG_DATA_HOME", ".local/share") / "dustopolis";
    case UserDir::State: return Base("XDG_STATE_HOME", ".local/state") / "dustopolis";
  }
  return {};
}

}  // namespace Platform

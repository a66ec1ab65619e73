// FileWatch backend that never reports anything, and the choice of backend.
#include <cstdlib>
#include <string_view>

#include "platform/resources/FileWatch.h"

namespace Platform {

namespace {
class FileWatchNull : public FileWatch {
 public:
  void Poll(std::vector<std::string>&) override {}
  const char* Backend() const override { return "none"; }
};
}  // namespace

std::unique_ptr<FileWatch> CreateFileWatchNull() { return std::make_unique<FileWatchNull>(); }

// Picks the backend and sets note on each way out to say which one runs and why. With no setting,
// or with "inotify", inotify is tried first and a null result falls back to polling, with the
// inotify error put into the note.
std::unique_ptr<FileWatch> CreateFileWatch(const std::string& folder, std::string& note) {
  const char* env = std::getenv("DUSTOPOLIS_FILE_WATCH");
  // getenv gives null for an unset variable, and a string_view must not be built from null, so an
  // unset variable counts as an empty one.
  const std::string_view asked = env ? env : "";
  if (asked == "none") {
    note = "not watching (DUSTOPOLIS_FILE_WATCH=none)";
    return CreateFileWatchNull();
  }
  if (asked == "poll") {
    note = "polling for changes (DUSTOPOLIS_FILE_WATCH=poll)";
    return CreateFileWatchPoll(folder);
  }
  // A misspelt setting is said, not silently taken for the default.
  const std::string unknown = asked.empty() || asked == "inotify" ? ""
                                                                  : " (DUSTOPOLIS_FILE_WATCH='" + std::string(asked) +
                                                                        "' is not inotify, poll or none)";
  std::string error;
  if (auto watch = CreateFileWatchInotify(folder, error)) {
    note = "watching with inotify" + unknown;
    return watch;
  }
  note = "polling for changes: " + error + unknown;
  return CreateFileWatchPoll(folder);
}

}  // namespace Platform

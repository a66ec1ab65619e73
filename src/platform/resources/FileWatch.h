#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Platform {

/// Tells which files below a folder were written since the last look. One interface, a backend per
/// file: FileWatchInotify.cpp (the operating system's notification), FileWatchPoll.cpp (modification
/// times and sizes, where notification is not available) and a null backend. Frame-loop thread only.
class FileWatch {
 public:
  virtual ~FileWatch() = default;
  /// Appends the paths, relative to the folder and with '/', of files written, created or moved in
  /// since the last call, each once, sorted. Never blocks.
  virtual void Poll(std::vector<std::string>& changed) = 0;
  /// "inotify", "poll" or "none", for messages.
  virtual const char* Backend() const = 0;
};

/// The operating system's notification; null with the reason when it is not available.
std::unique_ptr<FileWatch> CreateFileWatchInotify(const std::string& folder, std::string& error);
/// Compares modification times and sizes, at most once every intervalSeconds of wall-clock time
/// (0: at every call).
std::unique_ptr<FileWatch> CreateFileWatchPoll(const std::string& folder, double intervalSeconds = 0.5);
/// Never reports anything.
std::unique_ptr<FileWatch> CreateFileWatchNull();
/// The backend named by the environment variable DUSTOPOLIS_FILE_WATCH ("inotify", "poll" or "none"),
/// else notification, falling back to polling; note receives one line saying which and why.
std::unique_ptr<FileWatch> CreateFileWatch(const std::string& folder, std::string& note);

}  // namespace Platform

// FileWatch backend: inotify, one watch per folder below the root, read without blocking.
#include "platform/resources/FileWatch.h"

#ifdef __EMSCRIPTEN__

namespace Platform {

// A page has no file notification, nor files that change under it.
std::unique_ptr<FileWatch> CreateFileWatchInotify(const std::string&, std::string& error) {
  error = "inotify is not available in the browser";
  return nullptr;
}

}  // namespace Platform

#else

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

namespace Platform {

namespace fs = std::filesystem;

namespace {

// A file is reported when its writer closes it or when it is moved in (an editor's atomic save), never
// at its creation, when it may still be half written.
constexpr uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO;

class FileWatchInotify : public FileWatch {
 public:
  FileWatchInotify(int fd, std::string root) : fd_(fd), root_(std::move(root)) {}
  ~FileWatchInotify() override { close(fd_); }

  /// Watches folder (relative path, "" for the root) and every folder below it; files already in a
  /// folder that appeared since the last look are reported as changed.
  bool AddTree(const std::string& rel, std::vector<std::string>* existing, std::string& error) {
    const fs::path dir = rel.empty() ? fs::path(root_) : fs::path(root_) / rel;
    const int wd = inotify_add_watch(fd_, dir.c_str(), kFileEvents | IN_CREATE);
    if (wd < 0) {
      error = dir.string() + ": cannot watch (" + std::strerror(errno) + ")";
      return false;
    }
    folders_[wd] = rel;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string child =
          rel.empty() ? it->path().filename().string() : rel + "/" + it->path().filename().string();
      if (it->is_directory(ec)) {
        if (!AddTree(child, existing, error)) return false;
      } else if (existing) {
        existing->push_back(child);
      }
    }
    return true;
  }

  void Poll(std::vector<std::string>& changed) override {
    const size_t first = changed.size();
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;  // EAGAIN: nothing more for now
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        auto folder = folders_.find(e->wd);
        if (folder == folders_.end() || e->len == 0) continue;
        const std::string name = folder->second.empty() ? e->name : folder->second + "/" + e->name;
        if (e->mask & IN_ISDIR) {
          // A new folder: watch it, and take what was written into it before the watch began.
          if (e->mask & (IN_CREATE | IN_MOVED_TO)) {
            std::string error;
            AddTree(name, &changed, error);
          }
        } else if (e->mask & kFileEvents) {
          changed.push_back(name);
        }
      }
    }
    std::sort(changed.begin() + static_cast<std::ptrdiff_t>(first), changed.end());
    changed.erase(std::unique(changed.begin() + static_cast<std::ptrdiff_t>(first), changed.end()), changed.end());
  }

  const char* Backend() const override { return "inotify"; }

 private:
  int fd_;
  std::string root_;
  std::map<int, std::string> folders_;
};

}  // namespace

std::unique_ptr<FileWatch> CreateFileWatchInotify(const std::string& folder, std::string& error) {
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) {
    error = std::string("inotify is not available (") + std::strerror(errno) + ")";
    return nullptr;
  }
  auto watch = std::make_unique<FileWatchInotify>(fd, folder);
  if (!watch->AddTree("", nullptr, error)) return nullptr;
  return watch;
}

}  // namespace Platform

#endif

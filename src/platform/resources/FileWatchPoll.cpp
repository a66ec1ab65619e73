// FileWatch backend: a scan of modification times and sizes, for systems without file notification.
#include <chrono>
#include <filesystem>
#include <map>

#include "platform/resources/FileWatch.h"

namespace Platform {

namespace fs = std::filesystem;

namespace {

class FileWatchPoll : public FileWatch {
 public:
  // The scan here only records a baseline, so files already present are not reported by the first
  // Poll unless they changed since.
  FileWatchPoll(std::string root, double interval) : root_(std::move(root)), interval_(interval) { Scan(nullptr); }

  void Poll(std::vector<std::string>& changed) override {
    const auto now = std::chrono::steady_clock::now();
    // An interval of zero or less scans on every call. With 0.5, a call 0.2 s after the last scan
    // returns and leaves changed untouched.
    if (interval_ > 0 && std::chrono::duration<double>(now - last_).count() < interval_) return;
    last_ = now;
    Scan(&changed);
  }
  const char* Backend() const override { return "poll"; }

 private:
  struct Stamp {
    fs::file_time_type time;
    uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };

  void Scan(std::vector<std::string>* changed) {
    std::map<std::string, Stamp> now;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      Stamp s{it->last_write_time(ec), it->file_size(ec)};
      // The increment in the loop head overwrites ec, so a file skipped here does not end the
      // walk.
      if (ec) continue;
      now.emplace(it->path().lexically_relative(root_).generic_string(), s);
    }
    // A map walks in path order, so the report comes sorted.
    if (changed)
      for (const auto& [path, stamp] : now) {
        // New paths and changed stamps are reported. A deleted file is not: it drops out of
        // stamps_, so it counts as new if it comes back.
        auto was = stamps_.find(path);
        if (was == stamps_.end() || !(was->second == stamp)) changed->push_back(path);
      }
    stamps_ = std::move(now);
  }

  std::string root_;
  double interval_;
  std::chrono::steady_clock::time_point last_{};
  std::map<std::string, Stamp> stamps_;
};

}  // namespace

std::unique_ptr<FileWatch> CreateFileWatchPoll(const std::string& folder, double intervalSeconds) {
  return std::make_unique<FileWatchPoll>(folder, intervalSeconds);
}

}  // namespace Platform

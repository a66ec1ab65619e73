/*
 * Swaps a log's sink for one that sorts lines into two public lists, and puts the old sink back on
 * destruction. Meanwhile the previous sink receives nothing.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace Platform {

/// Collects the lines of a log while alive and restores the previous sink afterwards.
class LogCapture {
 public:
  explicit LogCapture(Log& log) : log_(log) {
    // The sink holds this object's address, which is why copying is disabled. Nested captures must
    // end in reverse order, and the log must outlive them.
    previous_ = log_.SetSink([this](LogLevel level, std::string_view line) {
      (level == LogLevel::Error ? errors : infos).emplace_back(line);
    });
  }
  ~LogCapture() { log_.SetSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool HasInfo(std::string_view part) const { return Find(infos, part); }
  bool HasError(std::string_view part) const { return Find(errors, part); }

  std::vector<std::string> infos;
  std::vector<std::string> errors;

 private:
  static bool Find(const std::vector<std::string>& lines, std::string_view part) {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  Log& log_;
  Log::Sink previous_;
};

}  // namespace Platform

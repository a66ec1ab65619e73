#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

enum class LogLevel { Info = 0, Error = 1, Off = 2 };

/// The info and error logs: one plain-text line per call. The sink is replaceable so tests can capture lines.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  Log();
  void Info(std::string_view line);
  void Error(std::string_view line);
  /// Replaces the sink (default: info to stdout, error to stderr); returns the previous one.
  Sink SetSink(Sink sink);
  /// Lines below this level are dropped before they reach the sink.
  void SetLevel(LogLevel level) { level_ = level; }
  LogLevel GetLevel() const { return level_; }
  /// Writes a line as Printable makes it, with a newline: info to stdout, errors to stderr.
  static void WriteToConsole(LogLevel level, std::string_view line);

 private:
  Sink sink_;
  LogLevel level_ = LogLevel::Info;
};

/// line with control characters (but tabs) and bytes that are not UTF-8 written as "\xNN", so that text
/// quoted from a file cannot move the cursor or recolour the terminal it is shown on.
std::string Printable(std::string_view line);

}  // namespace Platform

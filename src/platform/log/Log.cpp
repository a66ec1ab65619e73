/*
 * Filters lines by level and passes the rest to one sink, initially the console. With an empty
 * sink, lines are dropped.
 */
#include "platform/log/Log.h"

#include <cstdio>

namespace Platform {

Log::Log() : sink_(&Log::WriteToConsole) {}

void Log::Info(std::string_view line) {
  if (level_ <= LogLevel::Info && sink_) sink_(LogLevel::Info, line);
}

void Log::Error(std::string_view line) {
  if (level_ <= LogLevel::Error && sink_) sink_(LogLevel::Error, line);
}

Log::Sink Log::SetSink(Sink sink) {
  Sink old = std::move(sink_);
  sink_ = std::move(sink);
  return old;
}

void Log::WriteToConsole(LogLevel level, std::string_view line) {
  FILE* out = level == LogLevel::Error ? stderr : stdout;
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
  // Flushed per line, so output already logged survives a crash of the process.
  std::fflush(out);
}

}  // namespace Platform

/*
 * Passes each line that reaches the set level to a replaceable sink, by default the console.
 * Escaping happens in WriteToConsole, through Printable, so a sink given to SetSink receives the
 * line as the caller wrote it.
 */
#include "platform/log/Log.h"

#include <cstdint>
#include <cstdio>

namespace Platform {

Log::Log() : sink_(&Log::WriteToConsole) {}

void Log::Info(std::string_view line) {
  // An empty sink mutes the log; calling an empty std::function would throw. LogLevel::Off is
  // above both levels, so it drops everything.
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

namespace {

// Length of the UTF-8 sequence at the start of s that is a printable character, 0 when it is not
// (a C1 control, an overlong or broken sequence, a surrogate).
size_t PrintableSequence(std::string_view s) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b = byte(0);
  const size_t n = b >= 0xf0 && b <= 0xf4 ? 4 : b >= 0xe0 ? 3 : b >= 0xc2 && b < 0xe0 ? 2 : 0;
  if (n == 0 || s.size() < n) return 0;
  // The mask keeps the payload bits of the first byte, and each further byte adds six. For c3 a9
  // that is 3, then 3 << 6 | 0x29 = 0xe9, which is printable; c2 85 gives 0x85, a control, and so
  // 0.
  uint32_t cp = b & (0x7f >> n);
  for (size_t i = 1; i < n; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    cp = cp << 6 | (byte(i) & 0x3f);
  }
  const bool valid = (n == 2   ? cp >= 0xa0
                      : n == 3 ? cp >= 0x800 && (cp < 0xd800 || cp > 0xdfff)
                               : cp >= 0x10000 && cp <= 0x10ffff);
  return valid ? n : 0;
}

}  // namespace

std::string Printable(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size();) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if ((c >= 0x20 && c < 0x7f) || c == '\t') {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (const size_t n = c >= 0x80 ? PrintableSequence(line.substr(i)) : 0) {
      out.append(line.substr(i, n));
      i += n;
      continue;
    }
    // Only one byte is escaped before looking again, so good text right after a broken byte is
    // kept. Byte 0x1b becomes "\x1b".
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
    ++i;
  }
  return out;
}

void Log::WriteToConsole(LogLevel level, std::string_view text) {
  FILE* out = level == LogLevel::Error ? stderr : stdout;
  const std::string line = Printable(text);
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
  // Flushed at each line, so the text is out even if the program ends abruptly afterwards.
  std::fflush(out);
}

}  // namespace Platform

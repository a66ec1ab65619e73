#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"

namespace Platform {

/// Input read from a text file, one event per line keyed by frame number:
///   <frame> key_down <Key> | key_up <Key> | pointer_down <x> <y> [button] | pointer_move <x> <y>
///   <frame> pointer_up <x> <y> [button] | scroll <amount> | axis <Name> <value>
/// (button: 0 the primary pointer, the default; 1 right, 2 middle).
/// Blank lines and lines starting with '#' are ignored. Recorders write the same format.
class ScriptedInput : public InputBackend {
 public:
  /// Highest frame number an event may have: a day of play at 60 frames a second. A run lasts until the
  /// last event by default, so a damaged number would otherwise run for ever.
  static constexpr uint64_t kMaxFrame = 60ull * 60 * 60 * 24;
  /// Parses text; on failure returns false and sets error to "<source>:<line>: <reason>".
  bool Parse(const std::string& text, const std::string& sourceName, std::string& error);
  /// Longest input file read (a pipe too): a day of dense input stays far below it, an endless stream stops there.
  static constexpr uint64_t kMaxFileBytes = uint64_t{64} << 20;
  /// Parses a file (or a pipe); "<path>: <reason>" when it cannot be read.
  bool LoadFile(const std::string& path, std::string& error);
  /// Reads one event line (not blank, not a comment); false with the reason, without file or line.
  static bool ParseLine(std::string_view line, uint64_t& frame, InputEvent& out, std::string& reason);
  void Poll(uint64_t frame, std::vector<InputEvent>& out) override;
  /// Frame of the last event (0 if none).
  uint64_t LastFrame() const { return events_.empty() ? 0 : events_.back().first; }
  /// Writes events in the file format.
  static std::string Format(uint64_t frame, const InputEvent& e);

 private:
  std::vector<std::pair<uint64_t, InputEvent>> events_;
  size_t next_ = 0;
};

}  // namespace Platform

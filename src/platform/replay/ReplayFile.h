#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace Platform {

/// A recorded play: what it needs to start the same way, every input event by frame, and the state
/// at checkpoints. Frames count from 1, the first recorded frame, whatever the process did before.
///
/// The file is text, one item per line:
///   dustopolis-replay 1                     format version
///   build <id>                              the game build that recorded it
///   version <x.y.z>                         its release version (optional: older replays have none)
///   cut-short <signal>                      the recording was stopped by a signal (optional)
///   platform <machine>/<compiler>           where that build ran (optional: older files lack it)
///   seed <n>                                seed of the gameplay generator
///   fixed-dt <seconds>                      seconds per frame (shortest text that reads back exactly)
///   scene <name>                            scene under resources/Scenes
///   level <n>                               level number shown at the start (1 = the first level)
///   resources <16 hex digits>               digest of the game data (see ResourcesDigest)
///   screen <w>x<h>                          the screen in pixels (optional: 1280x720)
///   vibration on|off                        whether the device could vibrate (optional: off)
///   network <0|1|2>                         network reachability (optional: the playing machine's own)
///   safe-insets <l>,<t>,<r>,<b>             the screen's safe-area insets in pixels (optional: none)
///   <frame> <event>                         input events, as in scripted input files
///   <frame> screen <w>x<h>                  the screen changed size before that frame
///   <frame> network <0|1|2>                 the reachability changed before that frame
///   <frame> safe-insets <l>,<t>,<r>,<b>     the safe area changed before that frame (a turned phone)
///   <frame> hash <16 hex> <entries> <base64> a checkpoint: the state hash, the number of state entries
///                                           and the entries that changed since the previous checkpoint
///   <frame> end <16 hex> <entries> <base64>  the last recorded frame, with its checkpoint
/// Frames never decrease; the checkpoints fall every kCheckpointFrames frames, the end within the
/// kCheckpointFrames after the last, and the first lists every entry. The changed entries are pairs of (gap to the
/// previous changed index, as an unsigned LEB128 number; the entry's hash folded to 16 bits, little-endian).
struct Replay {
  static constexpr int kFormatVersion = 1;
  /// Checkpoints are recorded every this many frames.
  static constexpr uint64_t kCheckpointFrames = 60;
  /// Longest replay read (a day at 60 frames a second, as for scripted input), so a damaged frame number
  /// cannot make a replay run for ever.
  static constexpr uint64_t kMaxFrames = ScriptedInput::kMaxFrame;
  /// Longest replay file read (a pipe too), as for scripted input.
  static constexpr uint64_t kMaxFileBytes = ScriptedInput::kMaxFileBytes;
  /// Most state entries a checkpoint may count (what a reader allocates for it).
  static constexpr uint32_t kMaxEntries = 1u << 22;

  /// What the device offered the game: the interface lays itself out by the screen, the pause panel
  /// offers vibration only where it buzzes, the ads load only when online.
  struct Device {
    int screenWidth = 1280, screenHeight = 720;
    bool vibration = false;
    int network = -1;  // a NetworkReachability; -1: not recorded
    /// Safe-area insets in pixels: left, top, right, bottom.
    std::array<float, 4> insets{};
    bool operator==(const Device&) const = default;
  };

  struct Checkpoint {
    uint64_t frame = 0;
    uint64_t hash = 0;
    uint32_t entryCount = 0;
    /// (entry index, entry hash folded to 16 bits) of the entries that differ from the previous
    /// checkpoint (every entry for the first one), in increasing index order.
    std::vector<std::pair<uint32_t, uint16_t>> changed;
  };

  int formatVersion = kFormatVersion;
  std::string build;
  std::string version;   // empty when the file has no version line
  std::string cutShort;  // the signal that stopped the recording ("SIGTERM"); empty for a whole play
  /// "linux-x86_64/gcc-12.2", "wasm32/clang-14.0"; empty when the file does not say.
  std::string platform;
  uint32_t seed = 0;
  float fixedDt = 1.0f / 60.0f;
  std::string scene = "Game";
  int level = 1;
  uint64_t resourcesDigest = 0;
  /// At the start, and from a frame on, in frame order.
  Device device;
  std::vector<std::pair<uint64_t, Device>> deviceChanges;
  std::vector<std::pair<uint64_t, InputEvent>> events;
  /// In frame order; the last one is the end of the recording.
  std::vector<Checkpoint> checkpoints;

  /// The last recorded frame (0 for an empty replay).
  uint64_t EndFrame() const { return checkpoints.empty() ? 0 : checkpoints.back().frame; }
};

/// An entry hash folded to the 16 bits a replay keeps of it.
uint16_t FoldEntryHash(uint64_t hash);

/// Reads a replay from the bytes of a file. On any fault returns false with error "<file>:<line>: <reason>"
/// and leaves out untouched. A format version other than ours is refused unless anyVersion is set, in
/// which case the rest is read as our version.
bool ParseReplay(std::string_view bytes, const std::string& fileName, Replay& out, std::string& error,
                 bool anyVersion = false);
/// Reads a replay file or pipe (see ParseReplay); one that cannot be read gives "<file>: <reason>".
bool LoadReplay(const std::string& path, Replay& out, std::string& error, bool anyVersion = false);
/// The text of a replay file.
std::string FormatReplay(const Replay& replay);
/// Writes a replay file through WriteFileSafely; false with "<file>: <reason>".
bool SaveReplay(const std::string& path, const Replay& replay, std::string& error);

}  // namespace Platform

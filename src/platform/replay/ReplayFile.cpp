/*
 * Turns a recorded play into line-based text and back, refusing text that breaks the format's
 * order or ranges. Reading goes from LoadReplay to ParseReplay, which pulls lines from a Reader,
 * takes the header first, then the events, device changes and checkpoints by frame, and hands over
 * a Replay once the end line has been seen. Writing goes from SaveReplay to FormatReplay, which
 * merges those lists back into one frame order. Both directions pack changed entries as gaps,
 * varints and base64, so a change to one side needs the same change to the other.
 */
#include "platform/replay/ReplayFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/file/ReadFile.h"
#include "platform/file/SafeWrite.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/FloatText.h"
#include "platform/replay/StateHash.h"

namespace Platform {

namespace {

constexpr std::string_view kMagic = "dustopolis-replay";
constexpr const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Writes no '=' padding: a last group of one byte gives two characters and one of two bytes gives
// three. The single byte 0xFF becomes "/w".
std::string EncodeBase64(const std::vector<uint8_t>& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t b0 = bytes[i], b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0,
                   b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0;
    const uint32_t v = b0 << 16 | b1 << 8 | b2;
    out += kBase64[v >> 18 & 63];
    out += kBase64[v >> 12 & 63];
    if (i + 1 < bytes.size()) out += kBase64[v >> 6 & 63];
    if (i + 2 < bytes.size()) out += kBase64[v & 63];
  }
  return out;
}

bool DecodeBase64(std::string_view text, std::vector<uint8_t>& out) {
  out.clear();
  // One character over a multiple of four carries just 6 bits, too few for a byte, so no encoded
  // text has that length.
  if (text.size() % 4 == 1) return false;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    const int v = Base64Value(c);
    if (v < 0) return false;
    // Older bits run off the top of acc harmlessly, since only the lowest bits + 6 are still
    // needed. For "/w" acc is 63 << 6 | 48 = 4080 with 12 bits; shifting by 4 gives 255 and leaves
    // four zero bits.
    acc = acc << 6 | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(acc >> bits));
    }
  }
  // The left-over bits of a final group must be zero, so each byte string has one spelling.
  return (acc & ((1u << bits) - 1)) == 0;
}

// Seven bits a byte, lowest first, with the top bit set on all but the last: 300 becomes 0xAC
// 0x02. A uint32_t takes at most five bytes, the limit ReadCheckpoint reads by.
void PutVarint(std::vector<uint8_t>& out, uint32_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<uint8_t>(v));
}

// The whole text must be the number: spaces, a leading '+', trailing characters and values too
// large for T are refused. out may already hold the leading digits when this returns false, as
// with "12x".
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// std::from_chars has no floats in the browser build's libc++.
bool ParseFloat(std::string_view text, float& out) {
  // strtof needs a terminated string and a string_view has no terminator, so the text is copied;
  // 63 characters is the longest accepted.
  char buf[64];
  if (text.empty() || text.size() >= sizeof buf) return false;
  text.copy(buf, text.size());
  buf[text.size()] = '\0';
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it, so an old value would look like a
  // failure here. It also reads "nan" and "inf", which callers must refuse themselves.
  errno = 0;
  const float v = std::strtof(buf, &end);
  if (end != buf + text.size() || errno != 0) return false;
  out = v;
  return true;
}

// "1280x720", each side from 1 to 16384.
bool ParseScreen(std::string_view text, int& width, int& height) {
  const size_t x = text.find('x');
  int w = 0, h = 0;
  // The text is split at the first 'x', so "1280x720x2" fails because "720x2" is not a number.
  if (x == std::string_view::npos || !ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h) ||
      w < 1 || h < 1 || w > 16384 || h > 16384)
    return false;
  width = w;
  height = h;
  return true;
}

bool ParseNetwork(std::string_view text, int& out) {
  // The length check comes first so that spellings such as "01" or "-0" are refused, not read as a
  // valid value.
  return text.size() == 1 && text[0] >= '0' && text[0] <= '2' && ParseNumber(text, out);
}

// "0,44,0,34": four finite pixel counts from 0 to 16384.
bool ParseInsets(std::string_view text, std::array<float, 4>& out) {
  std::array<float, 4> v{};
  for (size_t i = 0; i < 4; ++i) {
    // The fourth value takes all the remaining text, so a fifth number leaves a comma inside it
    // and ParseFloat refuses it. Writing the test as !(v >= 0) also catches NaN, and the upper
    // limit catches infinity.
    const size_t comma = i < 3 ? text.find(',') : text.size();
    if (comma == std::string_view::npos || !ParseFloat(text.substr(0, comma), v[i]) || !(v[i] >= 0.0f) ||
        v[i] > 16384.0f)
      return false;
    text.remove_prefix(i < 3 ? comma + 1 : comma);
  }
  out = v;
  return true;
}

std::string InsetsText(const Replay::Device& d) {
  return FloatText(d.insets[0]) + "," + FloatText(d.insets[1]) + "," + FloatText(d.insets[2]) + "," +
         FloatText(d.insets[3]);
}

// One device line's value into device; an empty reason when it reads.
std::string ReadDevice(std::string_view key, std::string_view v, Replay::Device& device) {
  if (key == "screen") {
    if (!ParseScreen(v, device.screenWidth, device.screenHeight))
      return "expected a screen size <width>x<height> from 1x1 to 16384x16384, got '" + std::string(v) + "'";
  } else if (key == "vibration") {
    if (v != "on" && v != "off") return "expected vibration on or off, got '" + std::string(v) + "'";
    device.vibration = v == "on";
  } else if (key == "safe-insets") {
    if (!ParseInsets(v, device.insets))
      return "expected safe-area insets <left>,<top>,<right>,<bottom> in pixels from 0 to 16384, got '" +
             std::string(v) + "'";
  } else if (!ParseNetwork(v, device.network)) {
    return "expected a network reachability 0, 1 or 2, got '" + std::string(v) + "'";
  }
  return {};
}

std::string ScreenText(const Replay::Device& d) {
  return std::to_string(d.screenWidth) + "x" + std::to_string(d.screenHeight);
}

/// Whitespace-separated words of a line.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// Walks the bytes line by line and counts lines for error messages. It keeps a view and a
// reference, so the bytes and the file name must outlive it.
class Reader {
 public:
  Reader(std::string_view bytes, const std::string& file) : bytes_(bytes), file_(file) {}

  // Returns false so that a caller can report and leave in one statement.
  bool Fail(std::string reason) {
    error_ = file_ + ":" + std::to_string(lineNo_) + ": " + std::move(reason);
    return false;
  }
  const std::string& Error() const { return error_; }

  /// The next line that is not blank or a comment; false at the end of the bytes.
  bool Next(std::string_view& line) {
    while (pos_ < bytes_.size()) {
      size_t end = bytes_.find('\n', pos_);
      if (end == std::string_view::npos) end = bytes_.size();
      line = bytes_.substr(pos_, end - pos_);
      pos_ = end + 1;
      // Blank and comment lines are counted too, which keeps the number in an error equal to the
      // line in the file.
      ++lineNo_;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      const size_t first = line.find_first_not_of(" \t");
      if (first == std::string_view::npos || line[first] == '#') continue;
      return true;
    }
    return false;
  }
  int LineNo() const { return lineNo_; }
  // Moves the count on without reading, for errors about a line that Next did not return, such as
  // one expected after the end.
  void Step() { ++lineNo_; }

 private:
  std::string_view bytes_;
  const std::string& file_;
  size_t pos_ = 0;
  int lineNo_ = 0;
  std::string error_;
};

// Reads the last three words of a hash or end line; the caller fills in the frame and has checked
// that w has at least two words, since the first error message uses w[1].
bool ReadCheckpoint(Reader& r, const std::vector<std::string_view>& w, Replay::Checkpoint& cp) {
  if (w.size() != 5) return r.Fail("expected '<frame> " + std::string(w[1]) + " <hash> <entries> <changed entries>'");
  if (!ParseHash(w[2], cp.hash))
    return r.Fail("expected a state hash of 16 hex digits, got '" + std::string(w[2]) + "'");
  if (!ParseNumber(w[3], cp.entryCount) || cp.entryCount > Replay::kMaxEntries)
    return r.Fail("expected a number of state entries up to " + std::to_string(Replay::kMaxEntries) + ", got '" +
                  std::string(w[3]) + "'");
  // A dash stands for no changed entries, so the line still has its five words.
  if (w[4] == "-") return true;
  std::vector<uint8_t> bytes;
  if (!DecodeBase64(w[4], bytes)) return r.Fail("the changed entries are not base64");
  uint64_t index = 0;
  bool first = true;
  for (size_t i = 0; i < bytes.size();) {
    uint64_t gap = 0;
    int shift = 0;
    for (;;) {
      // Shifts run 0, 7, 14, 21, 28, so a sixth byte is refused. gap is 64 bits wide because five
      // bytes can carry 35 bits.
      if (i >= bytes.size() || shift > 28) return r.Fail("the changed entries are cut short or damaged");
      const uint8_t b = bytes[i++];
      gap |= static_cast<uint64_t>(b & 0x7f) << shift;
      shift += 7;
      if (!(b & 0x80)) break;
    }
    if (i + 2 > bytes.size()) return r.Fail("the changed entries are cut short or damaged");
    const uint16_t hash = static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8);
    i += 2;
    // The first number is the index itself; later ones count the entries skipped in between. Gaps
    // 3, 0, 4 give indices 3, 4, 9, so indices strictly increase and no entry can appear twice.
    index = first ? gap : index + 1 + gap;
    first = false;
    // Checked before the index is narrowed to 32 bits, while it is still exact.
    if (index >= cp.entryCount)
      return r.Fail("a changed entry lies beyond the " + std::to_string(cp.entryCount) + " entries of the checkpoint");
    cp.changed.emplace_back(static_cast<uint32_t>(index), hash);
  }
  return true;
}

}  // namespace

// XORs the four 16-bit quarters together, so each bit of the hash affects the result:
// 0x0001000200030004 folds to 0x0004.
uint16_t FoldEntryHash(uint64_t hash) { return static_cast<uint16_t>(hash ^ hash >> 16 ^ hash >> 32 ^ hash >> 48); }

bool ParseReplay(std::string_view bytes, const std::string& fileName, Replay& out, std::string& error,
                 bool anyVersion) {
  Reader r(bytes, fileName);
  auto fail = [&](std::string reason) {
    r.Fail(std::move(reason));
    error = r.Error();
    return false;
  };
  if (bytes.find('\0') != std::string_view::npos) {
    // Name the line the NUL is on.
    size_t lines = 1;
    for (size_t i = 0; i < bytes.find('\0'); ++i) lines += bytes[i] == '\n';
    // Nothing has been read yet, so stepping once per line brings the count from 0 to the line
    // that holds the NUL.
    for (size_t i = 0; i < lines; ++i) r.Step();
    return fail("a NUL byte: not a text file");
  }
  // Everything is gathered in this local and moved to out at the very end, so a failure halfway
  // leaves the caller's replay alone.
  Replay replay;
  std::string_view line;
  if (!r.Next(line)) {
    r.Step();
    return fail("empty file: not a replay");
  }
  {
    const auto w = Words(line);
    if (w.size() != 2 || w[0] != kMagic || !ParseNumber(w[1], replay.formatVersion))
      return fail("not a replay file (expected '" + std::string(kMagic) + " <version>')");
    if (replay.formatVersion != Replay::kFormatVersion && !anyVersion)
      return fail("replay format version " + std::to_string(replay.formatVersion) + "; this build reads version " +
                  std::to_string(Replay::kFormatVersion));
  }

  // Header: each key once, before the first frame line.
  // The last keys are optional (older replays lack them); the others are required.
  const char* keys[] = {"build",     "seed",     "fixed-dt", "scene",     "level",   "resources",  "version",
                        "cut-short", "platform", "screen",   "vibration", "network", "safe-insets"};
  constexpr size_t kKeys = 13, kRequired = 6;
  bool seen[kKeys] = {};
  bool inBody = false;
  bool ended = false;
  uint64_t lastFrame = 0;
  uint64_t lastCheckpoint = 0;
  while (r.Next(line)) {
    const auto w = Words(line);
    // Header keys start with a letter and frame lines with a digit, so the first character tells
    // them apart. Next skips blank lines, so w has at least one word.
    const bool frameLine = !w.empty() && w[0][0] >= '0' && w[0][0] <= '9';
    if (!frameLine) {
      if (inBody) return fail("expected '<frame> <event>' after the first frame line");
      size_t k = 0;
      while (k < kKeys && w[0] != keys[k]) ++k;
      if (k == kKeys) return fail("unknown header line '" + std::string(w[0]) + "'");
      if (seen[k]) return fail("'" + std::string(w[0]) + "' given twice");
      if (w.size() != 2) return fail("expected '" + std::string(keys[k]) + " <value>'");
      seen[k] = true;
      const std::string_view v = w[1];
      switch (k) {
        case 0: replay.build = std::string(v); break;
        case 1:
          if (!ParseNumber(v, replay.seed))
            return fail("expected a seed from 0 to 4294967295, got '" + std::string(v) + "'");
          break;
        case 2:
          // The isfinite test is needed for NaN, which would pass both range comparisons.
          if (!ParseFloat(v, replay.fixedDt) || !std::isfinite(replay.fixedDt) || replay.fixedDt <= 0.0f ||
              replay.fixedDt > 1.0f)
            return fail("expected seconds per frame above 0 and at most 1, got '" + std::string(v) + "'");
          break;
        case 3: replay.scene = std::string(v); break;
        case 4:
          if (!ParseNumber(v, replay.level) || replay.level < 1)
            return fail("expected a level number from 1, got '" + std::string(v) + "'");
          break;
        case 5:
          if (!ParseHash(v, replay.resourcesDigest))
            return fail("expected a resources digest of 16 hex digits, got '" + std::string(v) + "'");
          break;
        case 6: replay.version = std::string(v); break;
        case 7: replay.cutShort = std::string(v); break;
        case 8: replay.platform = std::string(v); break;
        default:
          if (std::string reason = ReadDevice(w[0], v, replay.device); !reason.empty()) return fail(reason);
          break;
      }
      continue;
    }
    // The first frame line closes the header, so this is where missing required keys show.
    if (!inBody) {
      for (size_t k = 0; k < kRequired; ++k)
        if (!seen[k]) return fail("the header has no '" + std::string(keys[k]) + "' line");
      inBody = true;
    }
    if (ended) return fail("text after the end line");
    uint64_t frame = 0;
    if (!ParseNumber(w[0], frame) || frame < 1 || frame > Replay::kMaxFrames)
      return fail("expected a frame number from 1 to " + std::to_string(Replay::kMaxFrames) + ", got '" +
                  std::string(w[0]) + "'");
    // Equal numbers are fine, since one frame can have several events and its checkpoint.
    if (frame < lastFrame) return fail("frame numbers must not decrease");
    lastFrame = frame;
    if (w.size() >= 2 && (w[1] == "hash" || w[1] == "end")) {
      if (frame <= lastCheckpoint && !replay.checkpoints.empty()) return fail("two checkpoints of one frame");
      Replay::Checkpoint cp;
      cp.frame = frame;
      if (!ReadCheckpoint(r, w, cp)) {
        error = r.Error();
        return false;
      }
      // Checkpoints every kCheckpointFrames frames and the end within the next ones: a damaged frame
      // number would otherwise play on unchecked.
      ended = w[1] == "end";
      // With two checkpoints read, the next is due at frame 180: a hash line must name exactly
      // 180, while an end line may name 121 to 180.
      const uint64_t due = (replay.checkpoints.size() + 1) * Replay::kCheckpointFrames;
      if (!ended && frame != due)
        return fail("a checkpoint at frame " + std::to_string(frame) + "; the next one belongs at frame " +
                    std::to_string(due));
      if (ended && frame > due)
        return fail("the end at frame " + std::to_string(frame) + " leaves frames " +
                    std::to_string(due - Replay::kCheckpointFrames + 1) + " to " + std::to_string(frame) +
                    " unchecked; a checkpoint belongs at frame " + std::to_string(due));
      // Indices are distinct and below entryCount, so equal counts prove that every entry is
      // listed. Later checkpoints list only differences and need this full base.
      if (replay.checkpoints.empty() && cp.changed.size() != cp.entryCount)
        return fail("the first checkpoint lists " + std::to_string(cp.changed.size()) + " of its " +
                    std::to_string(cp.entryCount) + " state entries; it must list them all");
      lastCheckpoint = frame;
      replay.checkpoints.push_back(std::move(cp));
      continue;
    }
    // A checkpoint closes its frame, so events and device changes for that frame must stand before
    // it.
    if (!replay.checkpoints.empty() && frame <= lastCheckpoint)
      return fail("an event of frame " + std::to_string(frame) + " after that frame's checkpoint");
    if (w.size() >= 2 && (w[1] == "screen" || w[1] == "network" || w[1] == "safe-insets")) {
      if (w.size() != 3) return fail("expected '<frame> " + std::string(w[1]) + " <value>'");
      // A line names one property, so it starts from the newest known device and the other
      // properties carry over.
      Replay::Device d = replay.deviceChanges.empty() ? replay.device : replay.deviceChanges.back().second;
      if (std::string reason = ReadDevice(w[1], w[2], d); !reason.empty()) return fail(reason);
      // Several device lines for one frame fold into a single change: a screen and a network line
      // at frame 90 make one entry holding both.
      if (!replay.deviceChanges.empty() && replay.deviceChanges.back().first == frame)
        replay.deviceChanges.back().second = d;
      else replay.deviceChanges.emplace_back(frame, d);
      continue;
    }
    InputEvent e;
    std::string reason;
    uint64_t eventFrame = 0;
    // ParseLine reads the whole line, frame included; its frame is dropped because the number was
    // already read and checked above.
    if (!ScriptedInput::ParseLine(line, eventFrame, e, reason)) return fail(reason);
    replay.events.emplace_back(frame, std::move(e));
  }
  // With no frame line the check for required keys never ran, so a missing key is named here
  // before the missing end line is.
  if (!inBody) {
    for (size_t k = 0; k < kRequired; ++k)
      if (!seen[k]) {
        r.Step();
        return fail("the header has no '" + std::string(keys[k]) + "' line");
      }
  }
  if (!ended) {
    r.Step();
    return fail("the replay has no end line (cut short?)");
  }
  out = std::move(replay);
  return true;
}

bool LoadReplay(const std::string& path, Replay& out, std::string& error, bool anyVersion) {
  std::string text, reason;
  if (!ReadWholeFile(path, text, reason, {.maxBytes = Replay::kMaxFileBytes, .streams = true})) {
    // An empty path has no name to show, so the message names the option instead.
    error = (path.empty() ? "--replay" : path) + ": " + reason;
    return false;
  }
  return ParseReplay(text, path, out, error, anyVersion);
}

bool SaveReplay(const std::string& path, const Replay& replay, std::string& error) {
  return WriteFileSafely(path, FormatReplay(replay), error);
}

namespace {
// Writes only the properties that differ from device, then moves device on to the new state, so
// calls must follow frame order. Vibration has no frame line and is not written here.
std::string FormatDeviceChange(const std::pair<uint64_t, Replay::Device>& change, Replay::Device& device) {
  std::string out;
  const std::string frame = std::to_string(change.first);
  const Replay::Device& to = change.second;
  if (to.screenWidth != device.screenWidth || to.screenHeight != device.screenHeight)
    out += frame + " screen " + ScreenText(to) + "\n";
  if (to.network != device.network && to.network >= 0) out += frame + " network " + std::to_string(to.network) + "\n";
  if (to.insets != device.insets) out += frame + " safe-insets " + InsetsText(to) + "\n";
  device = to;
  return out;
}
}  // namespace

std::string FormatReplay(const Replay& replay) {
  std::string out;
  out += std::string(kMagic) + " " + std::to_string(replay.formatVersion) + "\n";
  out += "build " + replay.build + "\n";
  if (!replay.version.empty()) out += "version " + replay.version + "\n";
  if (!replay.cutShort.empty()) out += "cut-short " + replay.cutShort + "\n";
  if (!replay.platform.empty()) out += "platform " + replay.platform + "\n";
  out += "seed " + std::to_string(replay.seed) + "\n";
  out += "fixed-dt " + FloatText(replay.fixedDt) + "\n";
  out += "scene " + replay.scene + "\n";
  out += "level " + std::to_string(replay.level) + "\n";
  out += "resources " + FormatHash(replay.resourcesDigest) + "\n";
  // The device lines only where they differ from a desktop's headless run, which older replays were.
  const Replay::Device desktop;
  if (replay.device.screenWidth != desktop.screenWidth || replay.device.screenHeight != desktop.screenHeight)
    out += "screen " + ScreenText(replay.device) + "\n";
  if (replay.device.vibration) out += "vibration on\n";
  if (replay.device.network >= 0) out += "network " + std::to_string(replay.device.network) + "\n";
  if (replay.device.insets != desktop.insets) out += "safe-insets " + InsetsText(replay.device) + "\n";
  // e and d only move forward through their lists, so events and deviceChanges must already be in
  // frame order. Anything later than the last checkpoint is not written.
  size_t e = 0, d = 0;
  // Starts as the header's device, the state that the first change is compared with.
  Replay::Device device = replay.device;
  std::vector<uint8_t> bytes;
  for (size_t c = 0; c < replay.checkpoints.size(); ++c) {
    const Replay::Checkpoint& cp = replay.checkpoints[c];
    for (; e < replay.events.size() && replay.events[e].first <= cp.frame; ++e) {
      // A frame's device changes come before its input, as the game meets them.
      for (; d < replay.deviceChanges.size() && replay.deviceChanges[d].first <= replay.events[e].first; ++d)
        out += FormatDeviceChange(replay.deviceChanges[d], device);
      out += ScriptedInput::Format(replay.events[e].first, replay.events[e].second) + "\n";
    }
    // Takes the changes that no event followed before this checkpoint; written after it, they
    // would be refused by ParseReplay.
    for (; d < replay.deviceChanges.size() && replay.deviceChanges[d].first <= cp.frame; ++d)
      out += FormatDeviceChange(replay.deviceChanges[d], device);
    bytes.clear();
    uint32_t previous = 0;
    for (size_t i = 0; i < cp.changed.size(); ++i) {
      const uint32_t index = cp.changed[i].first;
      // The inverse of the sum in ReadCheckpoint: indices 3, 4, 9 are written as 3, 0, 4. The
      // subtraction relies on strictly increasing indices, as a repeat would wrap round to a huge
      // gap.
      PutVarint(bytes, i == 0 ? index : index - previous - 1);
      bytes.push_back(static_cast<uint8_t>(cp.changed[i].second));
      bytes.push_back(static_cast<uint8_t>(cp.changed[i].second >> 8));
      previous = index;
    }
    // The last checkpoint in the list becomes the end line, so a replay without checkpoints gets
    // none and ParseReplay would refuse its text.
    const bool last = c + 1 == replay.checkpoints.size();
    out += std::to_string(cp.frame) + (last ? " end " : " hash ") + FormatHash(cp.hash) + " " +
           std::to_string(cp.entryCount) + " " + (bytes.empty() ? std::string("-") : EncodeBase64(bytes)) + "\n";
  }
  return out;
}

}  // namespace Platform

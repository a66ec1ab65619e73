/*
 * Reads timed input events from text and hands them out frame by frame. LoadFile reads the text,
 * Parse walks its lines and ParseLine turns each into a frame number and an event. The events stay
 * in events_ in order of frame, and next_ marks the first one Poll has not delivered yet. Format
 * goes the other way and writes an event as a line for ParseLine, so a change to one of the two
 * needs the same change in the other.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/file/ReadFile.h"
#include "platform/math/FloatText.h"

namespace Platform {

namespace {
// The words of a line, split at spaces and tabs. Plain parsing, not streams: the browser's download
// leaves the stream and locale machinery out.
class Words {
 public:
  // Keeps only a view, so the text must outlive this object.
  explicit Words(std::string_view text) : text_(text) {}
  bool Next(std::string& word) {
    const size_t start = text_.find_first_not_of(" \t\r\n\v\f", at_);
    if (start == std::string_view::npos) return false;
    // After the last word find_first_of gives npos, the largest size_t, and min turns that into
    // the end of the text.
    at_ = std::min(text_.find_first_of(" \t\r\n\v\f", start), text_.size());
    word.assign(text_.substr(start, at_ - start));
    return true;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

// Whole words only: "12x" is no number.
bool ReadInteger(const std::string& word, long long& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an old error would otherwise refuse a
  // good number.
  errno = 0;
  out = std::strtoll(word.c_str(), &end, 10);
  return errno == 0 && end == word.c_str() + word.size();
}

// The same whole-word rule as ReadInteger; a value too large for a float, such as "1e60", is
// refused through errno.
bool ReadFloat(const std::string& word, float& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtof(word.c_str(), &end);
  return errno == 0 && end == word.c_str() + word.size();
}

// Takes the next word and reads it as a number. The word is used up even when it is not one.
bool ReadFloat(Words& words, float& out) {
  std::string word;
  return words.Next(word) && ReadFloat(word, out);
}
}  // namespace

// The frame and event are filled in along the way, so after a failure they may hold part of a
// line; use them only when this returns true.
bool ScriptedInput::ParseLine(std::string_view text, uint64_t& frame, InputEvent& e, std::string& reason) {
  Words ls(text);
  auto fail = [&](std::string why) {
    reason = std::move(why);
    return false;
  };
  long long number = -1;
  std::string verb;
  if (std::string word; !ls.Next(word) || !ReadInteger(word, number) || number < 0)
    return fail("expected a frame number");
  // The number is known not to be negative here, so the cast keeps its value. The limit comes to
  // 60 * 60 * 60 * 24 = 5184000.
  if (static_cast<uint64_t>(number) > kMaxFrame)
    return fail("frame " + std::to_string(number) + " is past the last allowed frame " + std::to_string(kMaxFrame) +
                " (a day at 60 frames a second)");
  if (!ls.Next(verb)) return fail("expected an event name");
  frame = static_cast<uint64_t>(number);
  // Fields the verb does not mention get their defaults, and the axis name below is built by
  // appending, so it must start empty.
  e = InputEvent{};
  if (verb == "key_down" || verb == "key_up") {
    std::string name;
    if (!ls.Next(name)) return fail("expected a key name");
    e.key = KeyFromName(name);
    // "None" is refused as well, since KeyFromName gives Key::None for it.
    if (e.key == Key::None) return fail("unknown key '" + name + "'");
    e.type = verb == "key_down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
  } else if (verb == "pointer_down" || verb == "pointer_move" || verb == "pointer_up") {
    if (!ReadFloat(ls, e.x) || !ReadFloat(ls, e.y)) return fail("expected pointer x and y in pixels");
    e.type = verb == "pointer_down"   ? InputEvent::Type::PointerDown
             : verb == "pointer_move" ? InputEvent::Type::PointerMove
                                      : InputEvent::Type::PointerUp;
    // An optional button number: 0 the primary pointer (the default), 1 the right, 2 the middle button.
    std::string word;
    // A move takes no button, so a third word after pointer_move is left for the check for extra
    // text.
    if (e.type != InputEvent::Type::PointerMove && ls.Next(word)) {
      if (word != "0" && word != "1" && word != "2")
        return fail("expected a button number 0, 1 or 2, got '" + word + "'");
      e.button = word[0] - '0';
    }
  } else if (verb == "scroll") {
    if (!ReadFloat(ls, e.x)) return fail("expected a scroll amount");
    e.type = InputEvent::Type::Scroll;
  } else if (verb == "axis") {
    // Names may contain spaces ("Mouse X"): the last word is the value.
    std::vector<std::string> words;
    for (std::string w; ls.Next(w);) words.push_back(w);
    if (words.size() < 2) return fail("expected an axis name and value");
    if (!ReadFloat(words.back(), e.value)) return fail("expected an axis value, got '" + words.back() + "'");
    // For "axis Mouse X 0.5" the words are Mouse, X and 0.5: the last gives the value and the
    // others join to "Mouse X". A run of spaces within a name becomes one space.
    words.pop_back();
    for (const auto& w : words) e.axis += (e.axis.empty() ? "" : " ") + w;
    e.type = InputEvent::Type::Axis;
  } else {
    return fail("unknown event '" + verb + "'");
  }
  std::string extra;
  if (ls.Next(extra)) return fail("unexpected text '" + extra + "'");
  return true;
}

// Drops the events of an earlier script and starts again from the first. A bad line empties the
// list too, so half a script is never played.
bool ScriptedInput::Parse(const std::string& text, const std::string& sourceName, std::string& error) {
  events_.clear();
  next_ = 0;
  int lineNo = 0;
  uint64_t lastFrame = 0;
  auto fail = [&](const std::string& why) {
    error = sourceName + ":" + std::to_string(lineNo) + ": " + why;
    events_.clear();
    return false;
  };
  for (size_t at = 0; at < text.size();) {
    // A last line without a newline ends at the end of the text.
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = std::string_view(text).substr(at, end - at);
    at = end + 1;
    ++lineNo;
    auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    uint64_t frame = 0;
    InputEvent e;
    std::string reason;
    if (!ParseLine(line, frame, e, reason)) return fail(reason);
    // Poll stops at the first event past its frame, so a smaller number further down would be
    // delivered late. Equal numbers are fine and keep their order in the file.
    if (frame < lastFrame) return fail("frame numbers must not decrease");
    lastFrame = frame;
    events_.emplace_back(frame, std::move(e));
  }
  return true;
}

// When the file cannot be read, Parse is not reached and the events already loaded stay.
bool ScriptedInput::LoadFile(const std::string& path, std::string& error) {
  std::string text, reason;
  if (!ReadWholeFile(path, text, reason, {.maxBytes = kMaxFileBytes, .streams = true})) {
    error = (path.empty() ? "--input" : path) + ": " + reason;
    return false;
  }
  return Parse(text, path, error);
}

// Events of skipped frames are delivered late, not lost: an event of frame 3 comes out at Poll(5)
// if that is the first call. The position only moves forward, so asking for an earlier frame again
// gives nothing.
void ScriptedInput::Poll(uint64_t frame, std::vector<InputEvent>& out) {
  while (next_ < events_.size() && events_[next_].first <= frame) out.push_back(events_[next_++].second);
}

// Floats as their shortest text that reads back the same, so a recorded play replays exactly.
std::string ScriptedInput::Format(uint64_t frame, const InputEvent& e) {
  std::string o = std::to_string(frame) + ' ';
  auto point = [&](const char* verb) { o += std::string(verb) + ' ' + FloatText(e.x) + ' ' + FloatText(e.y); };
  switch (e.type) {
    case InputEvent::Type::KeyDown: o += std::string("key_down ") + KeyName(e.key); break;
    case InputEvent::Type::KeyUp: o += std::string("key_up ") + KeyName(e.key); break;
    case InputEvent::Type::PointerDown: point("pointer_down"); break;
    case InputEvent::Type::PointerMove: point("pointer_move"); break;
    case InputEvent::Type::PointerUp: point("pointer_up"); break;
    case InputEvent::Type::Scroll: o += "scroll " + FloatText(e.x); break;
    case InputEvent::Type::Axis: o += "axis " + e.axis + ' ' + FloatText(e.value); break;
  }
  // Button 0 is left out because ParseLine assumes it when no number follows.
  if ((e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerUp) && e.button != 0)
    o += ' ' + std::to_string(e.button);
  return o;
}

}  // namespace Platform

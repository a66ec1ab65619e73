#include "platform/input/ScriptedInput.h"

#include <sstream>

#include "platform/file/ReadFile.h"
#include "platform/math/FloatText.h"

namespace Platform {

bool ScriptedInput::ParseLine(std::string_view text, uint64_t& frame, InputEvent& e, std::string& reason) {
  std::istringstream ls{std::string(text)};
  auto fail = [&](std::string why) {
    reason = std::move(why);
    return false;
  };
  long long number = -1;
  std::string verb;
  if (!(ls >> number) || number < 0) return fail("expected a frame number");
  if (static_cast<uint64_t>(number) > kMaxFrame)
    return fail("frame " + std::to_string(number) + " is past the last allowed frame " + std::to_string(kMaxFrame) +
                " (a day at 60 frames a second)");
  if (!(ls >> verb)) return fail("expected an event name");
  frame = static_cast<uint64_t>(number);
  e = InputEvent{};
  if (verb == "key_down" || verb == "key_up") {
    std::string name;
    if (!(ls >> name)) return fail("expected a key name");
    e.key = KeyFromName(name);
    if (e.key == Key::None) return fail("unknown key '" + name + "'");
    e.type = verb == "key_down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
  } else if (verb == "pointer_down" || verb == "pointer_move" || verb == "pointer_up") {
    if (!(ls >> e.x >> e.y)) return fail("expected pointer x and y in pixels");
    e.type = verb == "pointer_down"   ? InputEvent::Type::PointerDown
             : verb == "pointer_move" ? InputEvent::Type::PointerMove
                                      : InputEvent::Type::PointerUp;
    // An optional button number: 0 the primary pointer (the default), 1 the right, 2 the middle button.
    std::string word;
    if (e.type != InputEvent::Type::PointerMove && ls >> word) {
      if (word != "0" && word != "1" && word != "2")
        return fail("expected a button number 0, 1 or 2, got '" + word + "'");
      e.button = word[0] - '0';
    }
  } else if (verb == "scroll") {
    if (!(ls >> e.x)) return fail("expected a scroll amount");
    e.type = InputEvent::Type::Scroll;
  } else if (verb == "axis") {
    // Names may contain spaces ("Mouse X"): the last word is the value.
    std::vector<std::string> words;
    for (std::string w; ls >> w;) words.push_back(w);
    if (words.size() < 2) return fail("expected an axis name and value");
    std::istringstream vs(words.back());
    if (!(vs >> e.value) || !vs.eof()) return fail("expected an axis value, got '" + words.back() + "'");
    words.pop_back();
    for (const auto& w : words) e.axis += (e.axis.empty() ? "" : " ") + w;
    e.type = InputEvent::Type::Axis;
  } else {
    return fail("unknown event '" + verb + "'");
  }
  std::string extra;
  if (ls >> extra) return fail("unexpected text '" + extra + "'");
  return true;
}

bool ScriptedInput::Parse(const std::string& text, const std::string& sourceName, std::string& error) {
  events_.clear();
  next_ = 0;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  uint64_t lastFrame = 0;
  auto fail = [&](const std::string& why) {
    error = sourceName + ":" + std::to_string(lineNo) + ": " + why;
    events_.clear();
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    uint64_t frame = 0;
    InputEvent e;
    std::string reason;
    if (!ParseLine(line, frame, e, reason)) return fail(reason);
    if (frame < lastFrame) return fail("frame numbers must not decrease");
    lastFrame = frame;
    events_.emplace_back(frame, std::move(e));
  }
  return true;
}

bool ScriptedInput::LoadFile(const std::string& path, std::string& error) {
  std::string text, reason;
  if (!ReadWholeFile(path, text, reason, {.maxBytes = kMaxFileBytes, .streams = true})) {
    error = (path.empty() ? "--input" : path) + ": " + reason;
    return false;
  }
  return Parse(text, path, error);
}

void ScriptedInput::Poll(uint64_t frame, std::vector<InputEvent>& out) {
  while (next_ < events_.size() && events_[next_].first <= frame) out.push_back(events_[next_++].second);
}

namespace {
// Shortest text that reads back as the same float, so a recorded play replays exactly.
struct Num {
  float v;
};
std::ostream& operator<<(std::ostream& o, Num n) { return o << FloatText(n.v); }
}  // namespace

std::string ScriptedInput::Format(uint64_t frame, const InputEvent& e) {
  std::ostringstream o;
  o << frame << ' ';
  switch (e.type) {
    case InputEvent::Type::KeyDown: o << "key_down " << KeyName(e.key); break;
    case InputEvent::Type::KeyUp: o << "key_up " << KeyName(e.key); break;
    case InputEvent::Type::PointerDown: o << "pointer_down " << Num{e.x} << ' ' << Num{e.y}; break;
    case InputEvent::Type::PointerMove: o << "pointer_move " << Num{e.x} << ' ' << Num{e.y}; break;
    case InputEvent::Type::PointerUp: o << "pointer_up " << Num{e.x} << ' ' << Num{e.y}; break;
    case InputEvent::Type::Scroll: o << "scroll " << Num{e.x}; break;
    case InputEvent::Type::Axis: o << "axis " << e.axis << ' ' << Num{e.value}; break;
  }
  if ((e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerUp) && e.button != 0)
    o << ' ' << e.button;
  return o.str();
}

}  // namespace Platform

/*
 * Converts the player's settings to and from one line of JSON, with both directions driven by the
 * same key table. ParseGameSettings walks the text once through Reader, whose position only moves
 * forward, and collects the values in a copy. That copy replaces the caller's settings only after
 * the whole text has been accepted.
 */
#include "game/ui/GameSettings.h"

#include <cctype>
#include <string_view>

namespace Game::UI {

namespace {
// Ties a key's text to the field it sets; an entry added to the table is both read and written.
struct Key {
  const char* name;
  bool GameSettings::*member;
};
constexpr Key kKeys[] = {
    {"music", &GameSettings::music},
    {"soundEffects", &GameSettings::soundEffects},
    {"vibration", &GameSettings::vibration},
};

// The file is one flat object of booleans: a reader of that much is all it needs.
class Reader {
 public:
  explicit Reader(std::string_view input) : text(input) {}
  void Skip() {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
  }
  bool Eat(char c) {
    Skip();
    if (pos < text.size() && text[pos] == c) return ++pos, true;
    return false;
  }
  // Matches a prefix only: in "truex" the word is accepted, and the leftover x then fails the
  // comma and brace checks.
  bool Word(std::string_view w) {
    Skip();
    if (text.substr(pos, w.size()) != w) return false;
    pos += w.size();
    return true;
  }
  bool String(std::string& out) {
    if (!Eat('"')) return false;
    const size_t end = text.find('"', pos);
    // Escapes are refused rather than decoded, so the first quote found is the closing one.
    if (end == std::string_view::npos || text.substr(pos, end - pos).find('\\') != std::string_view::npos) return false;
    out = std::string(text.substr(pos, end - pos));
    pos = end + 1;
    return true;
  }
  bool AtEnd() {
    Skip();
    return pos == text.size();
  }
  size_t Offset() const { return pos; }

 private:
  std::string_view text;
  size_t pos = 0;
};
}  // namespace

bool ParseGameSettings(const std::string& text, GameSettings& out, std::string& error) {
  Reader r(text);
  // Starting from out lets a missing key keep the value the caller passed in; a repeated key takes
  // its last value.
  GameSettings read = out;
  auto fail = [&](const std::string& what) {
    error = what;
    return false;
  };
  if (!r.Eat('{')) return fail("expected an object");
  if (!r.Eat('}')) {
    // A comma must be followed by another name, so a trailing comma is an error, while an empty
    // object skips the loop and is accepted.
    do {
      std::string name;
      if (!r.String(name) || !r.Eat(':')) return fail("not JSON at offset " + std::to_string(r.Offset()));
      const Key* key = nullptr;
      for (const Key& k : kKeys)
        if (name == k.name) key = &k;
      if (!key) return fail("/" + name + ": unknown setting");
      if (r.Word("true")) read.*(key->member) = true;
      else if (r.Word("false")) read.*(key->member) = false;
      else return fail("/" + name + ": expected true or false");
    } while (r.Eat(','));
    if (!r.Eat('}')) return fail("not JSON at offset " + std::to_string(r.Offset()));
  }
  if (!r.AtEnd()) return fail("text after the object");
  out = read;
  return true;
}

std::string FormatGameSettings(const GameSettings& settings) {
  std::string s = "{";
  for (const Key& k : kKeys) {
    if (s.size() > 1) s += ",";
    s += std::string("\"") + k.name + "\":" + (settings.*(k.member) ? "true" : "false");
  }
  return s + "}\n";
}

}  // namespace Game::UI

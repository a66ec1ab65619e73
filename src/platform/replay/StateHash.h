#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Object;
class SceneObject;
class World;

/// 64-bit FNV-1a fed value by value. Values go in as fixed-width little-endian bytes, so the same state
/// gives the same hash on every build and machine.
class StateHasher {
 public:
  void Bytes(const void* data, size_t n);
  void U64(uint64_t v);
  void Bool(bool v) { U64(v ? 1 : 0); }
  /// The bit pattern; every NaN hashes alike, and -0 as 0.
  void Float(float v);
  /// Length first, so "ab"+"c" and "a"+"bc" differ.
  void String(std::string_view s);
  uint64_t Value() const { return h_; }

 private:
  uint64_t h_ = 14695981039346656037ull;
};

/// The state of a world as one hash per entry, in a stable order: each live scene object depth first
/// (roots in scene order, children in order) with its placement, activity, name, tag and layer, followed
/// by one entry per component (type, enabled flag, every serialized field and the run-time state its type
/// declares, read through the type registry); then every loaded asset's fields and declared state (the
/// score's current value, the game state); last the gameplay random generator.
/// Nothing depends on pointer values, allocation order or hash-map order, so release and sanitizer
/// builds agree. The cosmetic generator and run-time state no type declares are not covered.
class StateDigest {
 public:
  struct Entry {
    uint64_t hash = 0;
    const SceneObject* object = nullptr;  // the object, or the component's object
    const Object* part = nullptr;         // the component or asset; null for an object's own entry
  };

  /// Reads the world now; the entries point into it until it changes.
  static StateDigest Of(World& world);

  /// One hash over every entry, in order.
  uint64_t Total() const { return total_; }
  const std::vector<Entry>& Entries() const { return entries_; }
  /// What an entry is, for one-line messages: "LevelManager/Level/Player (Game::Player)",
  /// "Main Camera (placement and activity)", "Assets/Flow/Score (Game::IntValue)",
  /// "the gameplay random generator". Objects that share a name with a sibling get "[n]" (n from 0).
  std::string Describe(size_t index) const;

 private:
  World* world_ = nullptr;
  std::vector<Entry> entries_;
  uint64_t total_ = 0;
};

/// StateDigest::Of(world).Total().
uint64_t StateHash(World& world);
/// Sixteen lower-case hex digits.
std::string FormatHash(uint64_t hash);
/// Reads sixteen hex digits; false on anything else.
bool ParseHash(std::string_view text, uint64_t& out);

}  // namespace Platform

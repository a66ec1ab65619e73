#pragma once
#include <string>
#include <string_view>

namespace Platform {

/// Shader property names turned into small integer ids, so per-frame code compares ints, not strings.
class Shader {
 public:
  /// The id of a property name; the same name always gives the same id (thread-safe, never 0).
  static int PropertyToID(std::string_view name);
  /// The name an id was made from, or empty for an unknown id.
  static std::string PropertyName(int id);
};

/// Ids of the properties the lit shader reads per instance.
struct LitProperties {
  int color, hole, max, min, minEase, maxEase, minYFactor;
  /// Resolved once per process.
  static const LitProperties& Get();
};

}  // namespace Platform

#pragma once
#include <optional>
#include <string>
#include <typeinfo>

namespace Platform {

/// Readable name of a C++ type for messages ("Game::Person"), or the compiler's name if it cannot be
/// demangled.
std::string TypeNameOf(const std::type_info& type);

namespace Detail {
/// The browser's reader of type names: classes in namespaces, nested classes, templates over them,
/// built-in types and int arguments, as the demangler writes them; nothing for any other name. Exposed for
/// its test.
std::optional<std::string> ReadTypeName(const char* mangled);
}  // namespace Detail

/// The names types are known by in files (the type registry, a world service); messages use them so
/// that an error names what the scene file says.
class TypeNames {
 public:
  virtual ~TypeNames() = default;
  /// The registered name of type, or TypeNameOf(type) when it has none.
  virtual std::string NameOf(const std::type_info& type) const = 0;
};

}  // namespace Platform

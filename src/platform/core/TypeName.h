#pragma once
#include <string>
#include <typeinfo>

namespace Platform {

/// Readable name of a C++ type for messages ("Game::Person"), or the compiler's name if it cannot be
/// demangled.
std::string TypeNameOf(const std::type_info& type);

}  // namespace Platform

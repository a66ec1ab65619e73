#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Platform {

/// JSON of our data files: keys keep file order, numbers with a fraction are single precision so that
/// a value read and written again prints as it was written ("0.1" stays "0.1").
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

/// Canonical text of a data file: two-space indent and a final newline.
inline std::string DumpJson(const Json& j) { return j.dump(2) + "\n"; }

}  // namespace Platform

#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Platform {

/// JSON of our data files: keys keep file order, numbers with a fraction are single precision so that
/// a value read and written again prints as it was written ("0.1" stays "0.1").
using Json =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

/// Canonical text of a data file: two-space indent, arrays of plain values on one line ("[1, 0.5, -2]"),
/// and a final newline.
std::string DumpJson(const Json& j);

}  // namespace Platform

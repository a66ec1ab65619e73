#pragma once
#include <string>

namespace App {

/// The game build's identity (the source's commit, "-dirty" with changes in the code), recorded in replays.
/// Its source is written at every build (cmake/BuildId.cmake).
const char* BuildId();
/// The release version (semantic, from the top CMakeLists.txt).
const char* Version();

/// "dustopolis 1.2.3 (build <id>)": what --version prints and the F1 overlay shows.
inline std::string VersionLine() { return std::string("dustopolis ") + Version() + " (build " + BuildId() + ")"; }

}  // namespace App

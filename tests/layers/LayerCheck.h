#pragma once
// The layer check: each file's includes against what its target links. The build writes the map of
// targets (build/<preset>/layers.txt, cmake/Layers.cmake); the third-party table is in
// cmake/Dependencies.cmake.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Layers {

struct Target {
  std::string name;
  std::string type;  // STATIC_LIBRARY, INTERFACE_LIBRARY, EXECUTABLE, ...
  std::string dir;   // source folder, relative to the root
  std::vector<std::string> sources;
  std::vector<std::string> links;      // direct links, public and private
  std::vector<std::string> interface;  // what dependents inherit ($<LINK_ONLY:...> is link-only)
};

struct Library {
  std::string name;
  std::vector<std::string> links;     // names a target links it by
  std::vector<std::string> headers;   // include prefixes
  std::vector<std::string> wrappers;  // the only modules under src/ that may include it
};

struct Map {
  std::string root;  // the source tree
  std::map<std::string, Target> targets;
  std::vector<Library> libraries;
  std::vector<std::string> systemHeaders;  // prefixes of C and POSIX headers anyone may include
};

/// Parses layers.txt; a line it does not know is an error "layers.txt:<line>: ...".
Map ParseMap(const std::string& text, std::vector<std::string>& errors);

/// Source files by path relative to the root ("src/platform/core/World.h" -> text).
using Files = std::map<std::string, std::string>;

/// The .h and .cpp files under src/, tests/ and bench/ of root (tests/data is left out: fixtures).
Files ReadTree(const std::string& root);

/// Every broken rule, one line each, naming the file and line:
///  - a file includes a header of a module its target neither links nor inherits through public links;
///  - a file includes a header in another module's internal/ folder (only the module and the tests that
///    mirror its folder may);
///  - a file reaches (directly or through our headers) a third-party header of a library that its target
///    does not link itself, or, under src/, outside the modules that wrap the library;
///  - an <include> that belongs to no declared library, a "include" that names no file;
///  - a file under src/ that belongs to no module.
std::vector<std::string> Check(const Map& map, const Files& files);

}  // namespace Layers

/*
 * Checks that the files of each build target include only what that target may see. ParseMap reads
 * a tab-separated list of targets and libraries, ReadTree loads the sources, and Check runs a
 * Checker over the two. The Checker first collects the includes of every file, then goes through
 * the targets, comparing includes with links and following them through headers to third-party
 * libraries. Messages gather in a set, so repeats merge and the result is sorted. The Checker
 * refers to the map and files without copying them, so both must stay alive and unchanged while it
 * runs.
 */
#include "LayerCheck.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace Layers {

namespace fs = std::filesystem;

namespace {

// Keeps empty fields, so "a", two tabs and "b" give three parts. An empty line gives one empty
// part, so the result has at least one element and ParseMap may read f[0].
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::string::size_type start = 0;
  for (;;) {
    const auto tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return out;
    start = tab + 1;
  }
}

// compare stops at the end of s, so a string shorter than the prefix does not match.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The added slash keeps "src/game" from claiming "src/gameplay/x.h". A folder is not under itself.
bool Under(const std::string& path, const std::string& dir) { return StartsWith(path, dir + "/"); }

// One include line: its number counted from 1, whether it used angle brackets, and the name
// without its delimiters.
struct Include {
  int line = 0;
  bool angle = false;
  std::string name;
};

// Reads the text line by line without running the preprocessor, so an include inside an #if counts
// whichever branch would be taken. One behind // is passed over, because the first character that
// is not blank must be '#'.
std::vector<Include> IncludesOf(const std::string& text) {
  std::vector<Include> out;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') continue;
    // Blanks are allowed after the '#', so "#  include" is found too.
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '<' && line[i] != '"')) continue;  // a macro (FT_FREETYPE_H)
    const char close = line[i] == '<' ? '>' : '"';
    const auto end = line.find(close, i + 1);
    if (end == std::string::npos) continue;
    out.push_back({n, line[i] == '<', line.substr(i + 1, end - i - 1)});
  }
  return out;
}

// One hop toward a third-party header: the include at `line` of a file, through `via` (empty: the
// include is the third-party header itself).
struct Hop {
  int line = 0;
  // Written with its angle brackets when via is empty, ready for Chain to print.
  std::string include;
  std::string via;
};

class Checker {
 public:
  Checker(const Map& map, const Files& files) : map_(map), files_(files) {
    // Gives every file an entry, even one without includes, so includes_.at(f) works for any key
    // of files_.
    for (const auto& [path, text] : files_) includes_[path] = IncludesOf(text);
  }

  // Files in no module are reported here once, so CheckTarget can stay silent when an included
  // file has no owner.
  std::vector<std::string> Run() {
    for (const auto& [path, text] : files_)
      if (Under(path, "src") && !Owner(path))
        Error(path +
              ": in no module: give its folder a CMakeLists.txt with dustopolis_module(...) and list the "
              "folder in DUSTOPOLIS_MODULES");
    for (const auto& [name, target] : map_.targets) CheckTarget(target);
    return {errors_.begin(), errors_.end()};
  }

 private:
  void Error(std::string e) { errors_.insert(std::move(e)); }

  // An executable under src/ is no module, and neither is a target whose folder is src itself.
  static bool IsModule(const Target& t) { return t.type != "EXECUTABLE" && Under(t.dir, "src"); }

  /// The module whose folder holds path (the deepest, for nested folders).
  const Target* Owner(const std::string& path) const {
    // With modules in src/a and src/a/b, the file src/a/b/x.h belongs to src/a/b, whose folder
    // name is longer.
    const Target* best = nullptr;
    for (const auto& [name, t] : map_.targets)
      if (IsModule(t) && Under(path, t.dir) && (!best || t.dir.size() > best->dir.size())) best = &t;
    return best;
  }

  /// A module's internal/ folder is for itself and for the test folder that mirrors it.
  static bool SeesInternals(const Target& t, const Target& module) {
    // substr(3) drops "src", so src/game/ui is mirrored by tests/game/ui. Comparing addresses
    // works because both targets are elements of the same map.
    return &t == &module || (!Under(t.dir, "src") && t.dir == "tests" + module.dir.substr(3));
  }

  const std::vector<std::string>& DirectLinks(const Target& t) const {
    // An interface library compiles nothing itself, so what it passes on stands in for its links.
    return t.type == "INTERFACE_LIBRARY" ? t.interface : t.links;
  }

  /// Modules whose headers t sees: what it links, and what those pass on through their public links.
  std::set<std::string> Visible(const Target& t) const {
    // Private links count for t itself only. If t links A, and A links B publicly and C privately,
    // t sees A and B but not C.
    std::set<std::string> seen;
    std::deque<std::string> queue(DirectLinks(t).begin(), DirectLinks(t).end());
    while (!queue.empty()) {
      const std::string n = queue.front();
      queue.pop_front();
      auto it = map_.targets.find(n);
      // A name already seen is not expanded again, which also ends the walk when targets link each
      // other in a circle.
      if (it == map_.targets.end() || !seen.insert(n).second) continue;  // genexes, libraries, repeats
      for (const auto& i : it->second.interface) queue.push_back(i);
    }
    return seen;
  }

  // The first library with a matching prefix wins, so the order of the list decides when prefixes
  // overlap.
  const Library* LibraryOf(const std::string& header) const {
    for (const auto& lib : map_.libraries)
      for (const auto& prefix : lib.headers)
        if (StartsWith(header, prefix)) return &lib;
    return nullptr;
  }

  bool IsSystem(const std::string& header) const {
    // CheckTarget asks LibraryOf first, so a third-party header without a dot is still found if
    // its prefix is listed.
    if (header.find('.') == std::string::npos) return true;  // the C++ standard library
    return std::any_of(map_.systemHeaders.begin(), map_.systemHeaders.end(),
                       [&](const std::string& p) { return StartsWith(header, p); });
  }

  /// The file a "quoted" include names: beside the including file, then under its top folder (tests/,
  /// bench/), then under src/.
  std::optional<std::string> Resolve(const std::string& from, const std::string& name) const {
    const fs::path dir = fs::path(from).parent_path();
    const std::string top = from.substr(0, from.find('/'));
    for (const fs::path& base : {dir, fs::path(top), fs::path("src")}) {
      // Folding ".." makes the path match a key of files_: "../b/y.h" included from src/a/x.cpp
      // becomes src/b/y.h. The disk is not consulted.
      const std::string p = (base / name).lexically_normal().generic_string();
      if (files_.count(p)) return p;
    }
    return std::nullopt;
  }

  /// The third-party libraries a file reaches, each with its first hop.
  const std::map<const Library*, Hop>& Reach(const std::string& file) {
    // Each file is worked out once and then answered from reach_.
    if (auto it = reach_.find(file); it != reach_.end()) return it->second;
    reach_[file];  // empty while in progress: an include cycle ends here
    std::map<const Library*, Hop> found;
    for (const Include& inc : includes_[file]) {
      if (inc.angle) {
        // emplace keeps the entry already there, so the hop recorded for a library is the first in
        // the order of the include lines, not the shortest way.
        if (const Library* lib = LibraryOf(inc.name)) found.emplace(lib, Hop{inc.line, "<" + inc.name + ">", ""});
        continue;
      }
      // A name that resolves to nothing is passed over here; CheckTarget reports it.
      if (auto target = Resolve(file, inc.name))
        for (const auto& [lib, hop] : Reach(*target)) found.emplace(lib, Hop{inc.line, inc.name, *target});
    }
    // Inserting into a std::map leaves its other elements in place, so references handed out
    // earlier survive later calls.
    auto& slot = reach_[file];
    slot = std::move(found);
    return slot;
  }

  /// "<header> (library) through a.h, b.h": how file reaches lib.
  std::string Chain(const std::string& file, const Library* lib) {
    // For a.cpp including a.h, which includes <lib.h>, the first hop goes via a.h and the second
    // has no via, giving "<lib.h> (name) through a.h". The library must come from Reach(file),
    // since at() throws for one that is not there.
    std::string through;
    std::string at = file;
    // A bound on the walk; past it the message names just the library.
    for (int hops = 0; hops < 64; ++hops) {
      const Hop& hop = Reach(at).at(lib);
      if (hop.via.empty()) return hop.include + " (" + lib->name + ")" + (through.empty() ? "" : " through " + through);
      through += (through.empty() ? "" : ", ") + hop.via;
      at = hop.via;
    }
    return lib->name;
  }

  // 0 when the file includes the library's header itself, 1 when one header lies between. It takes
  // the same hops as Chain, so the count fits the path that is printed.
  int Hops(const std::string& file, const Library* lib) {
    int hops = 0;
    for (std::string at = file; hops < 64 && !Reach(at).at(lib).via.empty(); ++hops) at = Reach(at).at(lib).via;
    return hops;
  }

  // Looks at direct links only: a target that reaches a library has to name it itself, even if a
  // module it links passes it on.
  bool Links(const Target& t, const Library& lib) const {
    for (const auto& l : DirectLinks(t))
      if (std::find(lib.links.begin(), lib.links.end(), l) != lib.links.end()) return true;
    return false;
  }

  /// The files checked as t's: its sources, a module's own folder, and the tests/ and bench/ headers
  /// those include (fixtures and support code belong to each target that uses them).
  std::vector<std::string> FilesOf(const Target& t) const {
    std::set<std::string> files;
    std::deque<std::string> queue;
    // Skips paths that were not read from the tree and files already taken, so the queue below
    // runs empty even when headers include each other.
    auto add = [&](const std::string& f) {
      if (files_.count(f) && files.insert(f).second) queue.push_back(f);
    };
    for (const auto& s : t.sources) add(s);
    if (IsModule(t))
      for (const auto& [path, text] : files_)
        if (Under(path, t.dir) && Owner(path) == &t) add(path);
    while (!queue.empty()) {
      const std::string f = queue.front();
      queue.pop_front();
      // Headers under src/ are not followed, because they are checked with the module that owns
      // them.
      for (const Include& inc : includes_.at(f))
        if (!inc.angle)
          if (auto r = Resolve(f, inc.name); r && !Under(*r, "src")) add(*r);
    }
    return {files.begin(), files.end()};
  }

  void CheckTarget(const Target& t) {
    const std::set<std::string> visible = Visible(t);
    const bool inSrc = Under(t.dir, "src");
    // The worst place for each library, filled over all files and turned into messages only at the
    // end.
    std::map<const Library*, std::string> leaks;
    for (const std::string& f : FilesOf(t)) {
      for (const Include& inc : includes_.at(f)) {
        const std::string at = f + ":" + std::to_string(inc.line) + ": ";
        if (inc.angle) {
          // A bracketed header has to be known as a library's or the system's, so a new dependency
          // cannot slip in unlisted.
          if (!LibraryOf(inc.name) && !IsSystem(inc.name))
            Error(at + "<" + inc.name + "> is in no library of cmake/Dependencies.cmake");
          continue;
        }
        auto r = Resolve(f, inc.name);
        if (!r) {
          Error(at + "\"" + inc.name + "\" names no file");
          continue;
        }
        // Link rules apply to headers of modules only; those under tests/ and bench/ are checked
        // through FilesOf instead.
        if (!Under(*r, "src")) continue;
        const Target* owner = Owner(*r);
        // A missing link is reported first, so one include line does not give a second message
        // about internal/.
        if (owner && owner != &t && !visible.count(owner->name))
          Error(at + "includes \"" + inc.name + "\" of " + owner->name + ", which " + t.name + " does not link");
        else if (owner && Under(*r, owner->dir + "/internal") && !SeesInternals(t, *owner))
          Error(at + "includes \"" + inc.name + "\", internal to " + owner->name);
      }
      for (const auto& [lib, hop] : Reach(f)) {
        const bool linked = Links(t, *lib);
        const bool wrapper = std::find(lib->wrappers.begin(), lib->wrappers.end(), t.name) != lib->wrappers.end();
        // Outside src/ linking the library is enough. Under src/ the module must also be one of
        // its wrappers.
        if (linked && (!inSrc || wrapper)) continue;
        // One message per library and target, at the file nearest to the header.
        const int hops = Hops(f, lib);
        // The lookup creates an empty string, which means no file yet. On equal hops the earlier
        // file in sorted order stays, so the choice is the same on each run.
        auto& best = leaks[lib];
        if (best.empty() || hops < Hops(best, lib)) best = f;
      }
    }
    for (const auto& [lib, f] : leaks) {
      const bool wrapper = std::find(lib->wrappers.begin(), lib->wrappers.end(), t.name) != lib->wrappers.end();
      const std::string what = f + ":" + std::to_string(Reach(f).at(lib).line) + ": reaches " + Chain(f, lib);
      // Under src/ a target that is no wrapper is told who may include the library. Otherwise the
      // library may be used here, and what is lacking is the link.
      if (inSrc && !wrapper) {
        std::string only;
        for (const auto& w : lib->wrappers) only += (only.empty() ? "" : " and ") + w;
        Error(what + ": " + (only.empty() ? "no module under src/" : "only " + only) + " may include " + lib->name);
      } else {
        Error(what + ", which " + t.name + " does not link " + lib->name);
      }
    }
  }

  const Map& map_;
  const Files& files_;
  std::map<std::string, std::vector<Include>> includes_;
  // Filled by Reach as files are asked for. An inner map without entries means that the file
  // reaches no library or is still being worked out.
  std::map<std::string, std::map<const Library*, Hop>> reach_;
  std::set<std::string> errors_;
};

}  // namespace

// A target or library has to be listed before the lines that add to it. A bad line goes into
// errors with its number and is skipped, so one run reports all of them.
Map ParseMap(const std::string& text, std::vector<std::string>& errors) {
  Map map;
  std::istringstream in(text);
  std::string line;
  // The pointer is used up within the same line, before another library can be appended and
  // perhaps move the entries.
  auto library = [&](const std::string& name) -> Library* {
    for (auto& l : map.libraries)
      if (l.name == name) return &l;
    return nullptr;
  };
  // Blank lines are skipped but still counted, so the numbers in messages match the file.
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty()) continue;
    const auto f = SplitTabs(line);
    const std::string& kind = f[0];
    auto fail = [&](const std::string& why) { errors.push_back("layers.txt:" + std::to_string(n) + ": " + why); };
    // Each kind also needs its exact number of fields, so a known word with a tab too many or too
    // few ends up as an unknown line.
    if (kind == "root" && f.size() == 2) {
      map.root = f[1];
    } else if (kind == "target" && f.size() == 4) {
      // A target listed a second time replaces the first and starts again with empty lists.
      map.targets[f[1]] = Target{f[1], f[2], f[3], {}, {}, {}};
    } else if ((kind == "source" || kind == "link" || kind == "interface") && f.size() == 3) {
      auto it = map.targets.find(f[1]);
      if (it == map.targets.end()) {
        fail("'" + f[1] + "' is not a target listed above");
        continue;
      }
      (kind == "source" ? it->second.sources
       : kind == "link" ? it->second.links
                        : it->second.interface)
          .push_back(f[2]);
    } else if (kind == "library" && f.size() == 2) {
      map.libraries.push_back({f[1], {}, {}, {}});
    } else if ((kind == "library-link" || kind == "library-header" || kind == "library-wrapper") && f.size() == 3) {
      Library* lib = library(f[1]);
      if (!lib) {
        fail("'" + f[1] + "' is not a library listed above");
        continue;
      }
      (kind == "library-link" ? lib->links : kind == "library-header" ? lib->headers : lib->wrappers).push_back(f[2]);
    } else if (kind == "system-header" && f.size() == 2) {
      map.systemHeaders.push_back(f[1]);
    } else {
      fail("unknown line '" + line + "'");
    }
  }
  return map;
}

// Keys are paths relative to root, such as src/game/x.h, the form in which Resolve and Under
// compare them.
Files ReadTree(const std::string& root) {
  Files files;
  for (const char* top : {"src", "tests", "bench"}) {
    std::error_code ec;
    // With the error code a missing folder yields no files instead of an exception, so a tree
    // without bench/ is accepted. An error on the way ends the walk of that folder.
    for (fs::recursive_directory_iterator it(fs::path(root) / top, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path rel = fs::relative(it->path(), root);
      if (it->is_directory() && rel == fs::path("tests/data")) {
        // Keeps the walk out of tests/data, so sources lying there as test data are not checked.
        it.disable_recursion_pending();
        continue;
      }
      const std::string ext = it->path().extension().string();
      if (!it->is_regular_file() || (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc")) continue;
      std::ifstream in(it->path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      // generic_string writes forward slashes on every platform, which the comparisons with "/"
      // depend on.
      files[rel.generic_string()] = text.str();
    }
  }
  return files;
}

// The Checker lives only for this call, and Run returns the messages as a copy, so nothing refers
// to map or files afterwards.
std::vector<std::string> Check(const Map& map, const Files& files) { return Checker(map, files).Run(); }

}  // namespace Layers

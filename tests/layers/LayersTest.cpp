// The layers the build enforces: the repository against its own map, and the rules on a small tree.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "LayerCheck.h"

namespace {

// Turns a list of messages into one string with a newline after each, so a single EXPECT_EQ
// compares count, order and wording together and a failure prints readable lines. An empty list
// gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

TEST(Layers, EveryFileIncludesOnlyWhatItsTargetLinks) {
  // The path is a macro supplied from outside this source. Each ASSERT below ends the test at
  // once, because every later step uses the result of the one before it.
  std::ifstream in(DUSTOPOLIS_LAYERS_FILE);
  ASSERT_TRUE(in) << DUSTOPOLIS_LAYERS_FILE << ": missing (written when CMake configures)";
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> errors;
  const Layers::Map map = Layers::ParseMap(text.str(), errors);
  // A map with parse errors is not checked any further: a dropped target or link would show up in
  // Check as broken includes that are not really broken.
  ASSERT_TRUE(errors.empty()) << Joined(errors);
  ASSERT_FALSE(map.targets.empty());
  const Layers::Files files = Layers::ReadTree(map.root);
  // A known header stands as proof that the tree was really read. With a wrong root and no files
  // there would be no include to complain about, and the test would pass without checking
  // anything.
  ASSERT_TRUE(files.count("src/platform/serialize/TypeRegistry.h")) << map.root;
  const auto broken = Layers::Check(map, files);
  EXPECT_TRUE(broken.empty()) << Joined(broken);
}

// core <- serial (wraps the json library, privately) <- game; hidden stands alone; game_tests tests game.
Layers::Map SmallMap() {
  // Builds the map that the cases below start from. Each call returns a fresh value, so a case can
  // tweak its own copy.
  Layers::Map m;
  // Files the target under its own name. std::move is only a cast, so t.name is still intact when
  // the key is read; the move itself happens in the assignment afterwards.
  auto add = [&](Layers::Target t) { m.targets[t.name] = std::move(t); };
  add({"core", "STATIC_LIBRARY", "src/core", {"src/core/Core.cpp"}, {}, {}});
  // serial links json::json itself but exports it only as $<LINK_ONLY:...>. A target linking
  // serial therefore inherits the right to include core, but not json.
  add({"serial",
       "STATIC_LIBRARY",
       "src/serial",
       {"src/serial/Reader.cpp"},
       {"core", "json::json"},
       {"core", "$<LINK_ONLY:json::json>"}});
  add({"game", "STATIC_LIBRARY", "src/game", {"src/game/Player.cpp"}, {"serial"}, {"serial"}});
  // No other target links hidden, which makes its header the standard example of a forbidden
  // include. It has no sources, so it is known by its folder alone.
  add({"hidden", "INTERFACE_LIBRARY", "src/hidden", {}, {}, {"core"}});
  add({"game_tests", "EXECUTABLE", "tests/game", {"tests/game/PlayerTest.cpp"}, {"game", "GTest::gtest"}, {}});
  // The last list of each library names its wrapping modules. For json that is serial; for
  // GoogleTest it is empty, which bars every module under src/ while tests that link it may still
  // include it.
  m.libraries = {{"json", {"json::json"}, {"json/"}, {"serial"}}, {"GoogleTest", {"GTest::gtest"}, {"gtest/"}, {}}};
  // An entry ending in a slash covers a whole folder: "sys/" is what lets <sys/mman.h> pass in a
  // case below.
  m.systemHeaders = {"unistd.h", "sys/"};
  return m;
}

Layers::Files SmallTree() {
  // A tree that breaks no rule, yet holds the awkward forms: a system header, a quoted include
  // relative to its own folder ("Fields.h"), spaces around the # with a trailing comment, and core
  // reached by game only through serial. Helper.h lies in no target's folder, so it is judged by
  // the test that includes it, game_tests.
  return {
      {"src/core/Core.h", "#pragma once\n#include <vector>\n#include <unistd.h>\n"},
      {"src/core/Core.cpp", "#include \"core/Core.h\"\n"},
      {"src/serial/Json.h", "#pragma once\n#include <json/json.hpp>\n"},
      {"src/serial/Fields.h", "#pragma once\n#include \"core/Core.h\"\n"},
      {"src/serial/Reader.cpp",
       "#include \"serial/Json.h\"\n#include \"Fields.h\"\n#include \"serial/internal/Cursor.h\"\n"},
      {"src/serial/internal/Cursor.h", "#pragma once\n"},
      {"src/game/Player.h", "#pragma once\n#include \"serial/Fields.h\"\n"},
      {"src/game/Player.cpp", "#include \"game/Player.h\"\n  #  include \"core/Core.h\"  // through serial\n"},
      {"src/hidden/Hidden.h", "#pragma once\n"},
      {"tests/game/PlayerTest.cpp",
       "#include <gtest/gtest.h>\n#include \"game/Player.h\"\n#include \"support/Helper.h\"\n"},
      {"tests/support/Helper.h", "#pragma once\n#include \"core/Core.h\"\n"},
  };
}

TEST(Layers, TheRulesOnASmallTree) {
  // One row per rule: what to change in the small map and tree, and the exact messages expected in
  // order. A row with no errors shows that the change is allowed.
  struct Case {
    const char* name;
    // The text replaces the whole file, so a row that gives Player.h a new body also drops the
    // includes it had before.
    Layers::Files change;                     // files added or replaced
    // May be null, in which case the map is used as it is.
    std::function<void(Layers::Map&)> tweak;  // changes to the map
    std::vector<std::string> errors;
  } cases[] = {
      {"the tree as it stands", {}, nullptr, {}},
      {"an include of a module that is not linked",
       {{"src/game/Player.h", "#pragma once\n#include \"serial/Fields.h\"\n#include \"hidden/Hidden.h\"\n"}},
       nullptr,
       {"src/game/Player.h:3: includes \"hidden/Hidden.h\" of hidden, which game does not link"}},
      {"a private link is not passed on",
       {{"src/game/Player.h", "#pragma once\n#include \"hidden/Hidden.h\"\n"}},
       [](Layers::Map& m) {
         // Both lists are changed, as a private link would appear in the real map: serial may use
         // hidden itself, while the link-only entry must not open hidden's headers to game.
         m.targets["serial"].links.push_back("hidden");
         m.targets["serial"].interface.push_back("$<LINK_ONLY:hidden>");
       },
       {"src/game/Player.h:2: includes \"hidden/Hidden.h\" of hidden, which game does not link"}},
      {"a third-party header leaking through a module's header",
       {{"src/serial/Fields.h", "#pragma once\n#include \"core/Core.h\"\n#include \"Json.h\"\n"}},
       nullptr,
       {"src/game/Player.h:2: reaches <json/json.hpp> (json) through src/serial/Fields.h, src/serial/Json.h: only "
        "serial may include json",
        "tests/game/PlayerTest.cpp:2: reaches <json/json.hpp> (json) through src/game/Player.h, src/serial/Fields.h, "
        "src/serial/Json.h, which game_tests does not link json"}},
      {"a wrapped library linked by a module that does not wrap it",
       {{"src/game/Player.cpp", "#include <json/json.hpp>\n"}},
       [](Layers::Map& m) { m.targets["game"].links.push_back("json::json"); },
       {"src/game/Player.cpp:1: reaches <json/json.hpp> (json): only serial may include json"}},
      {"a test that links the library it includes",
       {{"tests/game/PlayerTest.cpp", "#include <json/json.hpp>\n"}},
       [](Layers::Map& m) { m.targets["game_tests"].links.push_back("json::json"); },
       {}},
      {"a test helper including a module its test does not link",
       {{"tests/support/Helper.h", "#pragma once\n#include \"hidden/Hidden.h\"\n"}},
       nullptr,
       {"tests/support/Helper.h:2: includes \"hidden/Hidden.h\" of hidden, which game_tests does not link"}},
      {"another module's internal header",
       {{"src/game/Player.cpp", "#include \"game/Player.h\"\n#include \"serial/internal/Cursor.h\"\n"}},
       nullptr,
       {"src/game/Player.cpp:2: includes \"serial/internal/Cursor.h\", internal to serial"}},
      {"internal headers are for the module's own tests only",
       {{"tests/game/PlayerTest.cpp", "#include \"serial/internal/Cursor.h\"\n"},
        {"tests/serial/ReaderTest.cpp", "#include \"serial/internal/Cursor.h\"\n"}},
       [](Layers::Map& m) {
         // The folder tests/serial mirrors src/serial, and that is what admits the internal header
         // here. The same include from tests/game is reported, although game_tests is an equally
         // ordinary test target.
         m.targets["serial_tests"] = {
             "serial_tests", "EXECUTABLE", "tests/serial", {"tests/serial/ReaderTest.cpp"}, {"serial"}, {}};
       },
       {"tests/game/PlayerTest.cpp:1: includes \"serial/internal/Cursor.h\", internal to serial"}},
      {"a test-only library under src/",
       {{"src/core/Core.cpp", "#include <gtest/gtest.h>\n"}},
       [](Layers::Map& m) { m.targets["core"].links.push_back("GTest::gtest"); },
       {"src/core/Core.cpp:1: reaches <gtest/gtest.h> (GoogleTest): no module under src/ may include GoogleTest"}},
      {"headers of no library, and names of no file",
       {{"src/core/Core.cpp", "#include <mystery.h>\n#include \"core/Missing.h\"\n#include <sys/mman.h>\n"}},
       nullptr,
       {"src/core/Core.cpp:1: <mystery.h> is in no library of cmake/Dependencies.cmake",
        "src/core/Core.cpp:2: \"core/Missing.h\" names no file"}},
      {"a folder under src/ that is no module",
       {{"src/ads/Ad.h", "#pragma once\n"}},
       nullptr,
       {"src/ads/Ad.h: in no module: give its folder a CMakeLists.txt with dustopolis_module(...) and list the "
        "folder in DUSTOPOLIS_MODULES"}},
  };
  // Map and tree are rebuilt for each row, so no change leaks into the next one and rows can be
  // added or reordered freely.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Layers::Map map = SmallMap();
    if (c.tweak) c.tweak(map);
    Layers::Files files = SmallTree();
    // Indexing adds a missing path and overwrites an existing one, which covers both uses of
    // change.
    for (const auto& [path, text] : c.change) files[path] = text;
    // The comparison is exact: an extra message fails the row just as a missing one does. In the
    // row with three includes in Core.cpp, only the first two may be reported.
    EXPECT_EQ(Joined(Layers::Check(map, files)), Joined(c.errors));
  }
}

TEST(Layers, TheMapNamesItsBadLines) {
  std::vector<std::string> errors;
  Layers::ParseMap("root\t/x\ntarget\ta\tSTATIC_LIBRARY\tsrc/a\nlink\tb\tc\nfrobnicate\n", errors);
  EXPECT_EQ(Joined(errors),
            "layers.txt:3: 'b' is not a target listed above\nlayers.txt:4: unknown line 'frobnicate'\n");
}

}  // namespace

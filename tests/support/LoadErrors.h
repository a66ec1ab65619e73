#pragma once
// Load errors in tests: what a load that must fail said, as one string to compare.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/serialize/LoadError.h"
#include "support/TestWorld.h"

namespace TestSupport {

/// The message of the LoadError that load throws; a test failure and "" when it throws none.
template <class F>
std::string LoadErrorOf(F&& load) {
  try {
    load();
  } catch (const Platform::LoadError& e) {
    return e.what();
  }
  ADD_FAILURE() << "expected a load error";
  return "";
}

/// The load error of an inline scene of one object carrying one component (JSON of the component), as
/// the tables of bad fields use it: the pointers then start "inline: /objects/0/components/0/".
inline std::string ComponentLoadError(TestWorld& w, const std::string& component) {
  return LoadErrorOf([&] { w.Build(R"({"objects": [{"name": "Bad", "components": [)" + component + "]}]}"); });
}

/// A row of a table of bad components: the component's JSON and the JSON pointer its error must name.
struct BadComponent {
  const char* component;
  const char* pointer;
};

/// For each row, in a fresh World (a TestWorld): loading the component fails with an error that names
/// the pointer and the reason, and nothing of the broken file is left.
template <class World>
void ExpectComponentLoadErrors(std::initializer_list<BadComponent> rows, const char* reason) {
  for (const BadComponent& row : rows) {
    SCOPED_TRACE(row.component);
    World w;
    const std::string error = ComponentLoadError(w, row.component);
    EXPECT_NE(error.find(row.pointer), std::string::npos) << error;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
    EXPECT_EQ(w.world.ObjectCount(), 0u) << "nothing of the broken file is left";
  }
}

}  // namespace TestSupport

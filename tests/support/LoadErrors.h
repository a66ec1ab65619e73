#pragma once
// Load errors in tests: what a load that must fail said, as one string to compare.
#include <gtest/gtest.h>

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

}  // namespace TestSupport

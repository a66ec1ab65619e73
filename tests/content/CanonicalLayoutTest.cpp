// Data files are kept in the layout our writer produces, so that the first tool that saves one changes
// only what it means to change.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/serialize/LoadError.h"
#include "platform/serialize/SceneReader.h"
#include "support/TextFiles.h"

namespace {

namespace fs = std::filesystem;

/// Empty when a equals b, else the first line where they part, as "line N: <a> / <b>".
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream sa(a), sb(b);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(sa, la));
    const bool moreB = static_cast<bool>(std::getline(sb, lb));
    if (!moreA && !moreB) return a == b ? "" : "at the end of the file";
    if (!moreA || !moreB || la != lb) return "line " + std::to_string(line) + ": '" + la + "', canonical '" + lb + "'";
  }
}

TEST(ContentLayout, EveryJsonFileUnderResourcesIsWhatTheWriterWouldSave) {
  const fs::path root = DUSTOPOLIS_RESOURCES_DIR;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_GT(files.size(), 50u) << "the scenes, templates and assets of the game";
  for (const fs::path& file : files) {
    const std::string name = "resources/" + fs::relative(file, root).generic_string();
    const std::string text = TestSupport::ReadFile(file);
    try {
      const std::string canonical = Platform::DumpJson(Platform::SceneReader::Parse(text, name));
      EXPECT_EQ(FirstDifference(text, canonical), "")
          << name << " is not in canonical layout (build/<preset>/src/app/dustopolis-format " << name
          << " rewrites it)";
    } catch (const Platform::LoadError& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

}  // namespace

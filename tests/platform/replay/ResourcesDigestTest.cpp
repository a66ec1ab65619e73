#include "platform/replay/ResourcesDigest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class ResourcesDigestTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(testing::TempDir()) / ("dustopolis_digest_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    Write("Scenes/Game.scene.json", "{\"objects\":[]}");
    Write("Scenes/DevKeys.scene.json", "{}");
    Write("Levels/Level01.template.json", "{\"size\":1}");
    Write("Fonts/Sans.ttf", "glyphs");
    Write("Sounds/pop.wav", "RIFF");
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }
  uint64_t Digest(const std::string& scene = "Game") const { return Platform::ResourcesDigest(root_.string(), scene); }

  fs::path root_;
};

// The page packs a cut of the font and store builds drop development scenes: a desktop replay of the
// game scene must still be accepted there. Game data, sounds and the played scene must be noticed.
TEST_F(ResourcesDigestTest, CountsWhatPlayReadsOnly) {
  const uint64_t before = Digest();
  ASSERT_NE(before, 0u);

  Write("Fonts/Sans.ttf", "fewer glyphs");
  Write("Shaders/Lit.frag", "void main() {}");
  fs::remove(root_ / "Scenes/DevKeys.scene.json");
  EXPECT_EQ(Digest(), before);

  Write("Levels/Level01.template.json", "{\"size\":2}");
  const uint64_t data = Digest();
  EXPECT_NE(data, before);
  Write("Scenes/Game.scene.json", "{\"objects\":[1]}");
  const uint64_t scene = Digest();
  EXPECT_NE(scene, data);
  // A longer sound keeps its channel busy longer.
  Write("Sounds/pop.wav", "RIFF longer");
  EXPECT_NE(Digest(), scene);
  // A file moved to another folder is other data, even with the same bytes.
  Write("Models/Tree.gltf", "{}");
  const uint64_t model = Digest();
  fs::rename(root_ / "Models/Tree.gltf", root_ / "Levels/Tree.gltf");
  EXPECT_NE(Digest(), model);
}

TEST_F(ResourcesDigestTest, PlayingAnotherSceneCountsThatScene) {
  const uint64_t game = Digest("Game"), devKeys = Digest("DevKeys");
  EXPECT_NE(devKeys, game);
  Write("Scenes/DevKeys.scene.json", "{\"keys\":1}");
  EXPECT_EQ(Digest("Game"), game);
  EXPECT_NE(Digest("DevKeys"), devKeys);
  EXPECT_EQ(Platform::ResourcesDigest((root_ / "missing").string(), "Game"), 0u);
}

}  // namespace

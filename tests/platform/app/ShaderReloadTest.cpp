// A changed shader file is built again while the game draws; a broken one is reported once, naming the
// file, and the last good build keeps drawing until the file is fixed.
#include <gtest/gtest.h>

#include "../render/RenderFixture.h"
#include "platform/app/Window.h"
#include "platform/resources/HotReload.h"
#include "support/TempFolder.h"

using namespace Platform;

namespace {

class ShaderReloadTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    WindowOptions o;
    o.hidden = true;
    o.width = 160;
    o.height = 100;
    o.gles = GetParam();
    std::string error;
    ASSERT_TRUE(window.Open(o, error)) << error;
    ASSERT_TRUE(w.render->AttachGpu(error)) << error;
    w.render->SetScreenSize(160, 100);
    w.render->Settings().msaaSamples = 1;
    w.MainCamera({0, 0.5f, -4});
    w.Box({0, 0.5f, 0})->materials = {w.NewMaterial({0.9f, 0.1f, 0.1f, 1})};
    w.world.Get<HotReload>()->Watch(CreateFileWatchInotify(root.Path(), error));
    ASSERT_TRUE(error.empty()) << error;
  }
  void TearDown() override { w.render->DetachGpu(); }

  /// The centre pixel of a new frame, and the lines the frame logged.
  std::array<int, 3> Frame(std::vector<std::string>* lines = nullptr) {
    w.log.infos.clear();
    w.log.errors.clear();
    w.Step();
    if (lines) {
      *lines = w.log.errors;
      lines->insert(lines->end(), w.log.infos.begin(), w.log.infos.end());
    }
    std::vector<uint8_t> px;
    int width = 0, height = 0;
    EXPECT_TRUE(w.render->ReadPixels(px, width, height));
    const size_t i =
        (static_cast<size_t>(height / 2) * static_cast<size_t>(width) + static_cast<size_t>(width / 2)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }

  // A resources folder of the shipped shaders alone.
  TestSupport::TempFolder root;
  Window window;
  TestSupport::RenderWorld w{root.CopyIn(DUSTOPOLIS_RESOURCES_DIR "/Shaders", "Shaders")};
};

TEST_P(ShaderReloadTest, AChangedShaderDrawsAtOnceAndABrokenOneKeepsTheLastGoodBuild) {
  std::array<int, 3> px = Frame();
  EXPECT_GT(px[0], 2 * px[1]) << "the lit red box";
  const std::string lit = root.Read("Shaders/Lit.frag");
  std::string green = lit;
  const std::string out = "fragColor = vec4(color, base.a);";
  ASSERT_NE(green.find(out), std::string::npos);
  green.replace(green.find(out), out.size(), "fragColor = vec4(0.0, 1.0, 0.0, 1.0);");

  std::vector<std::string> lines;
  root.Write("Shaders/Lit.frag", green);
  px = Frame(&lines);  // reloaded at the end of this frame
  EXPECT_EQ(lines, std::vector<std::string>{"reloaded resources/Shaders/Lit.frag"});
  px = Frame();
  EXPECT_EQ(px[1], 255);
  EXPECT_EQ(px[0], 0);

  root.Write("Shaders/Lit.frag", green + "\nthis is not glsl\n");
  Frame(&lines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("resources/Shaders/Lit.frag: ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[0].find('\n'), std::string::npos);
  px = Frame(&lines);
  EXPECT_TRUE(lines.empty()) << lines[0];
  EXPECT_EQ(px[1], 255) << "the last good build draws on";

  root.Write("Shaders/Lit.frag", lit);
  Frame(&lines);
  EXPECT_EQ(lines, std::vector<std::string>{"reloaded resources/Shaders/Lit.frag"});
  px = Frame();
  EXPECT_GT(px[0], 2 * px[1]);
}

INSTANTIATE_TEST_SUITE_P(GlAndGles, ShaderReloadTest, ::testing::Values(false, true));

}  // namespace

// Renders small scenes offscreen (SDL's offscreen driver, EGL) and checks pixels.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "../render/RenderFixture.h"
#include "platform/app/DevOverlay.h"
#include "platform/app/Window.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Shader.h"

using namespace Platform;

namespace {

struct Rgb {
  int r, g, b;
};

// The parameter goes into WindowOptions::gles, so each test of this fixture runs once per kind of
// context.
class WindowRenderTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    WindowOptions o;
    o.hidden = true;
    o.width = 320;
    o.height = 200;
    o.gles = GetParam();
    std::string error;
    ASSERT_TRUE(window.Open(o, error)) << error;
    ASSERT_TRUE(w.render->AttachGpu(error)) << error;
    w.render->SetScreenSize(320, 200);
    w.render->Settings().msaaSamples = 1;  // exact edges for pixel checks
    // The camera looks along +z from z -6, so the face it sees of a box at the origin is the one
    // at z -0.5. The tests sample there.
    cam = w.MainCamera({0, 2, -6});
    cam->GetTransform().SetEulerAngles({10, 0, 0});
    SceneObject* sun = w.world.CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    red = w.NewMaterial({0.9f, 0.1f, 0.1f, 1});
    blue = w.NewMaterial({0.1f, 0.2f, 0.9f, 1});
  }
  // Runs before the members are destroyed, so the GPU side is let go while the window is still
  // open.
  void TearDown() override { w.render->DetachGpu(); }

  MeshRenderer* Box(const Vector3& p, Material* m) {
    MeshRenderer* r = w.Box(p);
    r->materials = {m};
    return r;
  }
  void Render() {
    w.Step();
    int width = 0, height = 0;
    // A failed ASSERT returns from Render alone, not from the test that called it. The size is
    // asserted because At has 320 and 199 built in.
    ASSERT_TRUE(w.render->ReadPixels(pixels, width, height));
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 200);
  }
  // Pixel at x, y counted from the bottom-left, as screen points are.
  Rgb At(float x, float y) const {
    // The rows are stored top first, so y is flipped: At(160, 195) reads row 199 - 195 = 4, at
    // byte (4 * 320 + 160) * 4 = 5760. Nothing is clamped: x must lie in 0 to 319 and y in 0 to
    // 199.
    const size_t i = (static_cast<size_t>(199 - static_cast<int>(y)) * 320 + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  // Gives whatever was drawn at that pixel, so the point must be on a surface that nothing nearer
  // hides.
  Rgb AtWorld(const Vector3& p) const {
    const Vector3 s = cam->WorldToScreenPoint(p);
    return At(s.x, s.y);
  }

  // Declared before the world, so it is destroyed after it.
  Window window;
  TestSupport::RenderWorld w;
  Camera* cam = nullptr;
  Material* red = nullptr;
  Material* blue = nullptr;
  std::vector<uint8_t> pixels;
};

TEST_P(WindowRenderTest, ObjectsAppearWhereTheCameraProjectsThem) {
  Box({0, 0.5f, 0}, red);
  Box({2.5f, 0.5f, 0}, blue);
  Render();
  const Rgb centre = AtWorld({0, 0.5f, -0.5f});
  // Ratios of channels are compared, not exact colours, because light changes the brightness of
  // the material's colour.
  EXPECT_GT(centre.r, 2 * centre.g);
  EXPECT_GT(centre.r, 2 * centre.b);
  // The blue box is to the right: our +x is the screen's right, not a mirror image.
  const Vector3 s = cam->WorldToScreenPoint({2.5f, 0.5f, -0.5f});
  // 160 is the middle of the 320 pixel wide picture.
  EXPECT_GT(s.x, 160);
  const Rgb right = At(s.x, s.y);
  EXPECT_GT(right.b, 2 * right.r);
  // Sky above, brighter toward the top is blue-ish.
  const Rgb sky = At(160, 195);
  EXPECT_GT(sky.b, sky.r);
  EXPECT_GT(sky.b, 150);
}

TEST_P(WindowRenderTest, SwallowShaderLeavesObjectsAloneUntilTheEasesDrawThemIntoTheHole) {
  MeshRenderer* box = Box({0, 0.5f, 0}, red);
  const int hole = Shader::PropertyToID("_Hole");
  MaterialPropertyBlock b;
  b.SetVector(hole, {0, 3, 0, 1});
  b.SetFloat(Shader::PropertyToID("_Max"), 3.5f);
  b.SetFloat(Shader::PropertyToID("_Min"), 2.0f);
  b.SetFloat(Shader::PropertyToID("_MinEase"), 0.0f);
  b.SetFloat(Shader::PropertyToID("_MaxEase"), 0.0f);
  box->SetPropertyBlock(b, 0);
  Render();
  const Rgb before = AtWorld({0, 0.5f, -0.5f});
  EXPECT_GT(before.r, 2 * before.g);

  // The block still holds _Hole, _Max and _Min from the first pass; only the eases change, so any
  // difference in the picture comes from them.
  b.SetFloat(Shader::PropertyToID("_MinEase"), 1.0f);
  b.SetFloat(Shader::PropertyToID("_MaxEase"), 1.0f);
  box->SetPropertyBlock(b, 0);
  Render();
  const Rgb after = AtWorld({0, 0.5f, -0.5f});
  EXPECT_LT(after.r, 2 * after.g) << "the box should be gone into the hole";
}

TEST_P(WindowRenderTest, OverlayQuadsDrawOverTheSceneInSortingOrder) {
  Box({0, 0.5f, 0}, red);
  auto& quads = w.render->Quads();
  OverlayQuad top;
  top.x0 = 100, top.y0 = 50, top.x1 = 200, top.y1 = 150;
  top.color = {0, 1, 0, 1};
  top.sortingOrder = 5;
  OverlayQuad below = top;
  below.color = {1, 1, 1, 1};
  below.sortingOrder = 1;
  quads.push_back(top);
  // If submission order decided, white would cover green and the red channel at (150, 100) would
  // be 255, not under 10.
  quads.push_back(below);  // submitted later, drawn earlier
  // One texel with one channel, used as coverage: 128 of 255 is about half, so the black quad
  // should darken the scene without hiding it. Solid black would read 0 and fail the lower bound
  // of 40.
  const uint8_t half[1] = {128};
  OverlayQuad glyph;
  glyph.x0 = 10, glyph.y0 = 10, glyph.x1 = 40, glyph.y1 = 40;
  glyph.color = {0, 0, 0, 1};
  glyph.texture = w.render->CreateTexture(1, 1, 1, half);
  glyph.alphaTexture = true;
  quads.push_back(glyph);
  Render();
  const Rgb q = At(150, 100);
  EXPECT_EQ(q.g, 255);
  EXPECT_LT(q.r, 10);
  const Rgb g = At(25, 25);  // black at half coverage over the scene
  EXPECT_GT(g.r, 40);
  EXPECT_LT(g.r, 160);
  // The frame uses up the list, so a quad that should show again must be pushed before each
  // Render.
  EXPECT_TRUE(w.render->Quads().empty());
}

TEST_P(WindowRenderTest, EveryQualityStepDrawsTheSceneAndKeepsTheOverlaySharp) {
  Box({0, 0.5f, 0}, red);
  // The floor is 1 high and centred at y -0.5, so its top is at y 0, where the red box stands.
  Box({0, -0.5f, 0}, blue)->GetTransform().SetLocalScale({8, 1, 8});  // a floor that takes the shadow
  for (Quality q : {Quality::High, Quality::Medium, Quality::Low}) {
    SCOPED_TRACE(QualityName(q));
    w.render->SetQuality(q);
    OverlayQuad quad;
    quad.x0 = 100, quad.y0 = 20, quad.x1 = 140, quad.y1 = 60;
    quad.color = {0, 1, 0, 1};
    w.render->Quads().push_back(quad);
    Render();
    const Rgb centre = AtWorld({0, 0.5f, -0.5f});
    EXPECT_GT(centre.r, 2 * centre.g);
    // The overlay is drawn at the window's own size: its edge is one pixel wide at every step.
    EXPECT_EQ(At(100.5f, 40).g, 255);
    // The quad starts at x 100, and At cuts 99.5 down to column 99, the first one outside. An
    // overlay scaled up with a low resolution scene would bleed green into it.
    EXPECT_LT(At(99.5f, 40).g, 200);
    // One box is 12 triangles, so more than the red box alone must have been counted.
    EXPECT_GT(w.render->Stats().triangles, 12);
  }
  // The message is evaluated only when the check fails, so errors[0] is not read from an empty
  // list.
  EXPECT_TRUE(w.log.errors.empty()) << w.log.errors[0];
}

TEST_P(WindowRenderTest, SeeThroughWallsAreCutOnlyBetweenTheCameraAndThePoint) {
  Material* front = w.NewMaterial({0.1f, 0.2f, 0.9f, 1});
  front->seeThrough = true;
  Material* back = w.NewMaterial({0.1f, 0.9f, 0.2f, 1});
  back->seeThrough = true;
  Box({0, 0.5f, 0}, red);
  // The wall is 0.2 thick, so the face toward the camera is at z -2.5 - 0.1 = -2.6; the back
  // wall's is at 3 - 0.1 = 2.9.
  Box({0, 0.5f, -2.5f}, front)->GetTransform().SetLocalScale({8, 4, 0.2f});
  Box({0, 0.5f, 3}, back)->GetTransform().SetLocalScale({8, 6, 0.2f});
  Render();
  EXPECT_GT(AtWorld({0, 0.5f, -2.6f}).b, 150) << "nothing is cut while no point is set";

  w.render->Settings().seeThroughCentre = {0, 0.5f, 0};
  w.render->Settings().seeThroughRadius = 1.5f;
  Render();
  EXPECT_GT(AtWorld({0, 0.5f, -0.5f}).b, 100) << "the cut opens over a moment, not at once";
  // 18 steps for 0.3 s is 60 steps a second; a longer fade or another step length needs another
  // count here.
  w.Step(18);  // the fade's 0.3 s
  Render();
  const Rgb hole = AtWorld({0, 0.5f, -0.5f});
  EXPECT_GT(hole.r, 2 * hole.b) << "the red box shows through the front wall";
  // x 3 is on the wall, which reaches 4 to each side, but well outside the cut's radius of 1.5.
  const Rgb wall = AtWorld({3.0f, 0.5f, -2.6f});
  EXPECT_GT(wall.b, 2 * wall.r) << "the front wall stands away from the cone";
  // The sight line to this point goes through the hole in the front wall and passes over the red
  // box at about y 1.6, above its top at y 1. The pixel therefore shows the back wall.
  const Rgb behind = AtWorld({0.8f, 1.4f, 2.9f});
  EXPECT_GT(behind.g, 2 * behind.r) << "the wall behind the point stays whole";
}

// The lambda's text ends up in the test names, so it must be unique for each value and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Contexts, WindowRenderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GlEs3" : "Gl33Core"; });

TEST(ShaderErrors, AShaderThatFailsToCompileOrLinkIsOneLineNamingItsFilesAndItsMaterialIsSkipped) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(testing::TempDir()) / "dustopolis_shader_errors";
  // The folder name is fixed, and copy_file fails when its target exists, so the remains of a run
  // that was cut short must go first.
  fs::remove_all(root);
  fs::create_directories(root / "Shaders");
  for (const auto& f : fs::directory_iterator(fs::path(DUSTOPOLIS_RESOURCES_DIR) / "Shaders"))
    fs::copy_file(f.path(), root / "Shaders" / f.path().filename());
  auto write = [&](const char* name, const char* text) {
    FILE* f = std::fopen((root / "Shaders" / name).string().c_str(), "w");
    std::fputs(text, f);
    std::fclose(f);
  };
  // Both vertex shaders are copies of a good one, which leaves the fragment shader as the only
  // cause of each failure.
  fs::copy_file(root / "Shaders/Lit.vert", root / "Shaders/NoCompile.vert");
  write("NoCompile.frag", "out vec4 fragColor;\nvoid main() { fragColor = undefinedColour(); }\n");
  fs::copy_file(root / "Shaders/Lit.vert", root / "Shaders/NoLink.vert");
  write("NoLink.frag", "out vec4 fragColor;\nvoid shade() { fragColor = vec4(1.0); }\n");  // compiles; no main

  Window window;
  WindowOptions o;
  o.hidden = true;
  o.width = 64;
  o.height = 64;
  std::string error;
  ASSERT_TRUE(window.Open(o, error)) << error;
  {
    // The inner scope ends the world before the window closes and before its resources folder is
    // deleted.
    TestSupport::RenderWorld w(root.string());
    ASSERT_TRUE(w.render->AttachGpu(error)) << error;
    w.render->SetScreenSize(64, 64);
    w.MainCamera({0, 0, -5});
    // The checks below expect the errors in this order.
    for (const char* shader : {"Shaders/NoCompile", "Shaders/NoLink"}) {
      Material* m = w.NewMaterial({1, 0, 0, 1});
      m->shader = shader;
      w.Box({0, 0, 0})->materials = {m};
    }
    // Three frames but two errors: a failed shader is reported once, not again on every frame.
    w.Step(3);
    ASSERT_EQ(w.log.errors.size(), 2u) << (w.log.errors.empty() ? "" : w.log.errors[0]);
    // rfind with position 0 can match only at the start, so a result of 0 means the line begins
    // with this text.
    EXPECT_EQ(w.log.errors[0].rfind("resources/Shaders/NoCompile.frag: ", 0), 0u) << w.log.errors[0];
    EXPECT_EQ(w.log.errors[1].rfind("resources/Shaders/NoLink.vert + resources/Shaders/NoLink.frag: link failed: ", 0),
              0u)
        << w.log.errors[1];
    // Driver logs often run over several lines and end with a newline; the report must be folded
    // into one line with nothing trailing.
    for (const std::string& line : w.log.errors) {
      EXPECT_EQ(line.find('\n'), std::string::npos) << "one line: " << line;
      EXPECT_NE(line.back(), ' ');
    }
    w.render->DetachGpu();
  }
  fs::remove_all(root);
}

TEST(RunWindowedTest, ScreenshotRunWritesThePngAndEnds) {
  TestSupport::RenderWorld w;
  SceneObject* cam = w.world.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  w.Box({0, 0, 5});
  const std::string path = testing::TempDir() + "render_shot.png";
  // A picture left by an earlier run would let the load below succeed even if nothing was written.
  std::remove(path.c_str());
  WindowOptions o;
  o.hidden = true;
  o.width = 200;
  o.height = 120;
  o.screenshotPath = path;
  o.screenshotFrame = 3;
  EXPECT_EQ(RunWindowed(w.world, o), 0);
  // No frame limit is set: taking the picture at frame 3 is what ends the run.
  EXPECT_EQ(w.world.FrameNumber(), 3u);
  int x = 0, y = 0, n = 0;
  // The last argument asks for four channels whatever the file holds; n receives the file's own
  // count.
  uint8_t* px = stbi_load(path.c_str(), &x, &y, &n, 4);
  ASSERT_NE(px, nullptr);
  stbi_image_free(px);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 120);
  // RunWindowed attached the GPU itself and must have detached it again before returning.
  EXPECT_FALSE(w.render->HasGpu());
}

// A run that ends before the frame of its picture has failed, and says so.
TEST(RunWindowedTest, AScreenshotRunThatEndsBeforeItsFrameFails) {
  TestSupport::RenderWorld w;
  const std::string path = testing::TempDir() + "render_shot_never.png";
  std::remove(path.c_str());
  WindowOptions o;
  o.hidden = true;
  o.width = 64;
  o.height = 64;
  o.screenshotPath = path;
  o.screenshotFrame = 5;
  // Returning false ends the run: frame 1 goes on, frame 2 stops, and frame 5 is not reached.
  o.onFrame = [](World& world) { return world.FrameNumber() < 2; };
  EXPECT_EQ(RunWindowed(w.world, o), 1);
  EXPECT_EQ(w.world.FrameNumber(), 2u);
  ASSERT_EQ(w.log.errors.size(), 1u);
  EXPECT_EQ(w.log.errors[0], "screenshot: the run ended at frame 2, before frame 5; " + path + " was not written");
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A screenshot that cannot be written whole (here the file size limit, as a full disk) is an error, and
// the picture it was to replace stays.
TEST(WritePngTest, AFailedSaveIsAnErrorAndKeepsThePreviousPicture) {
  const std::string path = testing::TempDir() + "render_kept.png";
  { std::ofstream(path, std::ios::binary) << "previous"; }
  // Two rows of two RGBA pixels: red and green, then blue and white.
  const uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Writing past the limit raises SIGXFSZ, which by default kills the process. Ignored, it lets
  // the write fail with an error instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered, so it can be raised again without privileges. 16 bytes is too
  // little for any PNG: the signature and the header chunk alone take 8 + 25 = 33.
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool written = WritePng(path, 2, 2, rgba, error);
  ::setrlimit(RLIMIT_FSIZE, &old);
  // Restored after the limit, so that no write over the limit can meet the default handler. The
  // checks wait for both, as their own output may go to a file.
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(error.rfind(path + ": cannot write", 0), 0u) << error;
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "previous");
  // The same call with the limit lifted shows that the limit caused the failure, and that an
  // existing file can be replaced.
  ASSERT_TRUE(WritePng(path, 2, 2, rgba, error)) << error;
  int x = 0, y = 0, n = 0;
  uint8_t* px = stbi_load(path.c_str(), &x, &y, &n, 4);
  ASSERT_NE(px, nullptr);
  // Bytes 4 and 5 are red and green of the second pixel, which was given as green, so the order of
  // pixels and channels is kept.
  EXPECT_EQ(px[4], 0);
  EXPECT_EQ(px[5], 255);
  stbi_image_free(px);
  std::remove(path.c_str());
}

}  // namespace

namespace {

TEST(RunWindowedTest, FrameLimitEndsTheLoopWithTheDevOverlayShowing) {
  TestSupport::RenderWorld w;
  DevOverlay& dev = DevOverlay::Get(w.world);
  dev.SetVisible(true);
  float value = 1;
  // The slider holds the address of value, which must therefore live through the run.
  dev.AddSlider("value", &value, 0, 2);
  WindowOptions o;
  o.hidden = true;
  o.width = 320;
  o.height = 200;
  // With no screenshot asked for, reaching the frame count is a normal end and returns 0.
  o.frames = 3;
  EXPECT_EQ(RunWindowed(w.world, o), 0);
  EXPECT_EQ(w.world.FrameNumber(), 3u);
  EXPECT_TRUE(w.log.errors.empty()) << w.log.errors[0];
}

}  // namespace

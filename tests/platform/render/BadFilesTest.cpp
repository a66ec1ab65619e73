// Shaders and textures are read only from inside the resources folder, and damaged images say what is
// wrong with them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "platform/render/ImageDecoder.h"
#include "platform/render/Material.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// A 1x1 opaque red PNG.
const std::vector<uint8_t> kRedPixel = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00,
    0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xc9,
    0xfe, 0x92, 0xef, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// Its header chunk with a width of 100000 pixels (checksum included).
const std::vector<uint8_t> kWideHeader = {0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x01, 0x86, 0xa0, 0x00,
                                          0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0xd2, 0x1c, 0x81, 0x82};

// A resources folder in a temporary directory, with files outside it that links inside point at.
struct LinkedFiles : ::testing::Test {
  // The process id and the test's name keep tests that run at the same time out of each other's
  // folders. It must stay declared above root, because members are initialised in that order and
  // root is built from it.
  fs::path dir = fs::temp_directory_path() / ("dustopolis_render_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path root = dir / "resources";

  // Lays out matching pairs: a link to a file outside the folder, and a regular file inside it. A
  // material refers to each, so the tests can tell a refusal for the location from one for the
  // content.
  LinkedFiles() {
    // A leftover folder would make the copies and links below throw, since neither replaces an
    // existing file.
    fs::remove_all(dir);
    fs::create_directories(root / "Shaders");
    fs::create_directories(root / "Textures");
    fs::create_directories(root / "Materials");
    for (const char* f : {"Lit.vert", "Lit.frag"})
      fs::copy_file(fs::path(DUSTOPOLIS_RESOURCES_DIR) / "Shaders" / f, root / "Shaders" / f);
    std::ofstream(dir / "evil.vert") << "void main() {}\n";
    // The stream is a temporary, closed at the end of this statement, so the copy into Textures
    // further down reads a complete file.
    std::ofstream(dir / "evil.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(kRedPixel.data()), static_cast<std::streamsize>(kRedPixel.size()));
    // Just the vertex stage is a link. The fragment stage beside it is a regular copy, so the
    // error must name Escape.vert.
    fs::create_symlink(dir / "evil.vert", root / "Shaders/Escape.vert");
    fs::copy_file(root / "Shaders/Lit.frag", root / "Shaders/Escape.frag");
    fs::create_symlink(dir / "evil.png", root / "Textures/Escape.png");
    fs::copy_file(dir / "evil.png", root / "Textures/Red.png");
    std::ofstream(root / "Materials/EscapingShader.asset.json")
        << R"({"type": "Platform::Material", "shader": "Shaders/Escape"})";
    std::ofstream(root / "Materials/EscapingTexture.asset.json")
        << R"({"type": "Platform::Material", "texture": "Textures/Escape"})";
    std::ofstream(root / "Materials/Red.asset.json") << R"({"type": "Platform::Material", "texture": "Textures/Red"})";
  }
  // Removes the links themselves and not what they point at. The test's RenderWorld is a local of
  // the test body, so it is gone before its folder.
  ~LinkedFiles() override { fs::remove_all(dir); }
};

// Checks both ways a path comes in: from a material file, where the message names the file and the
// field, and from a Material filled in by code, where it can name just the texture.
TEST_F(LinkedFiles, LinksOutOfTheResourcesFolderAreRefusedForShadersAndTextures) {
  TestSupport::RenderWorld w{root.string()};
  struct Case {
    const char* material;
    const char* expected;
  } cases[] = {
      {"Materials/EscapingShader",
       "resources/Materials/EscapingShader.asset.json: /shader: 'Shaders/Escape.vert' resolves outside the resources "
       "folder"},
      {"Materials/EscapingTexture",
       "resources/Materials/EscapingTexture.asset.json: /texture: 'Textures/Escape.png' resolves outside the resources "
       "folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material);
    w.log.errors.clear();
    // A refused reference does not fail the load: the material still comes back, with one error
    // logged.
    ASSERT_NE(w.Res().Load<Material>(c.material), nullptr);
    ASSERT_EQ(w.log.errors.size(), 1u);
    EXPECT_EQ(w.log.errors[0], c.expected);
  }
  // The renderer itself goes through the same gate when a texture path comes from code.
  Material escaping;
  escaping.texture = "Textures/Escape";
  w.log.errors.clear();
  EXPECT_EQ(w.render->MaterialTexture(escaping), 0u);
  ASSERT_EQ(w.log.errors.size(), 1u);
  EXPECT_EQ(w.log.errors[0], "resources/Textures/Escape.png: resolves outside the resources folder");
  // The counterpart: the same image bytes as a regular file inside the folder give a texture, so
  // the 0 above comes from the link and not from the picture.
  auto* red = w.Res().Load<Material>("Materials/Red");
  ASSERT_NE(red, nullptr);
  EXPECT_NE(w.render->MaterialTexture(*red), 0u);
}

TEST(PngDecoding, DamagedImagesFailWithAReason) {
  // Works on its own copy of the good image, so one case's damage does not reach the next.
  auto patched = [](auto change) {
    std::vector<uint8_t> b = kRedPixel;
    change(b);
    return b;
  };
  // The offsets follow the PNG layout: a chunk is 4 bytes of length, 4 of type, its data and 4 of
  // checksum. The IDAT chunk at byte 33 holds 12 bytes, so its data starts at 41, which puts the
  // flipped byte 43 inside it, and the chunk ends at 33 + 8 + 12 + 4 = 57, the second cut. The
  // first cut leaves 45 - 33 = 12 bytes, all taken up by the length, type and checksum, hence "0
  // are left". The wide header brings its own matching checksum, so the size is what gets refused.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"cut inside the data", std::vector<uint8_t>(kRedPixel.begin(), kRedPixel.begin() + 45),
       "truncated: the IDAT chunk at byte 33 claims 12 bytes, 0 are left"},
      {"cut before the end chunk", std::vector<uint8_t>(kRedPixel.begin(), kRedPixel.begin() + 57),
       "truncated: the file ends without its IEND chunk"},
      {"a flipped bit", patched([](auto& b) { b[43] ^= 0x10; }), "the IDAT chunk at byte 33 fails its checksum"},
      {"not an image", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "not a PNG file"},
      {"an edge of 100000 pixels",
       patched([](auto& b) { std::copy(kWideHeader.begin(), kWideHeader.end(), b.begin() + 8); }),
       "image of 100000x1 pixels; edges of 1 to 8192 are supported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(DecodePng(c.bytes, "resources/Textures/Damaged.png", image, error));
    EXPECT_EQ(error, std::string("resources/Textures/Damaged.png: ") + c.reason);
  }
  // The undamaged bytes must decode, or the failures above would prove nothing. The result holds
  // four bytes a pixel.
  DecodedImage image;
  std::string error;
  ASSERT_TRUE(DecodePng(kRedPixel, "red", image, error)) << error;
  EXPECT_EQ(image.width, 1);
  EXPECT_EQ(image.rgba, (std::vector<uint8_t>{255, 0, 0, 255}));
}

}  // namespace

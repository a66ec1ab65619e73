// Damaged glTF models: every index, count and uri is checked before it is used, and the error names the
// file and the place.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/ModelLoader.h"

using namespace Platform;

namespace {

// One triangle: three float positions (36 bytes) and three 16-bit indices (6 bytes, 2 of padding).
const char* kTriangleData =
    "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAAAAAAIA/AAABAAIAAAA=";

// A valid one-triangle model with parts of it replaced by the case.
struct Model {
  std::string uri = kTriangleData;
  // 36 bytes of positions, 6 of indices and 2 of padding. It is text because Text() pastes it into
  // the JSON as it stands.
  std::string byteLength = "44";
  // Three elements of three 4-byte floats take 3 * 12 = 36 bytes, which fills positionView
  // exactly.
  std::string positionAccessor = R"({"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"})";
  std::string indexAccessor = R"({"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"})";
  std::string positionView = R"({"buffer": 0, "byteOffset": 0, "byteLength": 36})";
  std::string nodes = R"([{"mesh": 0}])";

  // The pieces are pasted in unescaped, so a case has to supply JSON that parses. Accessor 0 stays
  // the positions and accessor 1 the indices; the places named in the expected errors rely on that
  // order.
  std::string Text() const {
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": )" + nodes +
           R"(, "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}], "accessors": [)" +
           positionAccessor + ", " + indexAccessor + R"(], "bufferViews": [)" + positionView +
           R"(, {"buffer": 0, "byteOffset": 36, "byteLength": 6}], "buffers": [{"uri": ")" + uri +
           R"(", "byteLength": )" + byteLength + "}]}";
  }
};

// The text is parsed from memory, so the folder that uris start from, the resources root and the
// name shown in errors are passed in by hand.
std::unique_ptr<Mesh> LoadText(const std::string& text, std::string& error) {
  const std::string root = DUSTOPOLIS_TEST_DATA_DIR "/render/resources";
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  return ModelLoader::LoadFromMemory({bytes, text.size()}, root + "/Models", root, "resources/Models/Damaged.gltf",
                                     error);
}

// If the fixture itself were broken, the cases below could fail to load for a reason other than
// their own damage.
TEST(ModelLoader, TheUndamagedFixtureLoads) {
  std::string error;
  auto mesh = LoadText(Model{}.Text(), error);
  ASSERT_NE(mesh, nullptr) << error;
  EXPECT_EQ(mesh->indices.size(), 3u);
}

TEST(ModelLoader, DamagedIndicesCountsAndUrisFailNamingTheFileAndPlace) {
  struct Case {
    const char* what;
    Model model;
    const char* expected;
  };
  std::vector<Case> cases;
  // Each case starts from a fresh valid model and changes one piece, so the expected error can be
  // traced to that piece alone.
  auto add = [&](const char* what, auto change, const char* expected) {
    Model m;
    change(m);
    cases.push_back({what, m, expected});
  };
  add(
      "accessor with a missing buffer view",
      [](Model& m) { m.positionAccessor = R"({"bufferView": 7, "componentType": 5126, "count": 3, "type": "VEC3"})"; },
      "/accessors/0/bufferView: no buffer view 7");
  add(
      "buffer view with a missing buffer", [](Model& m) { m.positionView = R"({"buffer": 3, "byteLength": 36})"; },
      "/bufferViews/0/buffer: no buffer 3");
  add(
      "count far beyond the buffer",
      [](Model& m) {
        // 10^12 elements of 12 bytes would need 1.2 * 10^13 bytes from a view of 36, and the count
        // itself does not fit in 32 bits.
        m.positionAccessor = R"({"bufferView": 0, "componentType": 5126, "count": 1000000000000, "type": "VEC3"})";
      },
      "/accessors/0/count: 1000000000000 elements do not fit in buffer view 0");
  // With no view there is no byte length to hold the count against, so this needs a check of its
  // own.
  add(
      "huge count without a buffer view",
      [](Model& m) { m.positionAccessor = R"({"componentType": 5126, "count": 1000000000000, "type": "VEC3"})"; },
      "/accessors/0/count: 1000000000000 elements without a buffer view");
  // 40 + 36 = 76 bytes, past the buffer's 44.
  add(
      "buffer view past its buffer",
      [](Model& m) { m.positionView = R"({"buffer": 0, "byteOffset": 40, "byteLength": 36})"; },
      "/bufferViews/0: reaches past the end of buffer 0");
  // A size check alone would let this pass: at stride 4 the last element ends at 2 * 4 + 12 = 20,
  // within the 36 bytes.
  add(
      "stride shorter than an element",
      [](Model& m) { m.positionView = R"({"buffer": 0, "byteLength": 36, "byteStride": 4})"; },
      "/bufferViews/0/byteStride: smaller than one element");
  add(
      "index accessor past its view",
      [](Model& m) {
        // 2 + 6 = 8 bytes overrun the 6-byte view, yet 36 + 8 = 44 still lies inside the buffer,
        // so the check has to be made against the view.
        m.indexAccessor = R"({"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR", "byteOffset": 2})";
      },
      "/accessors/1/count: 3 elements do not fit");
  // Two positions leave 0 and 1 as valid indices, while the index data still names vertex 2.
  add(
      "index past the last vertex",
      [](Model& m) { m.positionAccessor = R"({"bufferView": 0, "componentType": 5126, "count": 2, "type": "VEC3"})"; },
      "/meshes/0/primitives/0/indices: index 2 is past the last vertex");
  add(
      "node cycle", [](Model& m) { m.nodes = R"([{"mesh": 0, "children": [0]}])"; }, "/nodes/0: reached twice");
  // There is no cycle here, but node 1 would be visited twice and its mesh added twice.
  add(
      "shared child multiplying the mesh", [](Model& m) { m.nodes = R"([{"children": [1, 1]}, {"mesh": 0}])"; },
      "/nodes/1: reached twice");
  // Four steps up from Models pass resources, render and the test data folder, and end above it.
  add(
      "uri up and out of the resources folder", [](Model& m) { m.uri = "../../../../CMakeLists.txt"; },
      "uri '../../../../CMakeLists.txt' leaves the resources folder");
  add(
      "absolute uri", [](Model& m) { m.uri = "/etc/passwd"; }, "uri '");
  // The tilde counts as an ordinary folder name, hence a missing file and not an escape from the
  // folder.
  add(
      "home folder uri is not expanded", [](Model& m) { m.uri = "~/.profile"; }, "uri '~/.profile': no such file");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(LoadText(c.model.Text(), error), nullptr);
    // A result of 0 from rfind with position 0 means that the error begins with the file name.
    EXPECT_EQ(error.rfind("resources/Models/Damaged.gltf: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace

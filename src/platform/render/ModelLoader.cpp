/*
 * Reads glTF models, text or binary, into a single mesh with one submesh per material in use. The
 * library parses the file and fetches its buffers through a gate that keeps them inside the
 * resources folder. The node tree is then walked from the scene's roots, and each triangle
 * primitive is checked, converted and merged into a part kept by material. Finally the parts are
 * joined in order of material index. The first problem ends the load with one error line that
 * names the place in the file.
 */
#include "platform/render/ModelLoader.h"

#ifndef DUSTOPOLIS_NO_MODEL_FILES
#include <tiny_gltf.h>
#endif

#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>

#include "platform/core/World.h"
#include "platform/file/ReadFile.h"
#include "platform/resources/Resources.h"

namespace Platform::ModelLoader {

namespace {

namespace fs = std::filesystem;

// Largest file a model may read, its buffers included.
constexpr size_t kMaxModelFileBytes = size_t{256} << 20;

}  // namespace

#ifndef DUSTOPOLIS_NO_MODEL_FILES
namespace {

// Elements an accessor without a buffer view may claim (it reads as zeros, so only its count costs).
constexpr size_t kMaxZeroElements = size_t{1} << 22;
// Deepest node chain; real models nest a few dozen levels at most.
constexpr int kMaxNodeDepth = 256;

// Checked access to the accessors of a parsed model. It borrows the model, the error string and
// the display name, so all three must outlive it.
struct Reader {
  const tinygltf::Model& model;
  std::string& error;
  const std::string& display;

  // Returns false so that callers can report and leave in one statement.
  bool Fail(const std::string& pointer, const std::string& reason) {
    error = display + ": " + pointer + ": " + reason;
    return false;
  }

  // The bytes of accessor i after every index and size in its way was checked: its first element,
  // element size, stride and count. An accessor without a buffer view has no bytes (base stays null).
  struct Span {
    const unsigned char* base = nullptr;
    size_t element = 0, stride = 0, count = 0;
    int componentType = 0, components = 0, componentSize = 0;
    bool normalized = false;
  };
  // from: the pointer of the reference, named when the accessor itself is missing.
  bool Locate(int accessorIndex, const std::string& from, int wantMin, int wantMax, Span& s) {
    const std::string at = "/accessors/" + std::to_string(accessorIndex);
    if (accessorIndex < 0 || static_cast<size_t>(accessorIndex) >= model.accessors.size())
      return Fail(from, "no accessor " + std::to_string(accessorIndex));
    // From here on messages point at the accessor itself, as the reference to it has proved good.
    const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(accessorIndex)];
    s.components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    if (s.components < wantMin || s.components > wantMax)
      return Fail(at + "/type", "has " + std::to_string(s.components) + " components, expected " +
                                    std::to_string(wantMin) +
                                    (wantMax != wantMin ? " to " + std::to_string(wantMax) : ""));
    s.componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (s.componentSize <= 0) return Fail(at + "/componentType", "unknown component type");
    s.componentType = a.componentType;
    s.normalized = a.normalized;
    s.count = a.count;
    s.element = static_cast<size_t>(s.componentSize) * static_cast<size_t>(s.components);
    if (a.bufferView < 0) {
      // No bytes back this count, so without a limit a tiny file could demand any amount of
      // memory.
      if (s.count > kMaxZeroElements)
        return Fail(at + "/count", std::to_string(s.count) + " elements without a buffer view");
      return true;
    }
    if (static_cast<size_t>(a.bufferView) >= model.bufferViews.size())
      return Fail(at + "/bufferView", "no buffer view " + std::to_string(a.bufferView));
    const std::string viewAt = "/bufferViews/" + std::to_string(a.bufferView);
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size())
      return Fail(viewAt + "/buffer", "no buffer " + std::to_string(view.buffer));
    const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
    // The offset is tested first, so the subtraction cannot wrap below zero.
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
      return Fail(viewAt, "reaches past the end of buffer " + std::to_string(view.buffer));
    // A stride of 0 means tightly packed elements; a larger one steps over data interleaved with
    // them.
    s.stride = view.byteStride ? view.byteStride : s.element;
    if (s.stride < s.element) return Fail(viewAt + "/byteStride", "smaller than one element of " + at);
    // Checked before anything is sized by the count: a count is only a claim until the bytes are there.
    if (s.count > 0) {
      // The last element needs only its own size, not a full stride. With 100 bytes available,
      // 12-byte elements and stride 16, (100 - 12) / 16 = 5, so six elements fit and a seventh is
      // refused. Dividing instead of multiplying keeps a huge count from overflowing.
      const size_t avail = a.byteOffset <= view.byteLength ? view.byteLength - a.byteOffset : 0;
      if (avail < s.element || (s.count - 1) > (avail - s.element) / s.stride)
        return Fail(at + "/count",
                    std::to_string(s.count) + " elements do not fit in buffer view " + std::to_string(a.bufferView));
    }
    // Points into the model's own buffer, so the span is good only while the model lives
    // unchanged.
    s.base = data.data() + view.byteOffset + a.byteOffset;
    return true;
  }

  // Element i of an accessor as up to 4 floats (normalised integers scaled to 0..1).
  bool Read(int accessorIndex, const std::string& from, std::vector<Vector4>& out, int wantMin, int wantMax) {
    Span s;
    if (!Locate(accessorIndex, from, wantMin, wantMax, s)) return false;
    out.assign(s.count, Vector4{0, 0, 0, 1});
    if (!s.base) return true;  // all zeros by the format's rule
    for (size_t i = 0; i < s.count; ++i) {
      const unsigned char* p = s.base + s.stride * i;
      // Components the accessor lacks keep these values, so a colour with three components gets
      // alpha 1.
      float v[4] = {0, 0, 0, 1};
      for (int c = 0; c < s.components; ++c) {
        const unsigned char* q = p + c * s.componentSize;
        switch (s.componentType) {
          // Copied bytewise here and below, because offset and stride may put a value at an
          // address its type is not aligned to.
          case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v[c], q, 4); break;
          // A normalised byte of 51 becomes 0.2; without the flag it stays 51.
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v[c] = s.normalized ? *q / 255.0f : *q; break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t u;
            std::memcpy(&u, q, 2);
            v[c] = s.normalized ? u / 65535.0f : u;
            break;
          }
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t u;
            std::memcpy(&u, q, 4);
            v[c] = static_cast<float>(u);
            break;
          }
          default:
            return Fail("/accessors/" + std::to_string(accessorIndex) + "/componentType", "unsupported component type");
        }
      }
      out[i] = {v[0], v[1], v[2], v[3]};
    }
    return true;
  }

  // Indices as integers: through floats they would lose precision past 2^24.
  bool ReadIndices(int accessorIndex, const std::string& from, std::vector<uint32_t>& out) {
    Span s;
    if (!Locate(accessorIndex, from, 1, 1, s)) return false;
    // Without a buffer view every index is 0.
    out.assign(s.count, 0u);
    if (!s.base) return true;
    for (size_t i = 0; i < s.count; ++i) {
      const unsigned char* q = s.base + s.stride * i;
      switch (s.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out[i] = *q; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t u;
          std::memcpy(&u, q, 2);
          out[i] = u;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&out[i], q, 4); break;
        default:
          return Fail("/accessors/" + std::to_string(accessorIndex) + "/componentType",
                      "indices must be unsigned bytes, shorts or ints");
      }
    }
    return true;
  }
};

// A full matrix takes precedence over separate translation, rotation and scale. Parts the node
// leaves out keep their starting values.
Matrix4x4 NodeMatrix(const tinygltf::Node& n) {
  Matrix4x4 m;
  if (n.matrix.size() == 16) {
    // glTF lists a matrix column by column, and m.m is indexed column first as well, so element 12
    // lands in m.m[3][0], the x translation.
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) m.m[c][r] = static_cast<float>(n.matrix[static_cast<size_t>(c * 4 + r)]);
    return m;
  }
  Vector3 t, s{1, 1, 1};
  Quaternion q;
  if (n.translation.size() == 3) t = {float(n.translation[0]), float(n.translation[1]), float(n.translation[2])};
  if (n.scale.size() == 3) s = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
  if (n.rotation.size() == 4)
    q = {float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]), float(n.rotation[3])};
  return Matrix4x4::TRS(t, q, s);
}

// Walks the node tree and gathers its triangles by material. A false return means that error,
// which belongs to the caller, already holds the complete message.
struct Builder {
  const tinygltf::Model& model;
  std::string& error;
  std::string display;
  // A sorted map: materials -1, 0 and 2 become submeshes 0, 1 and 2 in that order, whichever was
  // met first.
  std::map<int, Mesh> parts;  // by material index (-1: none)
  // Sized from model, which is declared before it and so already bound when this initialiser runs.
  std::vector<bool> visited = std::vector<bool>(model.nodes.size(), false);

  // Adds one primitive, placed by m, to the part of its material. Nothing reaches that part until
  // the whole primitive has been checked.
  bool AddPrimitive(const tinygltf::Primitive& prim, const Matrix4x4& m, const std::string& where) {
    // Returning true skips the primitive while the rest of the model still loads.
    if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES) return true;  // points and lines: not drawn
    Reader rd{model, error, display};
    auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) {
      error = display + ": " + where + "/attributes: no POSITION attribute";
      return false;
    }
    std::vector<Vector4> p, n, uv, col;
    const std::string attributes = where + "/attributes/";
    if (!rd.Read(pos->second, attributes + "POSITION", p, 3, 3)) return false;
    // These attributes may be missing, but one that is present and unreadable fails the model.
    for (auto [name, out, lo, hi] :
         {std::tuple{"NORMAL", &n, 3, 3}, {"TEXCOORD_0", &uv, 2, 2}, {"COLOR_0", &col, 3, 4}})
      if (auto it = prim.attributes.find(name);
          it != prim.attributes.end() && !rd.Read(it->second, attributes + name, *out, lo, hi))
        return false;
    // The material's base colour is baked into the vertices and multiplied by their own colour:
    // 0.5 and 0.5 give 0.25. Beyond that, the material only decides the submesh.
    Color base;
    if (prim.material >= 0 && prim.material < static_cast<int>(model.materials.size())) {
      const auto& f = model.materials[static_cast<size_t>(prim.material)].pbrMetallicRoughness.baseColorFactor;
      if (f.size() == 4) base = {float(f[0]), float(f[1]), float(f[2]), float(f[3])};
    }
    Mesh part;
    for (size_t i = 0; i < p.size(); ++i) {
      MeshVertex v;
      v.position = p[i].xyz();
      if (i < n.size()) v.normal = n[i].xyz();
      // glTF counts v downwards from the top of the image, so it is turned round: 0.25 becomes
      // 0.75.
      if (i < uv.size()) v.uv = {uv[i].x, 1.0f - uv[i].y};
      v.color = base;
      if (i < col.size()) v.color = {base.r * col[i].x, base.g * col[i].y, base.b * col[i].z, base.a * col[i].w};
      part.vertices.push_back(v);
    }
    if (prim.indices >= 0) {
      std::vector<uint32_t> idx;
      if (!rd.ReadIndices(prim.indices, where + "/indices", idx)) return false;
      // Has to come before the flat-normal step, which looks vertices up by these indices
      // unchecked.
      for (const uint32_t k : idx)
        if (k >= part.vertices.size()) {
          error = display + ": " + where + "/indices: index " + std::to_string(k) + " is past the last vertex";
          return false;
        }
      part.indices = std::move(idx);
    } else {
      for (uint32_t i = 0; i < part.vertices.size(); ++i) part.indices.push_back(i);
    }
    // Drops an incomplete last triangle, so 8 indices become 6; the loop below reads three at a
    // time.
    part.indices.resize(part.indices.size() / 3 * 3);
    if (n.empty()) {
      // Flat normals, which suit the low-poly look anyway.
      std::vector<MeshVertex> flat;
      for (size_t t = 0; t < part.indices.size(); t += 3) {
        MeshVertex a = part.vertices[part.indices[t]], b = part.vertices[part.indices[t + 1]],
                   c = part.vertices[part.indices[t + 2]];
        // Taken in the file's counter-clockwise winding, before the mirroring, so it points
        // outward; Append then transforms it along with the positions. Each triangle gets three
        // vertices of its own, as a shared one could hold only one normal: a cube of 8 vertices
        // and 36 indices ends up with 36 vertices.
        const Vector3 fn = Vector3::Cross(b.position - a.position, c.position - a.position).Normalized();
        a.normal = b.normal = c.normal = fn;
        flat.push_back(a);
        flat.push_back(b);
        flat.push_back(c);
      }
      part.vertices = std::move(flat);
      part.indices.clear();
      for (uint32_t i = 0; i < part.vertices.size(); ++i) part.indices.push_back(i);
    }
    // glTF's +x is left of the model; ours is right: mirror x after placing the node.
    Matrix4x4 mirror;
    mirror.m[0][0] = -1;
    // Mirroring also turns the file's counter-clockwise triangles clockwise, the winding of the
    // built-in primitives. Passing false merges all primitives of one material into one range.
    parts[prim.material].Append(part, mirror * m, false);
    return true;
  }

  // Handles a node and then its children, handing down the combined matrix so that a child moves
  // with its parent. A root has depth 0.
  bool AddNode(int index, const Matrix4x4& parent, int depth) {
    if (index < 0 || index >= static_cast<int>(model.nodes.size())) {
      error = display + ": /nodes/" + std::to_string(index) + ": no such node";
      return false;
    }
    // Nodes form trees: a node reached twice is a cycle or a shared child, and sharing would let a small
    // file multiply its triangles without end.
    if (visited[static_cast<size_t>(index)]) {
      error = display + ": /nodes/" + std::to_string(index) + ": reached twice; nodes must form trees";
      return false;
    }
    // Each level is a recursive call, so the limit also bounds the use of the stack.
    if (depth > kMaxNodeDepth) {
      error = display + ": /nodes/" + std::to_string(index) + ": nested deeper than " + std::to_string(kMaxNodeDepth);
      return false;
    }
    // Set before going down to the children, so a cycle is caught as soon as it returns here.
    visited[static_cast<size_t>(index)] = true;
    const tinygltf::Node& node = model.nodes[static_cast<size_t>(index)];
    const Matrix4x4 m = parent * NodeMatrix(node);
    if (node.mesh >= 0) {
      if (node.mesh >= static_cast<int>(model.meshes.size())) {
        error = display + ": /nodes/" + std::to_string(index) + "/mesh: no mesh " + std::to_string(node.mesh);
        return false;
      }
      const auto& prims = model.meshes[static_cast<size_t>(node.mesh)].primitives;
      for (size_t i = 0; i < prims.size(); ++i)
        if (!AddPrimitive(prims[i], m, "/meshes/" + std::to_string(node.mesh) + "/primitives/" + std::to_string(i)))
          return false;
    }
    for (int child : node.children)
      if (!AddNode(child, m, depth + 1)) return false;
    return true;
  }
};

}  // namespace

namespace {

// What a model file may open by uri: regular files under the resources folder, links followed. The
// library's own file access would also expand "~" and environment variables in a uri.
struct FileGate {
  // Must be in canonical form, since Allows compares it with canonical paths part by part.
  fs::path root;
  std::string baseDir;
  std::string problem;  // the first refused or missing uri, for the error line

  // Turns the path the library built back into what the model file says: with the base folder
  // Models, Models/car.bin becomes car.bin.
  std::string Uri(const std::string& path) const {
    return path.rfind(baseDir, 0) == 0 ? path.substr(std::min(path.size(), baseDir.size() + 1)) : path;
  }
  // Decides on the path with links and ".." resolved, so neither can lead out of the root
  // unnoticed. The first refusal is kept in problem, and later ones do not replace it.
  bool Allows(const std::string& path) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(fs::path(path), ec);
    const fs::path rel = real.lexically_relative(root);
    // An empty relative path means that the two share no root; a leading ".." means that the file
    // lies outside the folder.
    if (ec || rel.empty() || *rel.begin() == "..") {
      if (problem.empty()) problem = "uri '" + Uri(path) + "' leaves the resources folder";
      return false;
    }
    if (!fs::is_regular_file(real, ec)) {
      if (problem.empty()) problem = "uri '" + Uri(path) + "': no such file";
      return false;
    }
    return true;
  }

  // The library passes back the user pointer given to SetFsCallbacks, which is the gate.
  static bool Exists(const std::string& path, void* user) { return static_cast<FileGate*>(user)->Allows(path); }
  static std::string Expand(const std::string& path, void*) { return path; }
  static bool Read(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    auto* gate = static_cast<FileGate*>(user);
    // Asked again here, so a read is checked whether or not the library called Exists first.
    if (!gate->Allows(path)) return false;
    std::string reason;
    if (!ReadWholeFile(path, *out, reason, {.maxBytes = kMaxModelFileBytes})) {
      if (err) *err += "uri '" + gate->Uri(path) + "': " + reason + "\n";
      return false;
    }
    return true;
  }
  // Loading has nothing to write, so every attempt is refused.
  static bool Write(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }
};

// Only meshes are drawn: images are neither decoded nor kept.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  return true;
}

}  // namespace
#endif

// Relative uris start at baseDir, while rootDir bounds what may be opened. On failure the result
// is null and error is set.
std::unique_ptr<Mesh> LoadFromMemory(std::span<const uint8_t> bytes, const std::string& baseDir,
                                     const std::string& rootDir, const std::string& displayName, std::string& error) {
  // This limit also keeps the size within the unsigned int that the library takes.
  if (bytes.size() > kMaxModelFileBytes) {
    error = displayName + ": larger than " + std::to_string(kMaxModelFileBytes >> 20) + " MB";
    return nullptr;
  }
#ifdef DUSTOPOLIS_NO_MODEL_FILES
  (void)baseDir;
  (void)rootDir;
  error = displayName + ": this build reads no glTF models";
  return nullptr;
#else
  std::error_code ec;
  // The base folder is brought to normal form and loses its trailing slashes below, so that Uri
  // can match it as a prefix and cut exactly one separator.
  FileGate gate{fs::weakly_canonical(fs::path(rootDir), ec), fs::path(baseDir).lexically_normal().string(), {}};
  while (gate.baseDir.size() > 1 && gate.baseDir.back() == '/') gate.baseDir.pop_back();
  tinygltf::TinyGLTF gltf;
  // The library keeps a pointer to the gate, which therefore has to stay alive and in place for
  // the whole load.
  gltf.SetFsCallbacks({&FileGate::Exists, &FileGate::Expand, &FileGate::Read, &FileGate::Write, &gate});
  gltf.SetImageLoader(&SkipImage, nullptr);
  tinygltf::Model model;
  std::string err, warn;
  // The format is told by the first four bytes, not by the file's suffix.
  const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  const auto length = static_cast<unsigned int>(bytes.size());
  const bool ok = binary ? gltf.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), length, gate.baseDir)
                         : gltf.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                                    length, gate.baseDir);
  // Looked at before ok, because it names the uri at fault, and because a refused file fails the
  // model even where the library itself carries on.
  if (!gate.problem.empty()) {
    error = displayName + ": " + gate.problem;
    return nullptr;
  }
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    // Several messages are joined with spaces, since the caller expects a single line.
    for (char& c : err)
      if (c == '\n') c = ' ';
    error = displayName + ": " + (err.empty() ? "not a glTF 2.0 model" : err);
    return nullptr;
  }
  // The builder writes straight into the caller's error, so a failed node needs only a null return
  // below.
  Builder b{model, error, displayName, {}};
  std::vector<int> roots;
  // If the file names no default scene, the first one is used.
  const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
  if (scene < static_cast<int>(model.scenes.size())) {
    roots = model.scenes[static_cast<size_t>(scene)].nodes;
  } else {
    for (int i = 0; i < static_cast<int>(model.nodes.size()); ++i) roots.push_back(i);
  }
  for (int r : roots)
    if (!b.AddNode(r, Matrix4x4::Identity(), 0)) return nullptr;
  auto mesh = std::make_unique<Mesh>();
  // The parts are already placed and mirrored, so they are joined with the identity matrix, each
  // starting a new submesh.
  for (auto& [material, part] : b.parts) mesh->Append(part, Matrix4x4::Identity(), true);
  // Reached, for example, when a model holds only points or lines, which were skipped without an
  // error.
  if (mesh->indices.empty()) {
    error = displayName + ": no triangles to draw";
    return nullptr;
  }
  return mesh;
#endif
}

// Uses the file's own folder as the base for its uris, so buffers stored beside the model are
// found.
std::unique_ptr<Mesh> Load(const std::string& file, const std::string& displayName, const std::string& rootDir,
                           std::string& error) {
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!ReadWholeFile(file, bytes, reason, {.maxBytes = kMaxModelFileBytes})) {
    error = displayName + ": " + reason;
    return nullptr;
  }
  return LoadFromMemory(bytes, fs::path(file).parent_path().string(), rootDir, displayName, error);
}

namespace {
// Carries the finished mesh from the decoding step to the step that hands it over as an asset.
struct DecodedMesh : DecodedResource {
  std::unique_ptr<Mesh> mesh;
};
}  // namespace

// Registers the same pair of functions for both suffixes, as the format is recognised from the
// content. Without a Resources object in the world it does nothing.
void Install(World& world) {
  auto* res = world.Get<Resources>();
  if (!res) return;
  for (const char* suffix : {".gltf", ".glb"}) {
    // The folder is fixed when the loaders are installed; decoding may not read the world.
    res->AddLoader({suffix,
                    [root = world.ResourcesRoot()](const std::string& file, const std::string& display,
                                                   std::string& error) -> std::unique_ptr<DecodedResource> {
                      auto d = std::make_unique<DecodedMesh>();
                      d->mesh = Load(file, display, root, error);
                      // Load has already filled in error, so null is enough to report the failure.
                      if (!d->mesh) return nullptr;
                      return d;
                    },
                    [](World&, const std::string&, const std::string&, std::unique_ptr<DecodedResource> d, std::string&)
                        -> std::unique_ptr<Asset> { return std::move(static_cast<DecodedMesh*>(d.get())->mesh); }});
  }
}

}  // namespace Platform::ModelLoader

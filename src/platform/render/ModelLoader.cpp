#include "platform/render/ModelLoader.h"

#include <tiny_gltf.h>

#include <map>

#include "platform/core/World.h"
#include "platform/resources/Resources.h"

namespace Platform::ModelLoader {

namespace {

struct Reader {
  const tinygltf::Model& model;
  std::string& error;
  std::string where;

  // Element i of an accessor as up to 4 floats (normalised integers scaled to 0..1).
  bool Read(int accessorIndex, std::vector<Vector4>& out, int wantMin, int wantMax) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) {
      error = where + ": accessor " + std::to_string(accessorIndex) + " does not exist";
      return false;
    }
    const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(accessorIndex)];
    const int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    if (comps < wantMin || comps > wantMax) {
      error = where + ": accessor " + std::to_string(accessorIndex) + " has " + std::to_string(comps) + " components";
      return false;
    }
    out.assign(a.count, Vector4{0, 0, 0, 1});
    if (a.bufferView < 0) return true;  // all zeros by the format's rule
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(a.bufferView)];
    const tinygltf::Buffer& buf = model.buffers[static_cast<size_t>(view.buffer)];
    const int csize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (csize <= 0) {
      error = where + ": accessor " + std::to_string(accessorIndex) + " has an unknown component type";
      return false;
    }
    const size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(csize * comps);
    const size_t start = view.byteOffset + a.byteOffset;
    if (a.count > 0 && start + stride * (a.count - 1) + static_cast<size_t>(csize * comps) > buf.data.size()) {
      error = where + ": accessor " + std::to_string(accessorIndex) + " reads past the end of its buffer";
      return false;
    }
    for (size_t i = 0; i < a.count; ++i) {
      const unsigned char* p = buf.data.data() + start + stride * i;
      float v[4] = {0, 0, 0, 1};
      for (int c = 0; c < comps; ++c) {
        const unsigned char* q = p + c * csize;
        switch (a.componentType) {
          case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v[c], q, 4); break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v[c] = a.normalized ? *q / 255.0f : *q; break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t s;
            std::memcpy(&s, q, 2);
            v[c] = a.normalized ? s / 65535.0f : s;
            break;
          }
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t s;
            std::memcpy(&s, q, 4);
            v[c] = static_cast<float>(s);
            break;
          }
          default: {
            error = where + ": accessor " + std::to_string(accessorIndex) + " has an unsupported component type";
            return false;
          }
        }
      }
      out[i] = {v[0], v[1], v[2], v[3]};
    }
    return true;
  }
};

Matrix4x4 NodeMatrix(const tinygltf::Node& n) {
  Matrix4x4 m;
  if (n.matrix.size() == 16) {
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) m.m[c][r] = static_cast<float>(n.matrix[static_cast<size_t>(c * 4 + r)]);
    return m;
  }
  Vector3 t, s{1, 1, 1};
  Quaternion q;
  if (n.translation.size() == 3) t = {float(n.translation[0]), float(n.translation[1]), float(n.translation[2])};
  if (n.scale.size() == 3) s = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
  if (n.rotation.size() == 4) q = {float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]), float(n.rotation[3])};
  return Matrix4x4::TRS(t, q, s);
}

struct Builder {
  const tinygltf::Model& model;
  std::string& error;
  std::string display;
  std::map<int, Mesh> parts;  // by material index (-1: none)

  bool AddPrimitive(const tinygltf::Primitive& prim, const Matrix4x4& m, const std::string& where) {
    if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES) return true;  // points and lines: not drawn
    Reader rd{model, error, where};
    auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) {
      error = where + ": no POSITION attribute";
      return false;
    }
    std::vector<Vector4> p, n, uv, col;
    if (!rd.Read(pos->second, p, 3, 3)) return false;
    if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end() && !rd.Read(it->second, n, 3, 3)) return false;
    if (auto it = prim.attributes.find("TEXCOORD_0"); it != prim.attributes.end() && !rd.Read(it->second, uv, 2, 2)) return false;
    if (auto it = prim.attributes.find("COLOR_0"); it != prim.attributes.end() && !rd.Read(it->second, col, 3, 4)) return false;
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
      if (i < uv.size()) v.uv = {uv[i].x, 1.0f - uv[i].y};
      v.color = base;
      if (i < col.size()) v.color = {base.r * col[i].x, base.g * col[i].y, base.b * col[i].z, base.a * col[i].w};
      part.vertices.push_back(v);
    }
    if (prim.indices >= 0) {
      std::vector<Vector4> idx;
      if (!rd.Read(prim.indices, idx, 1, 1)) return false;
      for (const Vector4& i : idx) {
        const auto k = static_cast<uint32_t>(i.x);
        if (k >= part.vertices.size()) {
          error = where + ": index " + std::to_string(k) + " is past the last vertex";
          return false;
        }
        part.indices.push_back(k);
      }
    } else {
      for (uint32_t i = 0; i < part.vertices.size(); ++i) part.indices.push_back(i);
    }
    part.indices.resize(part.indices.size() / 3 * 3);
    if (n.empty()) {
      // Flat normals, which suit the low-poly look anyway.
      std::vector<MeshVertex> flat;
      for (size_t t = 0; t < part.indices.size(); t += 3) {
        MeshVertex a = part.vertices[part.indices[t]], b = part.vertices[part.indices[t + 1]], c = part.vertices[part.indices[t + 2]];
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
    parts[prim.material].Append(part, mirror * m, false);
    return true;
  }

  bool AddNode(int index, const Matrix4x4& parent, int depth) {
    if (index < 0 || index >= static_cast<int>(model.nodes.size()) || depth > 64) {
      error = display + ": /nodes/" + std::to_string(index) + ": missing node or a cycle";
      return false;
    }
    const tinygltf::Node& node = model.nodes[static_cast<size_t>(index)];
    const Matrix4x4 m = parent * NodeMatrix(node);
    if (node.mesh >= 0) {
      if (node.mesh >= static_cast<int>(model.meshes.size())) {
        error = display + ": /nodes/" + std::to_string(index) + "/mesh: no mesh " + std::to_string(node.mesh);
        return false;
      }
      const auto& prims = model.meshes[static_cast<size_t>(node.mesh)].primitives;
      for (size_t i = 0; i < prims.size(); ++i)
        if (!AddPrimitive(prims[i], m, display + ": /meshes/" + std::to_string(node.mesh) + "/primitives/" + std::to_string(i)))
          return false;
    }
    for (int child : node.children)
      if (!AddNode(child, m, depth + 1)) return false;
    return true;
  }
};

}  // namespace

std::unique_ptr<Mesh> Load(const std::string& file, const std::string& displayName, std::string& error) {
  tinygltf::TinyGLTF gltf;
  tinygltf::Model model;
  std::string err, warn;
  const bool binary = file.size() >= 4 && file.compare(file.size() - 4, 4, ".glb") == 0;
  const bool ok = binary ? gltf.LoadBinaryFromFile(&model, &err, &warn, file) : gltf.LoadASCIIFromFile(&model, &err, &warn, file);
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    for (char& c : err)
      if (c == '\n') c = ' ';
    error = displayName + ": " + (err.empty() ? "not a glTF 2.0 model" : err);
    return nullptr;
  }
  Builder b{model, error, displayName, {}};
  std::vector<int> roots;
  const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
  if (scene < static_cast<int>(model.scenes.size())) {
    roots = model.scenes[static_cast<size_t>(scene)].nodes;
  } else {
    for (int i = 0; i < static_cast<int>(model.nodes.size()); ++i) roots.push_back(i);
  }
  for (int r : roots)
    if (!b.AddNode(r, Matrix4x4::Identity(), 0)) return nullptr;
  auto mesh = std::make_unique<Mesh>();
  for (auto& [material, part] : b.parts) mesh->Append(part, Matrix4x4::Identity(), true);
  if (mesh->indices.empty()) {
    error = displayName + ": no triangles to draw";
    return nullptr;
  }
  return mesh;
}

namespace {
struct DecodedMesh : DecodedResource {
  std::unique_ptr<Mesh> mesh;
};
}  // namespace

void Install(World& world) {
  auto* res = world.Get<Resources>();
  if (!res) return;
  for (const char* suffix : {".gltf", ".glb"}) {
    res->AddLoader({suffix,
                    [](const std::string& file, const std::string& display,
                       std::string& error) -> std::unique_ptr<DecodedResource> {
                      auto d = std::make_unique<DecodedMesh>();
                      d->mesh = Load(file, display, error);
                      if (!d->mesh) return nullptr;
                      return d;
                    },
                    [](World&, const std::string&, const std::string&, std::unique_ptr<DecodedResource> d,
                       std::string&) -> std::unique_ptr<Asset> { return std::move(static_cast<DecodedMesh*>(d.get())->mesh); }});
  }
}

}  // namespace Platform::ModelLoader

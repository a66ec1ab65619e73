/*
 * Builds the basic shapes from three helpers: flat quads, surfaces turned around the y axis, and
 * flat round caps. Each helper appends to the mesh it is given, offsetting its indices by the
 * vertices already there, so a shape is a sequence of such calls. Finish must come last, since it
 * computes the bounds. Register puts a fixed set of these shapes into a world's assets under
 * shared paths.
 */
#include "platform/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace Platform::Primitives {

namespace {

// Winding: for every triangle (a, b, c), cross(b - a, c - a) points into the mesh. With our y-up,
// z-forward, x-right axes that is clockwise seen from outside, the same as imported models after their
// x axis is mirrored.
constexpr float kPi = Mathf::PI;

// The corners must run a, b, c, d in the winding described above; the face is split along the line
// from a to c. Its four vertices are its own, so neighbouring faces keep separate normals and a
// hard edge.
void Quad(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& n) {
  const auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, {0, 0}, {}});
  m.vertices.push_back({b, n, {1, 0}, {}});
  m.vertices.push_back({c, n, {1, 1}, {}});
  m.vertices.push_back({d, n, {0, 1}, {}});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// MarkChanged sets the bounds, which the helpers leave untouched while they push vertices.
std::unique_ptr<Mesh> Finish(std::unique_ptr<Mesh> m) {
  m->MarkChanged();
  return m;
}

// Surface of revolution around y from a profile of (radius, y, normal radial, normal y) points.
struct ProfilePoint {
  // The normal (nr, ny) may have any length above zero, as Lathe normalises it after turning it.
  float r, y, nr, ny;
};
// The profile needs at least two points, since the texture coordinate divides by its size less
// one, and must run from low y to high y, or the triangles would face inward. Segments must be
// above zero. Angle 0 lies on +z and grows towards +x.
void Lathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
  const auto base = static_cast<uint32_t>(m.vertices.size());
  // One column more than there are segments: the first and last share a position but carry u = 0
  // and u = 1, so a texture does not run backwards across the seam.
  const int cols = segments + 1;
  for (size_t p = 0; p < profile.size(); ++p) {
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float cx = std::sin(a), cz = std::cos(a);
      const ProfilePoint& q = profile[p];
      m.vertices.push_back({{q.r * cx, q.y, q.r * cz},
                            Vector3{q.nr * cx, q.ny, q.nr * cz}.Normalized(),
                            {static_cast<float>(s) / static_cast<float>(segments),
                             static_cast<float>(p) / static_cast<float>(profile.size() - 1)},
                            {}});
    }
  }
  for (size_t p = 0; p + 1 < profile.size(); ++p)
    for (int s = 0; s < segments; ++s) {
      const uint32_t i0 = base + static_cast<uint32_t>(p * cols + s), i1 = i0 + 1;
      const uint32_t j0 = i0 + static_cast<uint32_t>(cols), j1 = j0 + 1;
      for (uint32_t i : {i0, j1, i1, i0, j0, j1}) m.indices.push_back(i);
    }
}

// A fan around a centre vertex. The rim repeats positions of the side wall because it needs the
// cap's own normal. The flag up turns the winding as well as the normal, so both caps face
// outward.
void Disc(Mesh& m, float radius, float y, bool up, int segments) {
  const auto centre = static_cast<uint32_t>(m.vertices.size());
  const Vector3 n{0, up ? 1.0f : -1.0f, 0};
  m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}, {}});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    m.vertices.push_back({{radius * std::sin(a), y, radius * std::cos(a)},
                          n,
                          {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)},
                          {}});
  }
  for (int s = 0; s < segments; ++s) {
    const uint32_t a = centre + 1 + static_cast<uint32_t>(s), b = a + 1;
    if (up) {
      for (uint32_t i : {centre, b, a}) m.indices.push_back(i);
    } else {
      for (uint32_t i : {centre, a, b}) m.indices.push_back(i);
    }
  }
}

}  // namespace

// Six separate quads give 24 vertices and 36 indices; sharing the eight corners would smooth the
// normals over the edges.
std::unique_ptr<Mesh> Box(const Vector3& size) {
  auto m = std::make_unique<Mesh>();
  const Vector3 h = size * 0.5f;
  const float x = h.x, y = h.y, z = h.z;
  Quad(*m, {x, -y, -z}, {x, -y, z}, {x, y, z}, {x, y, -z}, {1, 0, 0});
  Quad(*m, {-x, -y, z}, {-x, -y, -z}, {-x, y, -z}, {-x, y, z}, {-1, 0, 0});
  Quad(*m, {-x, y, -z}, {x, y, -z}, {x, y, z}, {-x, y, z}, {0, 1, 0});
  Quad(*m, {-x, -y, z}, {x, -y, z}, {x, -y, -z}, {-x, -y, -z}, {0, -1, 0});
  Quad(*m, {x, -y, z}, {-x, -y, z}, {-x, y, z}, {x, y, z}, {0, 0, 1});
  Quad(*m, {-x, -y, -z}, {x, -y, -z}, {x, y, -z}, {-x, y, -z}, {0, 0, -1});
  return Finish(std::move(m));
}

// Lays a grid over each face of the sharp box, then pulls every grid point onto the rounded
// surface. The sides must be above zero, because the texture coordinates divide by them.
std::unique_ptr<Mesh> RoundedBox(const Vector3& size, float radius, int segments) {
  auto m = std::make_unique<Mesh>();
  const Vector3 h = size * 0.5f;
  const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  // Half extents of the inner box, whose surface lies r inside the outer one.
  const Vector3 a{h.x - r, h.y - r, h.z - r};
  segments = std::max(1, segments);
  // Grid coordinates along one face axis: the rounded band, then the flat middle, then the other band.
  auto axis = [&](float half, float inner) {
    std::vector<float> v;
    // For half 0.5, inner 0.35 and two segments the coordinates are -0.5, -0.425, -0.35, 0.35,
    // 0.425 and 0.5, which makes 36 vertices per face.
    for (int k = 0; k <= segments; ++k) v.push_back(-half + (half - inner) * static_cast<float>(k) / segments);
    for (int k = 0; k <= segments; ++k) v.push_back(inner + (half - inner) * static_cast<float>(k) / segments);
    return v;
  };
  // Faces: normal axis, the two in-face axes (chosen so u x v = normal), sign.
  struct Face {
    int n, u, v;
    float sign;
  };
  // Because u x v is the outward normal, one index pattern winds all six faces correctly.
  const Face faces[6] = {{0, 1, 2, 1}, {0, 2, 1, -1}, {1, 2, 0, 1}, {1, 0, 2, -1}, {2, 0, 1, 1}, {2, 1, 0, -1}};
  for (const Face& f : faces) {
    const std::vector<float> us = axis(h[f.u], a[f.u]), vs = axis(h[f.v], a[f.v]);
    const auto base = static_cast<uint32_t>(m->vertices.size());
    const auto cols = static_cast<uint32_t>(us.size());
    for (size_t j = 0; j < vs.size(); ++j)
      for (size_t i = 0; i < us.size(); ++i) {
        Vector3 p;
        p[f.n] = f.sign * h[f.n];
        p[f.u] = us[i];
        p[f.v] = vs[j];
        // The nearest point of the inner box; the vertex lies r away from it, towards p. For the
        // unit box with radius 0.15, the corner 0.5 has q = 0.35 on each axis and moves to about
        // 0.437. Two faces meeting at an edge get the same positions and normals there, so the
        // shading stays smooth.
        const Vector3 q{std::clamp(p.x, -a.x, a.x), std::clamp(p.y, -a.y, a.y), std::clamp(p.z, -a.z, a.z)};
        Vector3 n = (p - q).Normalized();
        // With radius 0, p and q coincide and leave no direction, so the face's own normal is
        // used.
        if (n == Vector3{}) n[f.n] = f.sign;
        m->vertices.push_back({q + n * r, n, {(us[i] + h[f.u]) / (2 * h[f.u]), (vs[j] + h[f.v]) / (2 * h[f.v])}, {}});
      }
    for (uint32_t j = 0; j + 1 < vs.size(); ++j)
      for (uint32_t i = 0; i + 1 < cols; ++i) {
        const uint32_t i0 = base + j * cols + i, i1 = i0 + 1, j0 = i0 + cols, j1 = j0 + 1;
        for (uint32_t k : {i0, j1, i1, i0, j0, j1}) m->indices.push_back(k);
      }
  }
  return Finish(std::move(m));
}

// Wall and caps have separate rims: 12 segments give 26 wall vertices plus 14 for each cap.
std::unique_ptr<Mesh> Cylinder(float radius, float height, int segments) {
  auto m = std::make_unique<Mesh>();
  const float hy = height * 0.5f;
  Lathe(*m, {{radius, -hy, 1, 0}, {radius, hy, 1, 0}}, segments);
  Disc(*m, radius, hy, true, segments);
  Disc(*m, radius, -hy, false, segments);
  return Finish(std::move(m));
}

std::unique_ptr<Mesh> Tube(float radius, float height, int segments) {
  auto m = std::make_unique<Mesh>();
  const float hy = height * 0.5f;
  Lathe(*m, {{radius, -hy, 1, 0}, {radius, hy, 1, 0}}, segments);
  return Finish(std::move(m));
}

// Runs from the south pole to the north pole in rings + 1 rows. The pole rows are repeated points,
// which gives each column its own texture coordinate.
std::unique_ptr<Mesh> Sphere(float radius, int segments, int rings) {
  auto m = std::make_unique<Mesh>();
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    const float t = -kPi / 2 + kPi * static_cast<float>(i) / rings;
    profile.push_back({radius * std::cos(t), radius * std::sin(t), std::cos(t), std::sin(t)});
  }
  Lathe(*m, profile, segments);
  return Finish(std::move(m));
}

std::unique_ptr<Mesh> Capsule(float radius, float height, int segments, int rings) {
  auto m = std::make_unique<Mesh>();
  // Half the length of the straight part: radius 0.25 and height 1 give 0.25. A height below twice
  // the radius gives 0, so the result is a full sphere, taller than asked.
  const float half = std::max(0.0f, height * 0.5f - radius);
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    const float t = -kPi / 2 + kPi / 2 * static_cast<float>(i) / rings;
    profile.push_back({radius * std::cos(t), -half + radius * std::sin(t), std::cos(t), std::sin(t)});
  }
  // This cap starts with its own equator row; the wall is the strip between that row and the last
  // one of the lower cap.
  for (int i = 0; i <= rings; ++i) {
    const float t = kPi / 2 * static_cast<float>(i) / rings;
    profile.push_back({radius * std::cos(t), half + radius * std::sin(t), std::cos(t), std::sin(t)});
  }
  Lathe(*m, profile, segments);
  return Finish(std::move(m));
}

std::unique_ptr<Mesh> Cone(float radius, float height, int segments) {
  auto m = std::make_unique<Mesh>();
  const float hy = height * 0.5f;
  // Side normals lean up by the slope; the apex ring is a point repeated per segment.
  Lathe(*m, {{radius, -hy, height, radius}, {0, hy, height, radius}}, segments);
  Disc(*m, radius, -hy, false, segments);
  return Finish(std::move(m));
}

std::unique_ptr<Mesh> Plane(float width, float depth) {
  auto m = std::make_unique<Mesh>();
  const float x = width * 0.5f, z = depth * 0.5f;
  Quad(*m, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {0, 1, 0});
  return Finish(std::move(m));
}

// Can be called again: a path that already holds an asset is kept, and its mesh is not even built.
void Register(World& world) {
  struct Entry {
    const char* name;
    // A plain function pointer, which the lambdas without captures convert to; they also supply
    // the sizes and default arguments.
    std::unique_ptr<Mesh> (*make)();
  };
  const Entry entries[] = {
      // Tessellated for objects a few dozen pixels tall: software rasterisers pay for every vertex.
      {"Box", [] { return Box(); }},
      {"RoundedBox",
       [] {
         return RoundedBox({1, 1, 1}, 0.15f, 2);
       }},
      {"Cylinder", [] { return Cylinder(0.5f, 1.0f, 12); }},
      {"Sphere", [] { return Sphere(0.5f, 12, 8); }},
      {"Capsule", [] { return Capsule(); }},
      {"Cone", [] { return Cone(0.5f, 1.0f, 12); }},
      {"Plane", [] { return Plane(); }},
      // The humanoid's joints and limbs: many per figure, each small on screen.
      {"LowSphere", [] { return Sphere(0.5f, 8, 5); }},
      {"Tube", [] { return Tube(0.5f, 1.0f, 8); }},
  };
  for (const Entry& e : entries) {
    const std::string path = std::string("Primitives/") + e.name;
    if (!world.FindAsset(path)) world.AddAsset(path, e.make());
  }
}

}  // namespace Platform::Primitives

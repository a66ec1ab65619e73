/*
 * Fills a world with a repeatable city for the render benchmarks, using a given number of drawn
 * objects. It first gathers shared meshes and materials, then walks a square grid of blocks and
 * lays out ground, buildings, plants, street furniture, cars and people on each. Placement draws
 * from a generator with a fixed seed, so the same count gives the same kind of scene, and the
 * order of the draws is part of the result. One running count limits everything placed and ends
 * the walk when it reaches the request. A light and a camera are added last, outside that count.
 */
#include "CityScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/HumanoidRenderer.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"

namespace Bench {

using namespace Platform;

namespace {

// The world takes ownership of the mesh; the pointer returned is for sharing it among renderers.
Mesh* AddMesh(World& world, const std::string& name, std::unique_ptr<Mesh> m) {
  return static_cast<Mesh*>(world.AddAsset("Bench/" + name, std::move(m)));
}

// A few composite meshes (several submeshes) the way a model file would bring them.
std::unique_ptr<Mesh> House(float w, float h, float d) {
  auto m = std::make_unique<Mesh>();
  m->Append(*Primitives::RoundedBox({w, h, d}, 0.12f, 2), Matrix4x4::TRS({0, h / 2, 0}, {}, {1, 1, 1}), true);
  // A four-sided cone makes a pyramid roof, turned 45 degrees to line its sides up with the walls.
  // For a house 4 wide it measures 5.8 from corner to corner against the walls' 5.66, so it
  // overhangs slightly. Its centre is 0.6 above the walls, half its height, so it rests on them.
  m->Append(*Primitives::Cone(0.5f, 1.0f, 4),
            Matrix4x4::TRS({0, h + 0.6f, 0}, Quaternion::Euler(0, 45, 0), {w * 1.45f, 1.2f, d * 1.45f}), true);
  return m;
}
std::unique_ptr<Mesh> Car() {
  auto m = std::make_unique<Mesh>();
  m->Append(*Primitives::RoundedBox({1.6f, 0.55f, 3.2f}, 0.2f, 2), Matrix4x4::TRS({0, 0.55f, 0}, {}, {1, 1, 1}), true);
  m->Append(*Primitives::RoundedBox({1.4f, 0.5f, 1.6f}, 0.18f, 2), Matrix4x4::TRS({0, 1.05f, -0.2f}, {}, {1, 1, 1}),
            false);
  bool first = true;
  for (float x : {-0.75f, 0.75f})
    for (float z : {-1.05f, 1.05f}) {
      // The cylinder stands along y, so the turn about z lays its axle across the car. Radius and
      // centre height are both 0.3, which puts the wheel's lowest point on the ground.
      m->Append(*Primitives::Cylinder(0.3f, 0.25f, 12),
                Matrix4x4::TRS({x, 0.3f, z}, Quaternion::Euler(0, 0, 90), {1, 1, 1}), first);
      first = false;
    }
  return m;
}

Material* Mat(World& world, const char* name) {
  return world.Get<Resources>()->Load<Material>(std::string("Materials/") + name);
}

}  // namespace

// Returns how many objects were placed, never more than a positive request. The sun and camera are
// not in that number.
int BuildCity(World& world, int objects) {
  // 20 meshes: the 7 primitives, the tree model and 12 made here.
  std::vector<Mesh*> meshes;
  // The order here fixes the indices used below: 0 box, 1 rounded box, 2 cylinder, 3 sphere, 4
  // capsule, 5 cone, 6 plane.
  for (const char* p : {"Box", "RoundedBox", "Cylinder", "Sphere", "Capsule", "Cone", "Plane"})
    meshes.push_back(dynamic_cast<Mesh*>(world.FindAsset(std::string("Primitives/") + p)));
  Mesh* tree = world.Get<Resources>()->Load<Mesh>("Models/Tree");
  Mesh* house = AddMesh(world, "House", House(4, 3, 4));
  Mesh* tall = AddMesh(world, "Tall", House(4, 7, 4));
  Mesh* shop = AddMesh(world, "Shop", Primitives::RoundedBox({5, 2.5f, 3.5f}, 0.2f, 2));
  Mesh* tower = AddMesh(world, "Tower", Primitives::RoundedBox({3.5f, 11, 3.5f}, 0.25f, 2));
  Mesh* car = AddMesh(world, "Car", Car());
  Mesh* bush = AddMesh(world, "Bush", Primitives::Sphere(0.5f, 7, 5));
  Mesh* post = AddMesh(world, "Post", Primitives::Cylinder(0.07f, 3.0f, 6));
  Mesh* bin = AddMesh(world, "Bin", Primitives::Cylinder(0.3f, 0.8f, 10));
  Mesh* bench = AddMesh(world, "Bench", Primitives::RoundedBox({1.6f, 0.35f, 0.5f}, 0.08f, 1));
  Mesh* crate = AddMesh(world, "Crate", Primitives::RoundedBox({0.7f, 0.7f, 0.7f}, 0.06f, 1));
  Mesh* ball = AddMesh(world, "Ball", Primitives::Sphere(0.3f, 10, 7));
  Mesh* cone = AddMesh(world, "TrafficCone", Primitives::Cone(0.25f, 0.7f, 8));

  Material* grass = Mat(world, "Grass");
  Material* road = Mat(world, "Road");
  Material* walk = Mat(world, "Sidewalk");
  Material* white = Mat(world, "Default");
  Material* roof = Mat(world, "RoofRed");
  Material* roofGrey = Mat(world, "Roof");
  Material* walls[] = {Mat(world, "BuildingCream"), Mat(world, "BuildingCoral"), Mat(world, "BuildingSky"),
                       Mat(world, "BuildingMint"), Mat(world, "BuildingLilac")};
  Material* cars[] = {Mat(world, "CarRed"), Mat(world, "CarBlue"), Mat(world, "CarYellow"), Mat(world, "CarWhite")};
  Material* glass = Mat(world, "Window");
  Material* tyre = Mat(world, "Tyre");
  Material* props[] = {Mat(world, "Prop"), Mat(world, "Metal"), Mat(world, "Leaves"), Mat(world, "CarRed")};
  Material* shirts[] = {Mat(world, "ShirtTeal"), Mat(world, "ShirtOrange"), Mat(world, "ShirtPurple")};
  Material* skin = Mat(world, "Skin");
  Material* trousers = Mat(world, "Trousers");

  int made = 0;
  uint32_t seed = 12345;
  // Uses the top 24 bits, which a float holds exactly, so the result is at least 0 and always
  // below 1. That keeps the edge index taken from rnd() * 4 within 0 to 3.
  auto rnd = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  // Places one mesh object, or does nothing and returns null once the budget is spent. Its
  // arguments are evaluated either way, so the random draws in a call still happen.
  auto place = [&](Mesh* mesh, const std::vector<Material*>& mats, Vector3 pos, float yaw,
                   Vector3 scale = {1, 1, 1}) -> SceneObject* {
    if (made >= objects) return nullptr;
    SceneObject* o = world.CreateObject("Object");
    o->GetTransform().SetPosition(pos);
    o->GetTransform().SetEulerAngles({0, yaw, 0});
    o->GetTransform().SetLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    for (Material* m : mats) r->materials.emplace_back(m);
    ++made;
    return o;
  };

  const float block = 16.0f, roadWidth = 6.0f, pitch = block + roadWidth;
  // A full block holds 63 objects: 2 ground layers, 4 buildings, 14 plants, 30 pieces of
  // furniture, 4 cars, 6 people and 3 props. Rounding up leaves room for the whole request: 1000
  // objects give a side of 4, with room for 1008 and the ground. Change this number along with the
  // loops below.
  const int side = std::max(2, static_cast<int>(std::ceil(std::sqrt(objects / 63.0f))));
  const float half = side * pitch / 2;
  place(meshes[6], {road}, {0, -0.02f, 0}, 0, {side * pitch + 40, 1, side * pitch + 40});
  for (int bx = 0; bx < side && made < objects; ++bx)
    for (int bz = 0; bz < side && made < objects; ++bz) {
      // Centres the grid on the origin: with 4 blocks a side, half is 44 and the first block's
      // centre is at -33.
      const Vector3 c{-half + (bx + 0.5f) * pitch, 0, -half + (bz + 0.5f) * pitch};
      // The slab's top is at 0.05 and the grass lies at 0.06, just above it, so the two do not
      // flicker. The grass is 3 units narrower, which leaves the pavement showing as a ring.
      place(meshes[1], {walk}, c + Vector3{0, -0.05f, 0}, 0, {block + 1.5f, 0.2f, block + 1.5f});
      place(meshes[6], {grass}, c + Vector3{0, 0.06f, 0}, 0, {block - 1.5f, 1, block - 1.5f});
      // Buildings along the block's edges, trees and props between them.
      for (int i = 0; i < 4; ++i) {
        // One building per side of the block: dir points from the centre to that side, across runs
        // along it, and the building slides up to 3 units either way.
        const float a = i * 90.0f;
        const Vector3 dir{std::sin(a * Mathf::Deg2Rad), 0, std::cos(a * Mathf::Deg2Rad)};
        const Vector3 across{dir.z, 0, -dir.x};
        const Vector3 p = c + dir * 4.5f + across * (rnd() * 6 - 3);
        Material* wall = walls[static_cast<int>(rnd() * 5) % 5];
        const float kind = rnd();
        // About 40% houses, 25% tall houses, 20% shops and 15% towers. Shops and towers are boxes
        // centred on their origin, so they are raised by half their height; the house meshes
        // already stand on y = 0.
        if (kind < 0.4f) place(house, {wall, roof}, p, a + 180, {1, 1, 1});
        else if (kind < 0.65f) place(tall, {wall, roofGrey}, p, a + 180, {1, 1, 1});
        else if (kind < 0.85f) place(shop, {wall}, p + Vector3{0, 1.25f, 0}, a + 180, {1, 1, 1});
        else place(tower, {wall}, p + Vector3{0, 5.5f, 0}, a + 180, {1, 1, 1});
      }
      for (int i = 0; i < 14; ++i) {
        const Vector3 p = c + Vector3{rnd() * 12 - 6, 0, rnd() * 12 - 6};
        if (rnd() < 0.6f) place(tree, {white, white}, p, rnd() * 360, Vector3{1, 1, 1} * (0.8f + rnd() * 0.6f));
        else place(bush, {props[2]}, p + Vector3{0, 0.35f, 0}, 0, {1.2f, 0.9f, 1.2f});
      }
      // Street furniture on the pavement ring.
      for (int i = 0; i < 30; ++i) {
        // One draw picks both the edge and the place along it: 2.25 means edge 2, a quarter of the
        // way, so u = 0.25 * 16 - 8 = -4 and the offset is (-4, 0, -8.2).
        const float t = rnd() * 4;
        const int edge = static_cast<int>(t);
        const float u = (t - edge) * block - block / 2;
        const Vector3 offs[4] = {
            {u, 0, block / 2 + 0.2f}, {block / 2 + 0.2f, 0, u}, {u, 0, -block / 2 - 0.2f}, {-block / 2 - 0.2f, 0, u}};
        const Vector3 p = c + offs[edge];
        const float k = rnd();
        Material* m = props[static_cast<int>(rnd() * 4) % 4];
        if (k < 0.15f) place(post, {props[1]}, p + Vector3{0, 1.5f, 0}, 0);
        else if (k < 0.3f) place(bin, {m}, p + Vector3{0, 0.4f, 0}, 0);
        else if (k < 0.45f) place(bench, {props[0]}, p + Vector3{0, 0.3f, 0}, edge * 90.0f);
        else if (k < 0.6f) place(crate, {m}, p + Vector3{0, 0.35f, 0}, rnd() * 90);
        else if (k < 0.7f) place(ball, {m}, p + Vector3{0, 0.3f, 0}, 0);
        else if (k < 0.8f) place(cone, {props[3]}, p + Vector3{0, 0.35f, 0}, 0);
        else if (k < 0.87f) place(meshes[0], {m}, p + Vector3{0, 0.25f, 0}, rnd() * 90, {0.5f, 0.5f, 0.5f});
        else if (k < 0.93f) place(meshes[4], {m}, p + Vector3{0, 0.5f, 0}, 0);
        else place(meshes[5], {m}, p + Vector3{0, 0.5f, 0}, 0);
      }
      // Cars on the road beside the block, pedestrians on the pavement.
      for (int i = 0; i < 4; ++i) {
        // Two lanes either side of the road's middle, 11 units from the block's centre: even cars
        // at 9.7 facing one way, odd ones at 12.3 facing the other.
        const Vector3 p = c + Vector3{block / 2 + roadWidth / 2 + (i % 2 ? 1.3f : -1.3f), 0, rnd() * block - block / 2};
        place(car, {cars[i % 4], glass, tyre}, p, i % 2 ? 0 : 180);
      }
      // People carry a different renderer and so bypass place; the loop has to check the budget
      // and count them itself.
      for (int i = 0; i < 6 && made < objects; ++i) {
        SceneObject* o = world.CreateObject("Person");
        o->GetTransform().SetPosition(c + Vector3{rnd() * block - block / 2, 0, -block / 2 - 0.8f});
        o->GetTransform().SetEulerAngles({0, rnd() * 360, 0});
        auto* h = o->AddComponent<HumanoidRenderer>();
        h->materials = {shirts[i % 3], skin, trousers};
        ++made;
      }
      for (int i = 0; i < 2; ++i)
        place(meshes[2], {props[1]}, c + Vector3{rnd() * 10 - 5, 0.3f, rnd() * 10 - 5}, 0, {0.8f, 0.6f, 0.8f});
      place(meshes[3], {props[0]}, c + Vector3{0, 0.5f, 0}, 0);
    }

  // Made even when the budget ran out early, so every scene has a light and a main camera.
  SceneObject* sun = world.CreateObject("Sun");
  sun->GetTransform().SetEulerAngles({50, 60, 0});
  sun->AddComponent<Light>();
  SceneObject* cam = world.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({0, 20, -24});
  cam->GetTransform().SetEulerAngles({40, 0, 0});
  cam->AddComponent<Camera>()->fieldOfView = 50;
  return made;
}

}  // namespace Bench

// scatter-refresh: refreshing a scatter of 10,000 copies over a city-sized level (about 1,000 colliders),
// as the refresher runs it (the level's colliders in the simulation, the copies asleep under their
// inactive scatter), in a running world (every copy live: a collider and a renderer each), and in the
// level editor (the level a document that runs no hooks, copies shown but never simulated), and the
// blue-noise sampler's throughput. Prints one line per figure (median of several runs).
//   scatter-refresh [copies] [all|full|grid|colliders|blue-noise] [both|asleep|live|editor]   (parts alone)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include "editor/Document.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/random/Random.h"
#include "platform/render/RenderModule.h"
#include "platform/serialize/SceneReader.h"
#include "platform/serialize/Serialization.h"
#include "scatter/BlueNoise.h"
#include "scatter/LevelRefresher.h"
#include "scatter/ObjectScatter.h"
#include "scatter/ScatterModule.h"

namespace {

using namespace Platform;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A prop as the levels have them: a box collider on the root and a drawn part below it.
const char* kProp = R"({"objects": [{"name": "Prop",
  "components": [{"type": "Platform::BoxCollider", "center": [0, 0.5, 0], "size": [0.5, 1, 0.5]}],
  "children": [{"name": "Body", "components": [{"type": "Platform::MeshRenderer", "mesh": {"asset": "Primitives/Box"}}]}]}]})";

struct City {
  World world;
  TypeRegistry& types = InstallSerialization(world, "");
  ObjectScatter::ObjectScatter* scatter = nullptr;
  int colliders = 0;

  City(int copies, const PhysicsDesc& physics, bool liveCopies) {
    RegisterPhysics(world, types, physics);
    RegisterRender(world, types);
    ObjectScatter::RegisterScatter(world, types);
    world.SetEditor(true);
    world.GetRandom().Seed(1);
    // 31 x 31 blocks on an 18-unit pitch, one building each, and the ground under them.
    const int blocks = 31;
    const float pitch = 18.0f, half = blocks * pitch * 0.5f;
    auto box = [&](const Vector3& at, const Vector3& size) {
      SceneObject* o = world.CreateObject("Box");
      o->GetTransform().SetPosition(at);
      o->AddComponent<BoxCollider>()->SetSize(size);
      ++colliders;
    };
    box({0, -0.5f, 0}, {2 * half + 20, 1, 2 * half + 20});
    Random r(3);
    for (int i = 0; i < blocks; ++i)
      for (int j = 0; j < blocks; ++j) {
        const float h = r.Range(4.0f, 16.0f);
        box({-half + pitch * (static_cast<float>(i) + 0.5f), h * 0.5f, -half + pitch * (static_cast<float>(j) + 0.5f)},
            {8, h, 8});
      }
    Json doc = SceneReader::Parse(kProp, "bench prop");
    auto* prop =
        static_cast<TemplateAsset*>(world.AddAsset("Bench/Prop", std::make_unique<JsonTemplate>(doc, "bench prop")));

    SceneObject* o = world.CreateObject("Dressing");
    o->GetTransform().SetPosition({0, 40, 0});
    o->SetActive(liveCopies);
    auto* path = o->AddComponent<ObjectScatter::ObjectScatterPath>();
    path->points = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    scatter = o->AddComponent<ObjectScatter::ObjectScatter>();
    scatter->intensity = copies;  // a square: sqrt(copies) columns and rows
    scatter->templates = {prop};
    scatter->randomRotation = {{0, 0, 0}, {0, 360, 0}};
    scatter->randomScale = {{0.8f, 0.8f, 0.8f}, {1.2f, 1.2f, 1.2f}};
  }
};

struct Figure {
  double ms;
  int created, destroyed;
};

Figure Measure(City& city, int runs, const std::function<void()>& before, bool full) {
  std::vector<double> times;
  int created = 0, destroyed = 0;
  for (int i = 0; i < runs; ++i) {
    if (before) before();
    const auto t0 = Clock::now();
    city.scatter->Refresh(full);
    times.push_back(Ms(Clock::now() - t0));
    created = city.scatter->CreatedByLastRefresh();
    destroyed = city.scatter->DestroyedByLastRefresh();
  }
  return {Median(times), created, destroyed};
}

void Report(const char* what, const Figure& f) {
  std::printf("  %-38s %9.2f ms   %5d created  %5d destroyed\n", what, f.ms, f.created, f.destroyed);
}

void Refreshes(const char* title, int copies, const PhysicsDesc& physics, bool live, const std::string& part) {
  auto runs = [&](const char* name) { return part == "all" || part == name; };
  City city(copies, physics, live);
  const auto t0 = Clock::now();
  city.scatter->Refresh();
  const double firstMs = Ms(Clock::now() - t0);
  std::printf("%s: %zu copies over %d colliders (first refresh %.0f ms)\n", title, city.scatter->Instances().size(),
              city.colliders, firstMs);
  if (runs("full")) Report("full-restart refresh (Grid)", Measure(city, live ? 1 : 3, nullptr, true));
  if (runs("grid")) Report("non-full refresh (Grid)", Measure(city, 9, nullptr, false));
  city.scatter->projection = ObjectScatter::ProjectionMode::Colliders;
  if (runs("colliders")) Report("non-full refresh (Colliders)", Measure(city, 9, nullptr, false));
  city.scatter->projection = ObjectScatter::ProjectionMode::Grid;
  // A corner of the path moves in and cuts a tenth of its area: only the difference goes.
  if (runs("grid")) {
    auto* path = city.scatter->Path();
    const float width = path->points[1].x - path->points[0].x;
    Report("non-full refresh, 10% fewer points", Measure(
                                                     city, 1, [&] { path->points[2].x -= width * 0.2f; }, false));
  }
}

/// The same city as a level file, opened in the editor's document (each editor refresh is the
/// refresher's: two seeded passes, the second keeping the copies).
void EditorRefreshes(int copies, const std::string& part) {
  auto runs = [&](const char* name) { return part == "all" || part == name; };
  World world;
  TypeRegistry& types = InstallSerialization(world, "");
  RegisterPhysics(world, types, ObjectScatter::RefresherPhysics());
  RegisterRender(world, types);
  ObjectScatter::RegisterScatter(world, types);
  world.SetEditor(true);
  world.AddAsset("Bench/Prop", std::make_unique<JsonTemplate>(SceneReader::Parse(kProp, "bench prop"), "bench prop"));
  const int blocks = 31;
  const float pitch = 18.0f, half = blocks * pitch * 0.5f;
  Json children = Json::array();
  auto box = [&](const Vector3& at, const Vector3& size) {
    children.push_back({{"name", "Box"},
                        {"position", {at.x, at.y, at.z}},
                        {"components", {{{"type", "Platform::BoxCollider"}, {"size", {size.x, size.y, size.z}}}}}});
  };
  box({0, -0.5f, 0}, {2 * half + 20, 1, 2 * half + 20});
  Random r(3);
  for (int i = 0; i < blocks; ++i)
    for (int j = 0; j < blocks; ++j) {
      const float h = r.Range(4.0f, 16.0f);
      box({-half + pitch * (static_cast<float>(i) + 0.5f), h * 0.5f, -half + pitch * (static_cast<float>(j) + 0.5f)},
          {8, h, 8});
    }
  Json path = {{"type", "ObjectScatter::ObjectScatterPath"},
               {"points", {{-half, -half}, {half, -half}, {half, half}, {-half, half}}}};
  Json scatter = {{"type", "ObjectScatter::ObjectScatter"},
                  {"intensity", copies},
                  {"templates", {{{"template", "Bench/Prop"}}}},
                  {"randomRotation", {{"min", {0, 0, 0}}, {"max", {0, 360, 0}}}},
                  {"randomScale", {{"min", {0.8, 0.8, 0.8}}, {"max", {1.2, 1.2, 1.2}}}}};
  children.push_back({{"name", "Dressing"}, {"position", {0, 40, 0}}, {"components", {path, scatter}}});
  Json level = {{"objects", {{{"name", "City"}, {"children", children}}}}};
  const std::string file = (std::filesystem::temp_directory_path() / "scatter-refresh-editor.template.json").string();
  std::ofstream(file) << DumpJson(level);
  Editor::Document doc(world);
  std::string error;
  if (!doc.Open(file, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return;
  }
  auto* s = doc.Roots()
                .front()
                ->GetTransform()
                .Find("Dressing")
                ->GetSceneObject()
                .GetComponent<ObjectScatter::ObjectScatter>();
  auto measure = [&](int n, bool full, const std::function<void()>& before) {
    std::vector<double> times;
    Editor::Document::RefreshOutcome o;
    for (int i = 0; i < n; ++i) {
      if (before) before();
      o = doc.Refresh(*s, full, 1);
      times.push_back(o.milliseconds);
    }
    return Figure{Median(times), o.created, o.destroyed};
  };
  const Editor::Document::RefreshOutcome first = doc.Refresh(*s, false, 1);
  std::printf(
      "scatter-refresh, in the level editor (tree broadphase, copies shown, never simulated): %zu copies over "
      "%d colliders (first refresh %.0f ms)\n",
      s->Instances().size(), blocks * blocks + 1, first.milliseconds);
  if (runs("full")) Report("full-restart refresh (Grid)", measure(3, true, nullptr));
  if (runs("grid")) Report("non-full refresh (Grid)", measure(9, false, nullptr));
  s->projection = ObjectScatter::ProjectionMode::Colliders;
  if (runs("colliders")) Report("non-full refresh (Colliders)", measure(9, false, nullptr));
  s->projection = ObjectScatter::ProjectionMode::Grid;
  if (runs("grid")) {
    auto* p = s->Path();
    const float width = p->points[1].x - p->points[0].x;
    Report("non-full refresh, 10% fewer points", measure(1, false, [&] { p->points[2].x -= width * 0.2f; }));
  }
  doc.Close();
  std::filesystem::remove(file);
}

}  // namespace

int main(int argc, char** argv) {
  const int copies = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  const std::string part = argc > 2 ? argv[2] : "all";
  const std::string worlds = argc > 3 ? argv[3] : "both";
  if (part != "blue-noise" && (worlds == "both" || worlds == "asleep"))
    Refreshes("scatter-refresh, as the refresher runs it (tree broadphase, copies asleep)", copies,
              ObjectScatter::RefresherPhysics(), false, part);
  if (part != "blue-noise" && (worlds == "both" || worlds == "live"))
    Refreshes("scatter-refresh, in a running editor world (grid broadphase, copies live)", copies, PhysicsDesc{}, true,
              part);
  if (part != "blue-noise" && (worlds == "both" || worlds == "editor")) EditorRefreshes(copies, part);
  if (part != "all" && part != "blue-noise") return 0;
  Random rng(5);
  std::vector<Vector2> samples;
  std::vector<double> rates;
  for (int i = 0; i < 5; ++i) {
    samples.clear();
    const auto s0 = Clock::now();
    ObjectScatter::BlueNoise::Sample(rng, {0, 0}, {1000, 1000}, 1.0f, samples);
    rates.push_back(static_cast<double>(samples.size()) / (Ms(Clock::now() - s0) / 1000.0));
  }
  std::printf("blue-noise sampling: %.0f points/s (%zu points: 1000 x 1000 at spacing 1)\n", Median(rates),
              samples.size());
  return 0;
}

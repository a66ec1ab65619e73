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

// The city both worlds refresh over: the ground and 31 x 31 blocks on an 18-unit pitch, one building
// each, under a square path as wide as the city, and the scatter's spread of rotations and scales.
constexpr int kBlocks = 31;
constexpr float kPitch = 18.0f, kHalf = kBlocks * kPitch * 0.5f;
constexpr float kMaxYaw = 360.0f, kMinScale = 0.8f, kMaxScale = 1.2f;
const std::vector<Vector2> kPath = {{-kHalf, -kHalf}, {kHalf, -kHalf}, {kHalf, kHalf}, {-kHalf, kHalf}};

struct Box {
  Vector3 at, size;
};

std::vector<Box> CityBoxes() {
  std::vector<Box> boxes = {{{0, -0.5f, 0}, {2 * kHalf + 20, 1, 2 * kHalf + 20}}};
  Random r(3);
  for (int i = 0; i < kBlocks; ++i)
    for (int j = 0; j < kBlocks; ++j) {
      const float h = r.Range(4.0f, 16.0f);
      boxes.push_back({{-kHalf + kPitch * (static_cast<float>(i) + 0.5f), h * 0.5f,
                        -kHalf + kPitch * (static_cast<float>(j) + 0.5f)},
                       {8, h, 8}});
    }
  return boxes;
}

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
    for (const Box& b : CityBoxes()) {
      SceneObject* o = world.CreateObject("Box");
      o->GetTransform().SetPosition(b.at);
      o->AddComponent<BoxCollider>()->SetSize(b.size);
      ++colliders;
    }
    Json doc = SceneReader::Parse(kProp, "bench prop");
    auto* prop =
        static_cast<TemplateAsset*>(world.AddAsset("Bench/Prop", std::make_unique<JsonTemplate>(doc, "bench prop")));

    SceneObject* o = world.CreateObject("Dressing");
    o->GetTransform().SetPosition({0, 40, 0});
    o->SetActive(liveCopies);
    auto* path = o->AddComponent<ObjectScatter::ObjectScatterPath>();
    path->points = kPath;
    scatter = o->AddComponent<ObjectScatter::ObjectScatter>();
    scatter->intensity = copies;  // a square: sqrt(copies) columns and rows
    scatter->templates = {prop};
    scatter->randomRotation = {{0, 0, 0}, {0, kMaxYaw, 0}};
    scatter->randomScale = {{kMinScale, kMinScale, kMinScale}, {kMaxScale, kMaxScale, kMaxScale}};
  }
};

struct Figure {
  double ms;
  int created, destroyed;
};

void Report(const char* what, const Figure& f) {
  std::printf("  %-38s %9.2f ms   %5d created  %5d destroyed\n", what, f.ms, f.created, f.destroyed);
}

/// One refresh, however the world runs it: its time and what it created and destroyed.
using RefreshOnce = std::function<Figure(bool full)>;

/// The median of runs refreshes, each after before() when given.
Figure Measure(const RefreshOnce& refresh, int runs, bool full, const std::function<void()>& before) {
  std::vector<double> times;
  Figure last{};
  for (int i = 0; i < runs; ++i) {
    if (before) before();
    last = refresh(full);
    times.push_back(last.ms);
  }
  return {Median(times), last.created, last.destroyed};
}

/// The rows every world reports (those part names): a full restart, a non-full refresh with each
/// projection, and one after a corner of the path moves in and cuts a tenth of its area, so that only
/// the difference goes.
void Rows(ObjectScatter::ObjectScatter& scatter, const RefreshOnce& refresh, int fullRuns, const std::string& part) {
  auto runs = [&](const char* name) { return part == "all" || part == name; };
  if (runs("full")) Report("full-restart refresh (Grid)", Measure(refresh, fullRuns, true, nullptr));
  if (runs("grid")) Report("non-full refresh (Grid)", Measure(refresh, 9, false, nullptr));
  scatter.projection = ObjectScatter::ProjectionMode::Colliders;
  if (runs("colliders")) Report("non-full refresh (Colliders)", Measure(refresh, 9, false, nullptr));
  scatter.projection = ObjectScatter::ProjectionMode::Grid;
  if (runs("grid")) {
    auto* path = scatter.Path();
    const float width = path->points[1].x - path->points[0].x;
    Report("non-full refresh, 10% fewer points",
           Measure(refresh, 1, false, [&] { path->points[2].x -= width * 0.2f; }));
  }
}

void Refreshes(const char* title, int copies, const PhysicsDesc& physics, bool live, const std::string& part) {
  City city(copies, physics, live);
  const auto t0 = Clock::now();
  city.scatter->Refresh();
  const double firstMs = Ms(Clock::now() - t0);
  std::printf("%s: %zu copies over %d colliders (first refresh %.0f ms)\n", title, city.scatter->Instances().size(),
              city.colliders, firstMs);
  ObjectScatter::ObjectScatter& scatter = *city.scatter;
  const RefreshOnce refresh = [&](bool full) {
    const auto t1 = Clock::now();
    scatter.Refresh(full);
    return Figure{Ms(Clock::now() - t1), scatter.CreatedByLastRefresh(), scatter.DestroyedByLastRefresh()};
  };
  Rows(scatter, refresh, live ? 1 : 3, part);
}

/// The same city as a level file, opened in the editor's document (each editor refresh is the
/// refresher's: two seeded passes, the second keeping the copies).
void EditorRefreshes(int copies, const std::string& part) {
  World world;
  TypeRegistry& types = InstallSerialization(world, "");
  RegisterPhysics(world, types, ObjectScatter::RefresherPhysics());
  RegisterRender(world, types);
  ObjectScatter::RegisterScatter(world, types);
  world.SetEditor(true);
  world.AddAsset("Bench/Prop", std::make_unique<JsonTemplate>(SceneReader::Parse(kProp, "bench prop"), "bench prop"));
  Json children = Json::array();
  const std::vector<Box> boxes = CityBoxes();
  for (const Box& b : boxes)
    children.push_back(
        {{"name", "Box"},
         {"position", {b.at.x, b.at.y, b.at.z}},
         {"components", {{{"type", "Platform::BoxCollider"}, {"size", {b.size.x, b.size.y, b.size.z}}}}}});
  Json points = Json::array();
  for (const Vector2& p : kPath) points.push_back({p.x, p.y});
  Json path = {{"type", "ObjectScatter::ObjectScatterPath"}, {"points", points}};
  Json scatter = {
      {"type", "ObjectScatter::ObjectScatter"},
      {"intensity", copies},
      {"templates", {{{"template", "Bench/Prop"}}}},
      {"randomRotation", {{"min", {0, 0, 0}}, {"max", {0, kMaxYaw, 0}}}},
      {"randomScale", {{"min", {kMinScale, kMinScale, kMinScale}}, {"max", {kMaxScale, kMaxScale, kMaxScale}}}}};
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
  const RefreshOnce refresh = [&](bool full) {
    const Editor::Document::RefreshOutcome o = doc.Refresh(*s, full, 1);
    return Figure{o.milliseconds, o.created, o.destroyed};
  };
  const Editor::Document::RefreshOutcome first = doc.Refresh(*s, false, 1);
  std::printf(
      "scatter-refresh, in the level editor (tree broadphase, copies shown, never simulated): %zu copies over "
      "%zu colliders (first refresh %.0f ms)\n",
      s->Instances().size(), boxes.size(), first.milliseconds);
  Rows(*s, refresh, 3, part);
  // Undoing a full restart: the new copies go, the removed ones come back from where the refresh kept them.
  if (part == "all" || part == "full") {
    std::vector<double> times;
    Editor::Document::RefreshOutcome o;
    for (int i = 0; i < 3; ++i) {
      o = doc.Refresh(*s, true, 1);
      const auto t0 = Clock::now();
      doc.Restore({o.before});
      times.push_back(Ms(Clock::now() - t0));
    }
    Report("undo of a full restart", Figure{Median(times), o.destroyed, o.created});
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

// city-walkers: the game's hot path of pedestrians walking way-point loops past the vacuum's two
// trigger volumes. Headless, one physics step per frame, no rendering. Prints one line per size.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/AllocationCounter.h"

#include "game/city/Person.h"
#include "game/city/Walkers.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/serialize/TypeRegistry.h"

namespace {

using namespace Platform;
using Clock = std::chrono::steady_clock;

// One simulated step. The same value goes to the world's fixed step and to each Frame call, so one
// frame asks for one physics step.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kPedestrianLayer = 9;
constexpr int kPlayerLayer = 8;
// Corners and edge midpoints of a square 20 units wide, in walking order: neighbours are 10 units
// apart, and the last entry closes the loop back to the first. With blocks 25 units apart, loops
// of adjacent blocks stay 5 units from each other.
constexpr float kOffsets[8][2] = {{-10, -10}, {0, -10}, {10, -10}, {10, 0}, {10, 10}, {0, 10}, {-10, 10}, {-10, 0}};

// Each Run starts its own generator from the same seed, so a given walker count gets the same
// starting scene every time. The unsigned state wraps modulo 2^32, which the sequence relies on.
struct Lcg {
  uint32_t state = 12345u;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(static_cast<double>(state) / 4294967296.0);
  }
};

// What the swallow needs to put a walker back: its component and transform, which belong to the
// world, the loop whose points start at loop * 8, and its direction, 1 for rising point indices
// and -1 for falling ones.
struct Walker {
  Game::Person* person;
  Transform* transform;
  int loop;
  int dir;
};

/// Moves on its circle around the city centre every frame.
class CirclingPlayer : public Component {
 public:
  void Update() override {
    // Dividing by the radius keeps the speed at 5 units per second whatever the city's size. For
    // 1000 walkers the radius is 87.5, so the angle grows by about 0.00095 a frame, an arc of
    // about 0.083 units.
    angle += 5.0f / radius * kDt;
    GetTransform().SetPosition({centre + radius * std::cos(angle), 0.0f, centre + radius * std::sin(angle)});
  }
  float centre = 0.0f, radius = 1.0f, angle = 0.0f;
};

/// Notes when the Update phase reaches it: one on each side of the walkers times their pass.
template <int N>
class PhaseMark : public System {
 public:
  void RunPhase(FramePhase phase, float) override {
    // Only the Update phase is stamped; a stamp taken in another phase would spoil the difference
    // between the two marks.
    if (phase == FramePhase::Update) at = Clock::now();
  }
  Clock::time_point at;
};

// Sorts its own copy, so the caller's samples keep their frame order. With an even count it takes
// the upper of the two middle values: index 300 of 600.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Result {
  double buildMs = 0, medianMs = 0, p99Ms = 0;
  // Medians of the frame's parts: the walkers' pass, then the physics step's (see PhysicsStats).
  double walkMs = 0, syncMs = 0, stepMs = 0, triggersMs = 0, dispatchMs = 0;
  long enters = 0, exits = 0, swallows = 0;
  double allocsPerFrame = 0;
  int pairs = 0, tests = 0;
};

struct Options {
  Broadphase broadphase = Broadphase::Grid;
  bool walkOnly = false;   // no colliders or triggers: what the walking alone costs
  bool buildOnly = false;  // stop after building the scene
  Game::StepIsa isa = Game::BestStepIsa();
};

// Builds one scene of w walkers in a world of its own, runs it and returns the figures. Nothing
// carries over between calls, since the world, the generator and the samples are all local; w must
// be positive.
Result Run(int w, const Options& opt) {
  Result r;
  World world;
  TypeRegistry& types = world.AddSystem(std::make_unique<TypeRegistry>());
  types.Component<Game::Person>("Game::Person");
  world.GetTime().SetFixedDeltaTime(kDt);
  PhysicsDesc desc;
  desc.broadphase = opt.broadphase;
  desc.timePhases = true;
  Physics& physics = world.AddSystem(std::make_unique<Physics>(world, desc));
  // The speed a scene sets, through its field as a scene load does (the setter is the reader's).
  const FieldInfo* speedField = types.Find<Game::Person>()->FindField("speed");

  // Blocks per side, rounded up so that a loop gets at most 10 walkers and the crowding stays
  // similar as the count grows. 1000 walkers give 10 x 10 loops of 10; 5000 give 23 x 23 = 529
  // loops of 9 or 10.
  const int b = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(w) / 10.0)));
  const float citySize = static_cast<float>(b) * 25.0f;
  Lcg rng;
  std::vector<Walker> walkers;
  walkers.reserve(static_cast<size_t>(w));
  // Plain copies of the way-point positions, point k of a loop at loop * 8 + k, so placing a
  // walker needs no look-up through the scene.
  std::vector<Vector3> points(static_cast<size_t>(b * b * 8));

  const auto t0 = Clock::now();
  // Has to be added before the first Person, and its partner after the last one: the walkers' time
  // is the gap between the two stamps, so it holds whatever runs between these systems.
  auto& beforeWalk = world.AddSystem(std::make_unique<PhaseMark<0>>());  // the walkers come next
  std::vector<Ref<Transform>> loopRefs;
  std::vector<std::vector<Ref<Transform>>> loops(static_cast<size_t>(b * b));
  for (int bz = 0; bz < b; ++bz)
    for (int bx = 0; bx < b; ++bx) {
      const int loop = bz * b + bx;
      const float cx = (static_cast<float>(bx) + 0.5f) * 25.0f, cz = (static_cast<float>(bz) + 0.5f) * 25.0f;
      for (int k = 0; k < 8; ++k) {
        SceneObject* p = world.CreateObject("Point");
        const Vector3 at{cx + kOffsets[k][0], 0.0f, cz + kOffsets[k][1]};
        p->GetTransform().SetPosition(at);
        points[static_cast<size_t>(loop * 8 + k)] = at;
        loops[static_cast<size_t>(loop)].emplace_back(&p->GetTransform());
      }
    }
  for (int i = 0; i < w; ++i) {
    // Deals the walkers out in turn, so no two loops differ by more than one walker.
    const int loop = i % (b * b);
    // Three draws per walker, in the order segment, position, direction. Reordering them or adding
    // one changes the whole scene, and with it the counts that are compared between runs.
    const int seg = static_cast<int>(rng.Next() * 8.0f);
    const float t = rng.Next();
    const int dir = rng.Next() < 0.5f ? 1 : -1;
    const Vector3 a = points[static_cast<size_t>(loop * 8 + seg)];
    const Vector3 c = points[static_cast<size_t>(loop * 8 + (seg + 1) % 8)];
    SceneObject* o = world.CreateObject("Pedestrian");
    o->SetActive(false);  // enters the simulation once, complete
    o->SetLayer(kPedestrianLayer);
    // A point on the segment from a to c. In loop 0, segment 1 runs from (12.5, 2.5) to (22.5,
    // 2.5), so t = 0.25 puts the walker at x = 15, z = 2.5.
    o->GetTransform().SetPosition(a + (c - a) * t);
    auto* person = o->AddComponent<Game::Person>();
    speedField->Edit(person, [](void* speed) { *static_cast<float*>(speed) = 1.5f; });
    person->SetPoints(loops[static_cast<size_t>(loop)]);
    // The end of the segment that lies ahead in the walker's direction. On segment 7, a forward
    // walker gets point 0 through the wrap and a counter walker gets point 7.
    person->SetCurrentIdx(dir == 1 ? (seg + 1) % 8 : seg);
    person->SetIsCounter(dir == -1);
    if (!opt.walkOnly) o->AddComponent<SphereCollider>()->SetRadius(0.4f);
    o->SetActive(true);
    walkers.push_back({person, &o->GetTransform(), loop, dir});
  }

  auto& afterWalk = world.AddSystem(std::make_unique<PhaseMark<1>>());
  if (Game::Walkers* all = world.Get<Game::Walkers>()) all->SetIsa(opt.isa);

  SceneObject* player = world.CreateObject("Player");
  player->SetActive(false);
  player->SetLayer(kPlayerLayer);
  auto* mover = player->AddComponent<CirclingPlayer>();
  mover->centre = citySize * 0.5f;
  mover->radius = 0.35f * citySize;
  // The mover's place at angle 0, so its first Update carries on from here instead of jumping.
  player->GetTransform().SetPosition({mover->centre + mover->radius, 0.0f, mover->centre});
  LayerMask pedestrians;
  // The mask has one bit per layer, here 1 << 9 = 512, so both triggers ask for pedestrians alone.
  pedestrians.value = 1u << kPedestrianLayer;
  auto* outer = player->AddComponent<SphereCollider>();
  outer->SetRadius(4.0f);
  outer->SetTrigger(true);
  outer->SetCollidesWith(pedestrians);
  // Sits on the same object as the outer trigger and well inside it (1.2 against 4.0): the outer
  // one counts walkers coming and going, while this one swallows them.
  auto* inner = player->AddComponent<SphereCollider>();
  inner->SetRadius(1.2f);
  inner->SetTrigger(true);
  inner->SetCollidesWith(pedestrians);
  player->SetActive(true);
  // Covers the marks, way-points, walkers and player, but not the world, type and physics set-up
  // done before t0.
  r.buildMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  // All the other figures stay zero, and with --build-only they are printed that way.
  if (opt.buildOnly) return r;
  if (opt.walkOnly) {
    outer->SetEnabled(false);
    inner->SetEnabled(false);
  }

  // Index of each walker by its scene object, for the swallow.
  auto subEnter = outer->OnTriggerEnterAsObservable().Subscribe([&](Collider*) { ++r.enters; });
  auto subExit = outer->OnTriggerExitAsObservable().Subscribe([&](Collider*) { ++r.exits; });
  // A swallowed walker is not destroyed but moved to a random spot on its own loop, keeping its
  // direction, so the population stays at w. The search through the walkers is linear, and it runs
  // inside the frame, so its cost is part of the measured time.
  auto subSwallow = inner->OnTriggerEnterAsObservable().Subscribe([&](Collider* c) {
    ++r.swallows;
    auto* person = c->GetSceneObject().GetComponent<Game::Person>();
    for (Walker& wk : walkers) {
      if (wk.person != person) continue;
      const int seg = static_cast<int>(rng.Next() * 8.0f);
      const float t = rng.Next();
      const Vector3 a = points[static_cast<size_t>(wk.loop * 8 + seg)];
      const Vector3 e = points[static_cast<size_t>(wk.loop * 8 + (seg + 1) % 8)];
      wk.transform->SetPosition(a + (e - a) * t);
      person->SetCurrentIdx(wk.dir == 1 ? (seg + 1) % 8 : seg);
      break;
    }
  });

  constexpr int kFrames = 600;
  std::vector<double> frames, walk, sync, step, triggers, dispatch;
  // Reserved up front because the allocation counter is read around the whole loop: a vector
  // growing in push_back would be counted as the frame's own allocation.
  for (auto* v : {&frames, &walk, &sync, &step, &triggers, &dispatch}) v->reserve(kFrames);
  // One simulated second to settle before timing. The enter, exit and swallow counts already run
  // here, so they cover 660 frames while the times cover 600.
  for (int f = 0; f < 60; ++f) world.Frame(kDt);
  const long allocBefore = Bench::AllocationCount();
  for (int f = 0; f < kFrames; ++f) {
    const auto s = Clock::now();
    world.Frame(kDt);
    frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - s).count());
    // Both stamps were set by the Frame call just made.
    walk.push_back(std::chrono::duration<double, std::milli>(afterWalk.at - beforeWalk.at).count());
    const PhysicsStats& st = physics.Stats();
    sync.push_back(st.syncMs);
    step.push_back(st.stepMs);
    triggers.push_back(st.triggersMs);
    dispatch.push_back(st.dispatchMs);
  }
  r.allocsPerFrame = static_cast<double>(Bench::AllocationCount() - allocBefore) / kFrames;
  r.walkMs = Median(walk);
  r.syncMs = Median(sync);
  r.stepMs = Median(step);
  r.triggersMs = Median(triggers);
  r.dispatchMs = Median(dispatch);
  r.pairs = physics.Stats().pairs;
  r.tests = physics.Stats().triggerTests;
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  r.medianMs = sorted[sorted.size() / 2];
  // Index 594 of 600, so five frames at most are slower than the value reported.
  r.p99Ms = sorted[static_cast<size_t>(static_cast<double>(sorted.size()) * 0.99)];
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {1000, 5000, 20000};
  Options opt;
  for (int i = 1; i < argc; ++i) {
    // An option that needs a value but comes last fails this test, falls through to the usage text
    // and exits with 2.
    if (!std::strcmp(argv[i], "--walkers") && i + 1 < argc) {
      // Replaces the default sizes with a single one. atoi gives 0 for text that is not a number,
      // which the check before the run turns down.
      sizes = {std::atoi(argv[++i])};
    } else if (!std::strcmp(argv[i], "--broadphase") && i + 1 < argc) {
      const std::string b = argv[++i];
      if (b == "grid") opt.broadphase = Broadphase::Grid;
      else if (b == "sap") opt.broadphase = Broadphase::SweepAndPrune;
      else if (b == "dbvt") opt.broadphase = Broadphase::Dbvt;
      else {
        std::fprintf(stderr, "city-walkers: unknown broadphase '%s' (grid, sap, dbvt)\n", b.c_str());
        return 2;
      }
    } else if (!std::strcmp(argv[i], "--isa") && i + 1 < argc) {
      const std::string k = argv[++i];
      if (k == "scalar") opt.isa = Game::StepIsa::Scalar;
      else if (k == "sse2") opt.isa = Game::StepIsa::Sse2;
      else if (k == "avx") opt.isa = Game::StepIsa::Avx;
      else if (k == "wasm") opt.isa = Game::StepIsa::Wasm;
      else {
        std::fprintf(stderr, "city-walkers: unknown instruction set '%s' (scalar, sse2, avx, wasm)\n", k.c_str());
        return 2;
      }
      // Checked before any scene is built, so a set that cannot run ends the program instead of
      // being timed.
      if (!Game::CanRun(opt.isa)) {
        std::fprintf(stderr, "city-walkers: this build or machine cannot run '%s'\n", k.c_str());
        return 2;
      }
    } else if (!std::strcmp(argv[i], "--walk-only")) {
      opt.walkOnly = true;
    } else if (!std::strcmp(argv[i], "--build-only")) {
      opt.buildOnly = true;
    } else {
      std::fprintf(stderr,
                   "usage: city-walkers [--walkers W] [--broadphase grid|sap|dbvt] [--isa scalar|sse2|avx|wasm] "
                   "[--walk-only] [--build-only]\n");
      return 2;
    }
  }
  for (int w : sizes) {
    if (w <= 0) {
      std::fprintf(stderr, "city-walkers: --walkers needs a positive number\n");
      return 2;
    }
    const Result r = Run(w, opt);
    // The same scene built again once the first is gone: what a later level load costs, when the
    // process already has the memory (the first build pays for the pages it touches).
    Options again = opt;
    again.buildOnly = true;
    const double rebuildMs = Run(w, again).buildMs;
    std::printf("W=%d frame_ms_median=%.3f frame_ms_p99=%.3f enters=%ld exits=%ld swallows=%ld\n", w, r.medianMs,
                r.p99Ms, r.enters, r.exits, r.swallows);
    // The time per walker comes from the whole frame's median, physics included: 2 ms for 1000
    // walkers is 2000 ns each.
    std::printf("  build_ms=%.1f rebuild_ms=%.1f allocs_per_frame=%.2f ns_per_walker=%.1f\n", r.buildMs, rebuildMs,
                r.allocsPerFrame, r.medianMs * 1.0e6 / w);
    std::printf("  walk_ms=%.3f sync_ms=%.3f step_ms=%.3f triggers_ms=%.3f dispatch_ms=%.3f\n", r.walkMs, r.syncMs,
                r.stepMs, r.triggersMs, r.dispatchMs);
    // Shows each size's lines as soon as they are ready, even when the output goes to a pipe.
    std::fflush(stdout);
  }
  return 0;
}

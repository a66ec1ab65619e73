#include "scatter/LevelRefresher.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/World.h"
#include "platform/file/ReadFile.h"
#include "platform/file/SafeWrite.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/serialize/Serialization.h"
#include "platform/serialize/TypeRegistry.h"
#include "scatter/ObjectScatter.h"
#include "scatter/ScatterModule.h"
#include "scatter/SeededRefresh.h"
#include "scatter/Utils.h"

namespace ObjectScatter {

namespace {

namespace fs = std::filesystem;
using Platform::SceneObject;
using Platform::World;

std::string PathOf(const SceneObject& obj) { return Utils::PathOf(obj); }

std::string ResourcesFor(const std::string& file, const RefreshOptions& options) {
  if (!options.resources.empty()) return options.resources;
  std::error_code ec;
  fs::path p = fs::absolute(file, ec).lexically_normal();
  for (fs::path dir = p.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
    if (dir.filename() == "resources") return dir.string();
  return options.fallbackResources;
}

/// Keeps a subtree from running creation hooks, however its activation changes later.
void Sleep(World& world, SceneObject& obj) {
  world.SetDeferAwake(obj, true);
  for (Platform::Transform* c : obj.GetTransform().Children()) Sleep(world, c->GetSceneObject());
}

/// A second build of the file that holds only its colliders, awake, without any scatter's copies: what
/// the rays of Colliders projection meet. The file's own build never runs hooks, so its colliders
/// are not in the simulation.
SceneObject* BuildCollisionView(World& world, const Platform::TemplateFile& file) {
  SceneObject* view = file.BuildNested(world, nullptr);
  std::vector<ObjectScatter*> scatters;
  view->GetComponentsInChildren(scatters, true);
  std::vector<SceneObject*> copies;
  for (ObjectScatter* s : scatters)
    for (const auto& t : s->InstancesCache())
      if (t) copies.push_back(&t->GetSceneObject());
  for (SceneObject* c : copies) world.DestroyImmediate(c);
  std::vector<SceneObject*> stack{view};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    std::vector<Platform::Component*> strip;
    for (const auto& c : o->Components())
      if (c && c->IsAlive() && !dynamic_cast<Platform::Collider*>(c.get())) strip.push_back(c.get());
    for (Platform::Component* c : strip) world.DestroyImmediate(c);
    for (Platform::Transform* t : o->GetTransform().Children()) stack.push_back(&t->GetSceneObject());
  }
  world.AwakeTree(*view);
  return view;
}

bool Selected(const SceneObject& obj, const std::vector<std::string>& only) {
  if (only.empty()) return true;
  const std::string path = PathOf(obj);
  for (const std::string& o : only)
    if (o == obj.Name() || o == path) return true;
  return false;
}

/// The refresher's world: as inside the editor, with physics for the rays, the game's types and the
/// scatter types.
Platform::TypeRegistry& SetUpEditorWorld(World& world, const std::string& file, const RefreshOptions& options) {
  Platform::TypeRegistry& types = Platform::InstallSerialization(world, ResourcesFor(file, options));
  world.SetEditor(true);
  Platform::RegisterPhysics(world, types, RefresherPhysics());
  if (options.registerTypes) options.registerTypes(world, types);
  RegisterScatter(world, types);
  return types;
}

/// The scatters that only names (all when it is empty); a name that matches none is an error line.
std::vector<ObjectScatter*> Select(const std::vector<ObjectScatter*>& all, const std::string& file,
                                   const std::vector<std::string>& only, std::vector<std::string>& lines) {
  std::vector<ObjectScatter*> scatters;
  for (ObjectScatter* s : all)
    if (Selected(s->GetSceneObject(), only)) scatters.push_back(s);
  for (const std::string& name : only) {
    bool found = false;
    for (ObjectScatter* s : scatters) found = found || Selected(s->GetSceneObject(), {name});
    if (!found) lines.push_back(file + ": no ObjectScatter named '" + name + "'");
  }
  return scatters;
}

/// What would stop or cripple a refresh, reported for every scatter before any of them runs. True when
/// one of them projects onto colliders (and so needs the collision view). Every scatter's copies are
/// checked, selected or not: the collision view and the refresh destroy them.
bool CheckBeforeRefresh(const std::vector<ObjectScatter*>& all, const std::vector<ObjectScatter*>& scatters,
                        const std::string& file, const std::string& selfPath, std::vector<std::string>& lines) {
  for (ObjectScatter* s : all)
    if (std::string error; !s->CheckCopies(error))
      lines.push_back(file + ": " + PathOf(s->GetSceneObject()) + ": " + error);
  bool needsView = false;
  for (ObjectScatter* s : scatters) {
    const std::string where = file + ": " + PathOf(s->GetSceneObject()) + ": ";
    ObjectScatterPath* path = s->Path();
    if (!path) lines.push_back(where + "no ObjectScatter::ObjectScatterPath on the same object");
    else if (path->points.empty()) lines.push_back(where + "its path has no points");
    if (s->templates.empty()) lines.push_back(where + "the template list is empty");
    for (size_t i = 0; i < s->templates.size(); ++i)
      if (!s->templates[i]) lines.push_back(where + "templates/" + std::to_string(i) + " is empty");
      // A copy of the level inside the level: the file would no longer load.
      else if (s->templates[i]->Path() == selfPath)
        lines.push_back(where + "templates/" + std::to_string(i) + " is this level itself");
    needsView = needsView || s->projection == ProjectionMode::Colliders;
  }
  return needsView;
}

void RefreshAll(World& world, const Platform::TemplateFile& source, const std::vector<ObjectScatter*>& all,
                const std::vector<ObjectScatter*>& scatters, bool needsView, const std::string& file,
                const RefreshOptions& options, RefreshReport& report) {
  SceneObject* view = needsView ? BuildCollisionView(world, source) : nullptr;
  // Copies made now stay out of the simulation (their scatter is inactive), so no scatter's rays meet
  // another's copies and the order of the scatters in the file does not matter.
  std::vector<std::pair<SceneObject*, bool>> activity;
  for (ObjectScatter* s : all) {
    activity.emplace_back(&s->GetSceneObject(), s->GetSceneObject().ActiveSelf());
    s->GetSceneObject().SetActive(false);
  }
  size_t copies = 0;
  for (ObjectScatter* s : all)
    if (std::find(scatters.begin(), scatters.end(), s) == scatters.end()) copies += s->InstancesCache().size();
  for (ObjectScatter* s : scatters) {
    const std::string name = PathOf(s->GetSceneObject());
    // Seeded from its own path, refreshed until a later run would change nothing.
    const SeededRefreshResult r = RefreshSeeded(*s, options.seed, options.fullRefresh);
    report.created += r.created;
    report.destroyed += r.destroyed;
    if (!r.ok) report.lines.push_back(file + ": " + name + ": " + r.error);
    ++report.scatters;
    copies += s->InstancesCache().size();
    if (copies > options.maxCopies) {
      report.lines.push_back(file + ": " + name + ": brings the file's copies to " + std::to_string(copies) +
                             "; a file holds at most " + std::to_string(options.maxCopies));
      break;
    }
  }
  for (ObjectScatter* s : scatters)
    for (const auto& t : s->InstancesCache())
      if (t) Sleep(world, t->GetSceneObject());
  for (auto& [obj, active] : activity) obj->SetActive(active);
  if (view) world.DestroyImmediate(view);
}

/// The resource path of a file under its resources folder ("Levels/Yard"), or empty.
std::string ResourcePathOf(const std::string& file, const std::string& resources) {
  std::error_code ec;
  const fs::path rel = fs::absolute(file, ec).lexically_normal().lexically_relative(fs::absolute(resources, ec));
  std::string path = rel.generic_string();
  const std::string suffix = ".template.json";
  if (rel.empty() || path.rfind("..", 0) == 0 || !path.ends_with(suffix)) return {};
  return path.substr(0, path.size() - suffix.size());
}

/// The refreshed text loads again: a copy pushed past the float limit is written as null, which no
/// load takes. Empty when it does, else the load's error.
std::string LoadsAgain(World& world, const std::string& text, const std::string& file) {
  try {
    const Platform::TemplateFile again(text, file);
    world.DestroyImmediate(again.BuildNested(world, nullptr));
  } catch (const Platform::LoadError& e) {
    return e.what();
  }
  return {};
}

/// Compares the refreshed text with the file and writes it when it differs (unless only checking).
void WriteBack(const std::string& file, const std::string& original, const std::string& text,
               const RefreshOptions& options, RefreshReport& report) {
  const std::string counts = std::to_string(report.scatters) + " scatter(s), " + std::to_string(report.created) +
                             " copies created, " + std::to_string(report.destroyed) + " destroyed";
  if (text == original) {
    report.status = RefreshReport::Status::Unchanged;
    report.lines.push_back(file + ": up to date (" + counts + ")");
    return;
  }
  if (options.check) {
    report.status = RefreshReport::Status::OutOfDate;
    report.lines.push_back(file + ": out of date: a refresh would change it (" + counts + ")");
    return;
  }
  std::string error;
  if (!Platform::WriteFileSafely(file, text, error)) {
    report.status = RefreshReport::Status::Failed;
    report.lines.push_back(error);
    return;
  }
  report.status = RefreshReport::Status::Written;
  report.lines.push_back(file + ": refreshed (" + counts + ")");
}

}  // namespace

Platform::PhysicsDesc RefresherPhysics() {
  Platform::PhysicsDesc desc;
  desc.broadphase = Platform::Broadphase::Dbvt;
  return desc;
}

RefreshReport RefreshLevelFile(const std::string& file, const RefreshOptions& options) {
  RefreshReport report;
  auto fail = [&](const std::string& line) {
    report.status = RefreshReport::Status::Failed;
    report.lines.push_back(line);
    return report;
  };

  std::string original;
  std::string reason;
  if (!Platform::ReadWholeFile(file, original, reason)) return fail(file + ": " + reason);

  World world;
  Platform::TypeRegistry& types = SetUpEditorWorld(world, file, options);
  std::vector<std::string> logged;
  world.GetLog().SetSink([&logged](Platform::LogLevel level, std::string_view line) {
    if (level == Platform::LogLevel::Error) logged.emplace_back(line);
  });

  std::unique_ptr<Platform::TemplateFile> source;
  SceneObject* root = nullptr;
  try {
    source = std::make_unique<Platform::TemplateFile>(original, file);
    root = source->BuildNested(world, nullptr);
  } catch (const Platform::LoadError& e) {
    return fail(e.what());
  }

  std::vector<ObjectScatter*> all;
  root->GetComponentsInChildren(all, true);
  const std::vector<ObjectScatter*> scatters = Select(all, file, options.only, report.lines);
  const bool needsView =
      CheckBeforeRefresh(all, scatters, file, ResourcePathOf(file, ResourcesFor(file, options)), report.lines);
  if (!report.lines.empty()) {
    report.status = RefreshReport::Status::Failed;
    return report;
  }

  RefreshAll(world, *source, all, scatters, needsView, file, options, report);
  for (const std::string& line : logged) report.lines.push_back(line);
  if (!report.lines.empty()) {
    report.status = RefreshReport::Status::Failed;
    return report;
  }

  const std::string text = source->Write(world, types, {root});
  world.DestroyImmediate(root);
  if (text != original)
    if (const std::string error = LoadsAgain(world, text, file); !error.empty())
      return fail(file + ": the refreshed file would not load, so it is left as it was: " + error);
  WriteBack(file, original, text, options, report);
  return report;
}

}  // namespace ObjectScatter

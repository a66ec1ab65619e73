/*
 * Turns keys, mouse and panel calls into edits of an open level and draws the view around an orbit
 * point. An edit is a Command with apply and revert closures pushed to history_, which runs apply;
 * commands hold handles, so one whose object is gone does nothing. Structure edits end in
 * AfterStructureEdit, which brings the shown renderers and the collision view up to date. Path
 * edits are wrapped so that dependent scatters refresh in the same undo step. RunPhase drives it
 * once per update: keys, camera, pointer, then the check for a file changed on disk.
 */
#include "editor/Editor.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "editor/Remap.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/Serialization.h"
#include "platform/serialize/TypeRegistry.h"
#include "scatter/ObjectScatter.h"
#include "scatter/ObjectScatterPath.h"
#include "scatter/SeededRefresh.h"

namespace Editor {

namespace fs = std::filesystem;
using ObjectScatter::ObjectScatterPath;
using Platform::Key;
using Platform::SceneObject;
using Platform::Transform;
using Platform::Vector2;
using Platform::Vector3;

namespace {

/// What of a scatter's copies the file shows: names, placement and activity, as a hash.
uint64_t CopiesPrint(const SceneObject& obj) {
  // The hash depends on order, so the same children in another sequence give another value. Only
  // direct children count, not what lies below them.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
  };
  for (const Transform* c : obj.GetTransform().Children()) {
    const SceneObject& o = c->GetSceneObject();
    mix(o.Name().data(), o.Name().size());
    const Vector3 p = c->LocalPosition(), s = c->LocalScale();
    // Angles as the file keeps them: a rotation read from degrees differs from the computed one in its
    // last bits.
    const Vector3 e = c->LocalEulerAngles();
    // Hundredths of a degree: 30.000002 and 30 both give 3000 and hash alike, while 30.02 gives
    // 3002 and counts as a change. Position and scale are hashed bit for bit instead.
    const long angles[3] = {std::lround(e.x * 100), std::lround(e.y * 100), std::lround(e.z * 100)};
    mix(&p, sizeof p);
    mix(&s, sizeof s);
    mix(angles, sizeof angles);
    const bool a = o.ActiveSelf();
    mix(&a, sizeof a);
  }
  return h;
}

// Pick distances on screen. HandlePointer tests handles before segments, so a click near a point
// grabs that point instead of inserting another beside it.
constexpr float kHandlePixels = 12.0f;
constexpr float kSegmentPixels = 8.0f;

// Projects p on the line through a and b, clamps to the segment and measures to that spot. For a
// (0,0), b (10,0) and p (3,4), t is 30/100 = 0.3 and the distance 4; for p (13,4), t is 1.3,
// clamped to 1, and the distance to b is 5.
float SegmentDistance(const Vector2& p, const Vector2& a, const Vector2& b, float* along = nullptr) {
  const Vector2 ab{b.x - a.x, b.y - a.y};
  const float len2 = ab.x * ab.x + ab.y * ab.y;
  // With a equal to b the length is zero: t stays 0 and the result is the plain distance to a,
  // which HandlePointer uses to pick a path of one point.
  float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  if (along) *along = t;
  const float dx = a.x + ab.x * t - p.x, dy = a.y + ab.y * t - p.y;
  return std::sqrt(dx * dx + dy * dy);
}

// A path point lies in the path's local ground plane: its x is local x, its y is local z, and
// local height is 0. HandlePointer goes the other way with local.x and local.z.
Vector3 WorldPoint(const ObjectScatterPath& path, const Vector2& p) {
  return path.GetTransform().TransformPoint({p.x, 0, p.y});
}

// False for a point behind the camera. out is written even then, so it may be used only when this
// returns true.
bool OnScreen(const Platform::Camera& cam, const Vector3& world, Vector2& out) {
  const Vector3 s = cam.WorldToScreenPoint(world);
  out = {s.x, s.y};
  return s.z > 0;
}

/// Segments of a path as drawn: between neighbours, and back to the first when it loops.
int SegmentCount(const ObjectScatterPath& path) {
  // Four points give 3 segments open and 4 looped. Two points give 1 either way, since a closing
  // segment would lie on the first one.
  const int n = static_cast<int>(path.points.size());
  if (n < 2) return 0;
  return path.loop && n > 2 ? n : n - 1;
}

// Relies on GetComponentsInChildren adding to out, so that the paths of several roots end up in
// one list.
void AllPaths(const Document& doc, std::vector<ObjectScatterPath*>& out) {
  for (SceneObject* r : doc.Roots()) r->GetComponentsInChildren(out, true);
}

}  // namespace

// The camera and the sun are objects of the world but not among the document's roots. ApplyCamera
// comes last because it places the object that cameraObject_ refers to.
Editor::Editor(Platform::World& world, Settings settings) : world_(world), settings_(settings), document_(world) {
  world_.SetEditor(true);
  SceneObject* cam = world_.CreateObject("(editor camera)");
  cam->SetTag("MainCamera");
  auto* c = cam->AddComponent<Platform::Camera>();
  c->farClipPlane = 1000.0f;
  cameraObject_ = cam;
  SceneObject* sun = world_.CreateObject("(editor sun)");
  sun->GetTransform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<Platform::Light>();
  sun_ = sun;
  ApplyCamera();
}

Editor::~Editor() = default;

Editor* Editor::Of(Platform::World& world) { return world.Get<Editor>(); }

// When loading fails this returns before the history, the selection and the conflict flag are
// touched, and leaves the reason in error. After a load the old commands must go, as they refer to
// objects of the previous document.
bool Editor::Open(const std::string& file, std::string& error) {
  if (!document_.Open(file, error)) return false;
  history_.Clear();
  conflict_ = false;
  selected_.Reset();
  selectedPoint_ = -1;
  // The first view looks at the whole file.
  std::vector<Platform::Renderer*> renderers;
  for (SceneObject* r : document_.Roots()) r->GetComponentsInChildren(renderers, false);
  if (!renderers.empty()) {
    // Starts from a real renderer's bounds, not an empty box, which would pull the world origin
    // into the view.
    Platform::Bounds b = renderers.front()->GetBounds();
    for (Platform::Renderer* r : renderers) b.Encapsulate(r->GetBounds());
    orbitTarget_ = b.center;
    // Extents of length 20 put the camera 26 away; length 5 would give 6.5 and is raised to 10.
    // With no renderers the previous target and distance stay.
    distance_ = std::max(10.0f, b.extents.Magnitude() * 1.3f);
  }
  ApplyCamera();
  SetStatus("opened " + file);
  return true;
}

std::string Editor::Title() const {
  std::string name = fs::path(document_.File()).filename().string();
  return "Dustopolis editor - " + (name.empty() ? std::string("(nothing open)") : name) + (IsDirty() ? " *" : "");
}

void Editor::SetStatus(std::string line) {
  status_ = std::move(line);
  world_.GetLog().Info("editor: " + status_);
}

// Selection ---------------------------------------------------------------------------------------

void Editor::Select(SceneObject* obj) {
  // Selecting the same object again keeps the selected path point and does not repeat the
  // automatic refresh.
  if (obj == selected_.Get()) return;
  selected_ = obj;
  selectedPoint_ = -1;
  if (!obj) return;
  // Goes through Refresh, so selecting a scatter whose copies are already up to date adds no undo
  // step.
  if (auto* s = obj->GetComponent<ObjectScatter::ObjectScatter>(); s && s->autoUpdateOnSelect) Refresh(*obj, false);
}

ObjectScatterPath* Editor::SelectedPath() const {
  SceneObject* o = selected_.Get();
  return o ? o->GetComponent<ObjectScatterPath>() : nullptr;
}

// Edits -------------------------------------------------------------------------------------------

namespace {

/// The template instance obj is a part of (below its root), or null.
const SceneObject* OwningInstance(const SceneObject& obj) {
  // The walk starts at the parent, so the root of an instance is not part of itself and can be
  // renamed, moved or deleted here. With nested instances the nearest one above obj is returned.
  for (const Transform* t = obj.GetTransform().GetParent(); t; t = t->GetParent())
    if (!t->GetSceneObject().TemplateSource().empty()) return &t->GetSceneObject();
  return nullptr;
}

}  // namespace

// Guards the edits that change an object itself. A refusal is explained in the status line, which
// AddInstance then hands on as its error. SetField does not ask, because overrides of component
// fields are kept in the file.
bool Editor::CanEditObject(const SceneObject& obj) {
  // An instance's file holds only overrides of its components' fields: its objects are its template's.
  if (const SceneObject* inst = OwningInstance(obj)) {
    SetStatus(obj.Name() + " is part of " + inst->Name() + ", an instance of " + inst->TemplateSource() +
              ": its objects are edited in the template (its components' fields here)");
    return false;
  }
  return true;
}

void Editor::Rename(SceneObject& obj, const std::string& name) {
  if (!CanEditObject(obj)) return;

  Platform::Ref<SceneObject> ref(&obj);
  const std::string before = obj.Name();
  // An unchanged name must not leave an empty step in the history.
  if (before == name) return;
  history_.Push({"rename " + before,
                 [ref, name] {
                   if (ref) ref->SetName(name);
                 },
                 [ref, before] {
                   if (ref) ref->SetName(before);
                 },
                 {}});
}

void Editor::SetActive(SceneObject& obj, bool active) {
  if (!CanEditObject(obj)) return;

  if (obj.ActiveSelf() == active) return;
  Platform::Ref<SceneObject> ref(&obj);
  // One closure serves both directions. The activity changes first, because AfterStructureEdit
  // shows what is active at the moment it runs.
  auto set = [this, ref](bool on) {
    if (!ref) return;
    ref->SetActive(on);
    AfterStructureEdit();
  };
  history_.Push({std::string(active ? "activate " : "deactivate ") + obj.Name(),
                 [set, active] { set(active); },
                 [set, active] { set(!active); },
                 {}});
}

void Editor::MoveSibling(SceneObject& obj, int delta) {
  if (!CanEditObject(obj)) return;

  Transform* parent = obj.GetTransform().GetParent();
  if (!parent || delta == 0) return;
  const int from = obj.GetTransform().GetSiblingIndex();
  // Stops at either end: with 4 children, index 1 moved by 5 lands on 3. The first child moved by
  // -1 stays at 0, and then nothing is pushed.
  const int to = std::clamp(from + delta, 0, parent->ChildCount() - 1);
  if (to == from) return;
  Platform::Ref<SceneObject> ref(&obj);
  history_.Push({"reorder " + obj.Name(),
                 [ref, to] {
                   if (ref) ref->GetTransform().SetSiblingIndex(to);
                 },
                 [ref, from] {
                   if (ref) ref->GetTransform().SetSiblingIndex(from);
                 },
                 {}});
}

void Editor::SetLocalTransform(SceneObject& obj, const Vector3& position, const Vector3& euler, const Vector3& scale,
                               bool merge) {
  if (!CanEditObject(obj)) return;
  Platform::Ref<SceneObject> ref(&obj);
  const Transform& t = obj.GetTransform();
  struct Placement {
    Vector3 p;
    Platform::Quaternion r;
    Vector3 s;
  };
  // The old rotation is kept as a quaternion, so undo gives back exactly the former one without a
  // trip through Euler angles.
  const Placement before{t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
  const Placement after{position, Platform::Quaternion::Euler(euler), scale};
  auto set = [this, ref](const Placement& pl) {
    if (!ref) return;
    Transform& tr = ref->GetTransform();
    tr.SetLocalPosition(pl.p);
    tr.SetLocalRotation(pl.r);
    tr.SetLocalScale(pl.s);
    document_.MarkCollidersStale();
  };
  if (merge) history_.BeginMerge();
  // The merge key holds the object's address, so moves of two different objects have different
  // keys and cannot be taken for one drag.
  history_.Push({"move " + obj.Name(), [set, after] { set(after); }, [set, before] { set(before); },
                 merge ? "transform " + std::to_string(reinterpret_cast<uintptr_t>(&obj)) : std::string()});
}

void Editor::SetField(Platform::Component& component, const FieldRow& row, const FieldValue& value) {
  // Without a readable old value there is nothing to undo to, so such a field is left alone, as it
  // is when the new value is empty.
  const FieldValue before = ReadValue(row, component);
  if (!before || !value) return;
  // A number stays inside the range its type declares.
  if (const auto& range = row.field->Range()) ClampToRange(row.field->Kind(), value.value.get(), *range);
  Platform::Ref<Platform::Component> ref(&component);
  auto set = [this, ref, row](const FieldValue& v) {
    if (Platform::Component* c = ref.Get()) {
      WriteValue(row, *c, v);
      document_.MarkCollidersStale();
    }
  };
  Command edit{"set " + row.field->Name(), [set, value] { set(value); }, [set, before] { set(before); },
               "field " + std::to_string(reinterpret_cast<uintptr_t>(&component)) + row.field->Name()};
  // A path's fields decide where scatters may place copies, so the edit carries their refresh, and
  // one undo takes back both.
  if (dynamic_cast<ObjectScatterPath*>(&component)) edit = WithRefresh(std::move(edit), component.GetSceneObject());
  history_.Push(std::move(edit));
}

namespace {

/// Puts obj back under parent at index (undoing a delete).
void PutBack(SceneObject& obj, Transform* parent, int index) {
  // The parent must be set first: the index counts among the children of the new parent.
  obj.GetTransform().SetParent(parent, false);
  obj.GetTransform().SetSiblingIndex(index);
}

}  // namespace

// Moves the object to the trash instead of destroying it. Undo brings back the very same object,
// so handles held by earlier commands still work. Its parent and index are read before the push,
// since running the command changes both.
void Editor::Delete(SceneObject& obj) {
  if (!CanEditObject(obj)) return;

  Transform* parent = obj.GetTransform().GetParent();
  if (!parent || !document_.Contains(obj)) {
    SetStatus("a file's root cannot be deleted");
    return;
  }
  const int index = obj.GetTransform().GetSiblingIndex();
  Platform::Ref<SceneObject> ref(&obj);
  Platform::Ref<SceneObject> parentRef(&parent->GetSceneObject());
  // Deselected before the command runs, so the selection does not point into the trash.
  if (selected_.Get() == &obj) Select(nullptr);
  history_.Push({"delete " + obj.Name(),
                 [this, ref] {
                   if (!ref) return;
                   ref->GetTransform().SetParent(&document_.Trash(), false);
                   AfterStructureEdit();
                 },
                 [this, ref, parentRef, index] {
                   if (!ref || !parentRef) return;
                   PutBack(*ref, &parentRef->GetTransform(), index);
                   AfterStructureEdit();
                 },
                 {}});
}

namespace {

// Throws Platform::LoadError on bad text; both callers catch it and turn it into a message.
SceneObject* Rebuild(Platform::World& world, const std::string& text, Transform* parent,
                     const std::vector<SceneObject*>& fileRoots) {
  return Platform::BuildObjectFromText(world, text, "(new object)", parent, fileRoots);
}

}  // namespace

// Works in a fixed order: write, build, remap references, rename, place, then record. The name and
// sibling index must be final before PushInsertion, which notes the index for redo. A root has no
// parent to hold the copy and gives null.
SceneObject* Editor::Duplicate(SceneObject& obj) {
  if (!CanEditObject(obj)) return nullptr;

  Transform* parent = obj.GetTransform().GetParent();
  if (!parent) return nullptr;
  // A copy through the writer: what the file would say of the object, built again beside it.
  const std::string text = Platform::WriteObjectsAsFile(world_, document_.Roots(), {&obj});
  SceneObject* copy = nullptr;
  try {
    copy = Rebuild(world_, text, parent, document_.Roots());
  } catch (const Platform::LoadError& e) {
    SetStatus(std::string("duplicate: ") + e.what());
    return nullptr;
  }
  if (!copy) return nullptr;
  // The file names references by path, so the copy's point at the original until pointed at the copy.
  RemapInnerReferences(*world_.Get<Platform::TypeRegistry>(), obj, *copy);
  copy->SetName(obj.Name() + " copy");
  // Directly after the original: an object at index 2 gets its copy at 3, and later siblings move
  // up by one.
  copy->GetTransform().SetSiblingIndex(obj.GetTransform().GetSiblingIndex() + 1);
  PushInsertion("duplicate " + obj.Name(), *copy);
  Select(copy);
  return copy;
}

// An object just built into the document, as one undo step: undo moves it to the trash, redo puts it
// back where it was built.
void Editor::PushInsertion(const std::string& label, SceneObject& made) {
  Platform::Ref<SceneObject> ref(&made);
  // The object must already have a parent, which is read without a check. Parent and index are
  // taken before the move to the trash below, which would replace them.
  Platform::Ref<SceneObject> parentRef(&made.GetTransform().GetParent()->GetSceneObject());
  const int index = made.GetTransform().GetSiblingIndex();
  // Parked in the trash first so that the push, which runs the command, inserts it by the same
  // code as a redo, including the update of the view and the colliders.
  made.GetTransform().SetParent(&document_.Trash(), false);
  history_.Push({label,
                 [this, ref, parentRef, index] {
                   if (!ref || !parentRef) return;
                   PutBack(*ref, &parentRef->GetTransform(), index);
                   AfterStructureEdit();
                 },
                 [this, ref] {
                   if (!ref) return;
                   ref->GetTransform().SetParent(&document_.Trash(), false);
                   AfterStructureEdit();
                 },
                 {}});
}

SceneObject* Editor::AddInstance(const std::string& templatePath, SceneObject* parent, std::string& error) {
  auto* res = world_.Get<Platform::Resources>();
  // Without a chosen parent the instance goes under the file's first root.
  if (!parent && !document_.Roots().empty()) parent = document_.Roots().front();
  if (!res || !parent) {
    error = "nothing is open";
    return nullptr;
  }
  if (!CanEditObject(*parent)) {
    error = status_;
    return nullptr;
  }
  // Null both when loading failed and when the asset is of another type. In the second case error
  // may still be empty, so a reason is filled in below.
  auto* t = dynamic_cast<Platform::TemplateAsset*>(res->TryLoadAsset(templatePath, error));
  if (!t) {
    if (error.empty()) error = templatePath + ": not a template";
    return nullptr;
  }
  // Written, not pasted: a path may hold any character a JSON string must escape.
  const std::string text = Platform::WriteInstanceAsFile(templatePath);
  SceneObject* made = nullptr;
  try {
    made = Rebuild(world_, text, &parent->GetTransform(), document_.Roots());
  } catch (const Platform::LoadError& e) {
    error = e.what();
    return nullptr;
  }
  if (!made) return nullptr;
  PushInsertion("add " + templatePath, *made);
  Select(made);
  return made;
}

// Call it after the change, not before. The renderers are synced at once, while the collision view
// is only marked and gets rebuilt by the next ray, so several edits in a row cost one rebuild.
void Editor::AfterStructureEdit() {
  document_.MarkCollidersStale();
  document_.SyncView();
}

// Paths -------------------------------------------------------------------------------------------

void Editor::SetPoints(ObjectScatterPath& path, std::vector<Vector2> points, const std::string& name,
                       const std::string& mergeKey) {
  Platform::Ref<Platform::Component> ref(&path);
  std::vector<Vector2> before = path.points;
  auto set = [ref](const std::vector<Vector2>& p) {
    if (auto* c = static_cast<ObjectScatterPath*>(ref.Get())) c->points = p;
  };
  Command edit{name, [set, points = std::move(points)] { set(points); },
               [set, before = std::move(before)] { set(before); }, mergeKey};
  history_.Push(mergeKey.empty() ? WithRefresh(std::move(edit), path.GetSceneObject()) : std::move(edit));
}

void Editor::InsertPoint(ObjectScatterPath& path, int before, Vector2 point) {
  std::vector<Vector2> p = path.points;
  // before may equal the size, which appends: with 4 points a request for 9 becomes 4.
  // selectedPoint_ then gets the clamped index.
  before = std::clamp(before, 0, static_cast<int>(p.size()));
  p.insert(p.begin() + before, point);
  SetPoints(path, std::move(p), "insert a point");
  selectedPoint_ = before;
}

void Editor::DeletePoint(ObjectScatterPath& path, int index) {
  if (index < 0 || index >= static_cast<int>(path.points.size())) return;
  std::vector<Vector2> p = path.points;
  p.erase(p.begin() + index);
  SetPoints(path, std::move(p), "delete a point");
  // Later points have moved down by one, so the old index would name a different point.
  selectedPoint_ = -1;
}

// Finds the field's row and goes through SetField rather than flipping the flag, which gives the
// toggle its undo step and the scatter refresh.
void Editor::ToggleLoop(ObjectScatterPath& path) {
  const int loop = static_cast<int>(!path.loop);
  const std::vector<FieldRow> rows = RowsOf(*world_.Get<Platform::TypeRegistry>()->TypeOf(path));
  for (const FieldRow& row : rows)
    if (row.field->Name() == "loop") {
      FieldValue v{std::make_shared<bool>(loop != 0)};
      SetField(path, row, v);
    }
}

// Tries the file's colliders first and the path's plane second. When it returns false, world is
// unchanged.
bool Editor::GroundUnder(const Vector2& pixel, const ObjectScatterPath& path, Vector3& world) {
  Platform::Camera* cam = GetCamera();
  if (!cam) return false;
  Vector3 origin, dir;
  cam->ScreenPointToRay(pixel, origin, dir);
  Platform::RaycastHit hit;
  if (document_.Raycast(origin, dir, hit)) {
    world = hit.point;
    return true;
  }
  // No collider: the path's own plane.
  const Transform& t = path.GetTransform();
  const Vector3 n = t.Up();
  const float denom = Vector3::Dot(n, dir);
  // A ray almost parallel to the plane would meet it extremely far away or not at all.
  if (std::fabs(denom) < 1e-6f) return false;
  // Distance along the ray: from height 10 looking straight down on a plane at 0, it is -10 / -1 =
  // 10. Looking straight up it is -10, behind the viewer, and is rejected.
  const float d = Vector3::Dot(n, t.Position() - origin) / denom;
  if (d < 0) return false;
  world = origin + dir * d;
  return true;
}

// Scatters ----------------------------------------------------------------------------------------

Editor::CopiesStates Editor::RefreshNow(SceneObject& obj, bool fullRefresh, bool* changed) {
  CopiesStates before;
  bool moved = false;
  std::vector<ObjectScatter::ObjectScatter*> targets;
  if (auto* s = obj.GetComponent<ObjectScatter::ObjectScatter>()) targets.push_back(s);
  // A keep-out path refreshes the scatters it keeps out.
  if (auto* path = obj.GetComponent<ObjectScatterPath>()) {
    std::vector<ObjectScatter::ObjectScatter*> all;
    for (SceneObject* r : document_.Roots()) r->GetComponentsInChildren(all, true);
    for (auto* s : all)
      for (const auto& m : s->modifierPaths)
        if (m.Get() == path && std::find(targets.begin(), targets.end(), s) == targets.end()) targets.push_back(s);
  }
  double ms = 0;
  int created = 0, destroyed = 0;
  for (auto* s : targets) {
    // Taken before the refresh: copies can be moved without one being created or destroyed, and
    // then only the differing hash shows the change.
    const uint64_t print = CopiesPrint(s->GetSceneObject());
    Document::RefreshOutcome r = document_.Refresh(*s, fullRefresh, settings_.seed);
    // Stored before the result is checked, so the state from before a failed refresh is also
    // available to Restore.
    before.push_back(std::move(r.before));
    if (!r.ok) {
      SetStatus(ObjectScatter::ObjectPathOf(s->GetSceneObject()) + ": " + r.error);
      // Emptying the list skips the summary below, which would overwrite the error in the status
      // line.
      targets.clear();
      break;
    }
    moved = moved || r.created || r.destroyed || CopiesPrint(s->GetSceneObject()) != print;
    ms += r.milliseconds;
    created += r.created;
    destroyed += r.destroyed;
  }
  if (changed) *changed = moved;
  if (targets.empty()) return before;
  lastRefreshMs_ = ms;
  char line[160];
  std::snprintf(line, sizeof line, "refreshed %zu scatter(s)%s in %.2f ms: %d created, %d destroyed", targets.size(),
                fullRefresh ? " (full restart)" : "", ms, created, destroyed);
  SetStatus(line);
  return before;
}

// The refresh runs here, before the command exists, so the caller must record it as already done.
// The states sit behind a shared pointer because a redo makes new copies: it replaces the states,
// and the next undo then restores from those.
Command Editor::RefreshStep(SceneObject& obj, bool fullRefresh, bool& changed) {
  auto before = std::make_shared<CopiesStates>(RefreshNow(obj, fullRefresh, &changed));
  Platform::Ref<SceneObject> ref(&obj);
  return {(fullRefresh ? "full restart of " : "refresh ") + obj.Name(),
          [this, ref, fullRefresh, before] {
            if (ref) *before = RefreshNow(*ref, fullRefresh, nullptr);
          },
          [this, before] { document_.Restore(*before); },
          {}};
}

// Apply runs the edit and then the refresh, which has to see the new values. Revert goes
// backwards: copies first, then the edit. Both closures share the states, which are empty until
// apply has run.
Command Editor::WithRefresh(Command edit, SceneObject& obj) {
  auto before = std::make_shared<CopiesStates>();
  Platform::Ref<SceneObject> ref(&obj);
  edit.apply = [this, ref, before, apply = std::move(edit.apply)] {
    apply();
    if (ref) *before = RefreshNow(*ref, false, nullptr);
  };
  edit.revert = [this, before, revert = std::move(edit.revert)] {
    document_.Restore(*before);
    revert();
  };
  return edit;
}

void Editor::Refresh(SceneObject& obj, bool fullRefresh) {
  bool changed = false;
  Command step = RefreshStep(obj, fullRefresh, changed);
  // The flag says the step has already been carried out, so the refresh is not run a second time.
  if (changed) history_.Push(std::move(step), true);
}

void Editor::Clear(SceneObject& obj) {
  auto* scatter = obj.GetComponent<ObjectScatter::ObjectScatter>();
  if (!scatter) return;
  Platform::Ref<Platform::Component> ref(scatter);
  // Used for the first clear and again for redo; each run replaces the stored state, so undo
  // matches the latest run. The result is true only if copies were really destroyed.
  auto clear = [this, ref](CopiesStates& before) {
    auto* s = static_cast<ObjectScatter::ObjectScatter*>(ref.Get());
    if (!s) return false;
    const Document::RefreshOutcome r = document_.Clear(*s);
    before = {r.before};
    const std::string name = ObjectScatter::ObjectPathOf(s->GetSceneObject());
    SetStatus(r.ok ? "cleared " + name + ": " + std::to_string(r.destroyed) + " destroyed" : name + ": " + r.error);
    return r.ok && r.destroyed > 0;
  };
  auto before = std::make_shared<CopiesStates>();
  if (!clear(*before)) {
    document_.Restore(*before);  // nothing to clear: not even the records change
    return;
  }
  history_.Push(
      {"clear " + obj.Name(), [clear, before] { clear(*before); }, [this, before] { document_.Restore(*before); }, {}},
      true);
}

void Editor::Undo() {
  // The name is read first, because after the undo the history would name a different step.
  const std::string name = history_.UndoName();
  if (history_.Undo()) SetStatus("undid " + name);
}

void Editor::Redo() {
  const std::string name = history_.RedoName();
  if (history_.Redo()) SetStatus("redid " + name);
}

bool Editor::Save() {
  std::string error;
  if (!document_.Save(error)) {
    SetStatus("save failed, the file is as it was: " + error);
    world_.GetLog().Error("editor: " + error);
    return false;
  }
  // Reached only after a successful write, so a failed save leaves the document marked as edited.
  history_.MarkSaved();
  conflict_ = false;
  SetStatus("saved " + document_.File());
  return true;
}

bool Editor::Reload() {
  // Path and selection are copied as strings before Open, which resets the selection and replaces
  // the objects. The selection is found again by its path.
  const std::string file = document_.File();
  const std::string selected = selected_ ? ObjectScatter::ObjectPathOf(*selected_) : std::string();
  std::string error;
  if (!Open(file, error)) {
    SetStatus("reload failed: " + error);
    world_.GetLog().Error("editor: " + error);
    return false;
  }
  for (SceneObject* r : document_.Roots()) {
    if (selected.empty()) break;
    if (selected == r->Name()) selected_ = r;
    else if (selected.rfind(r->Name() + "/", 0) == 0)
      if (Transform* t = r->GetTransform().Find(selected.substr(r->Name().size() + 1)))
        selected_ = &t->GetSceneObject();
  }
  SetStatus("reloaded " + file + " from disk");
  return true;
}

// Looks at the file once every reloadCheckFrames updates; zero or less turns the check off. With
// no unsaved edits a changed file is loaded at once, otherwise the edits win and the conflict is
// noted.
void Editor::CheckFileOnDisk() {
  if (!document_.IsOpen() || settings_.reloadCheckFrames <= 0) return;
  if (++framesSinceCheck_ < settings_.reloadCheckFrames) return;
  framesSinceCheck_ = 0;
  std::error_code ec;
  const auto t = fs::last_write_time(document_.File(), ec);
  // Any different time counts, not just a later one, so an older file put back is noticed too. If
  // the time cannot be read, the check waits for its next turn.
  if (ec || t == document_.FileTime()) return;
  if (IsDirty()) {
    // Reported once: the flag stays set until a save or a successful open, so the message does not
    // return at every check.
    if (!conflict_)
      SetStatus(document_.File() + " changed on disk; the unsaved edits are kept (Reload takes the file)");
    conflict_ = true;
    return;
  }
  Reload();
}

// View --------------------------------------------------------------------------------------------

Platform::Camera* Editor::GetCamera() const {
  SceneObject* o = cameraObject_.Get();
  return o ? o->GetComponent<Platform::Camera>() : nullptr;
}

// Places the camera back from the target along its own view direction, so the target stays in the
// centre. The clamped values are written back, which keeps continued input from piling up beyond
// the limits.
void Editor::ApplyCamera() {
  SceneObject* o = cameraObject_.Get();
  if (!o) return;
  pitch_ = std::clamp(pitch_, -89.0f, 89.0f);
  distance_ = std::clamp(distance_, 1.0f, 800.0f);
  const Platform::Quaternion q = Platform::Quaternion::Euler(pitch_, yaw_, 0);
  const Vector3 forward = q * Vector3{0, 0, 1};
  o->GetTransform().SetPosition(orbitTarget_ - forward * distance_);
  o->GetTransform().SetRotation(q);
}

void Editor::Frame() {
  SceneObject* o = selected_.Get();
  if (!o) return;
  Vector3 lo = o->GetTransform().Position(), hi = lo;
  if (auto* path = o->GetComponent<ObjectScatterPath>())
    for (const Vector2& p : path->points) {
      const Vector3 w = WorldPoint(*path, p);
      lo = Vector3::Min(lo, w);
      hi = Vector3::Max(hi, w);
    }
  orbitTarget_ = (lo + hi) * 0.5f;
  // Path points spread over 30 units give a distance of 36. An object without a path has no spread
  // and gets 8.
  distance_ = std::max(8.0f, (hi - lo).Magnitude() * 1.2f);
  ApplyCamera();
}

void Editor::HandleCamera(float dt) {
  const Platform::Input& in = world_.GetInput();
  const Vector2 d{in.GetAxis("Mouse X") * 10.0f, in.GetAxis("Mouse Y") * 10.0f};
  bool moved = false;
  if (!pointerCaptured_) {
    // Right button (or Alt with the left) orbits, the middle button pans, the wheel zooms.
    if (in.GetMouseButton(1) || (in.GetMouseButton(0) && in.GetKey(Key::LeftAlt))) {
      yaw_ += d.x * 0.3f;
      pitch_ -= d.y * 0.3f;
      moved = true;
    }
    if (in.GetMouseButton(2)) {
      const Transform& t = cameraObject_->GetTransform();
      // Scaled by the distance, so the scene follows the pointer at about the same rate near and
      // far. The minus signs move the target against the drag.
      orbitTarget_ = orbitTarget_ - t.Right() * (d.x * distance_ * 0.0015f) - t.Up() * (d.y * distance_ * 0.0015f);
      moved = true;
    }
    const float wheel = in.GetAxis("Mouse ScrollWheel");
    if (wheel != 0) {
      // Each 0.1 of wheel multiplies the distance by 0.85: 20 becomes 17. A factor rather than a
      // step keeps it above zero.
      distance_ *= std::pow(0.85f, wheel * 10.0f);
      moved = true;
    }
  }
  // Left Control is left out because its combinations with S and D mean save and duplicate, and
  // would also pan the view.
  if (!keysCaptured_ && !in.GetKey(Key::LeftControl)) {
    const Platform::Quaternion yawOnly = Platform::Quaternion::Euler(0, yaw_, 0);
    const Vector3 fwd = yawOnly * Vector3{0, 0, 1}, right = yawOnly * Vector3{1, 0, 0};
    const float step = distance_ * 0.8f * dt;
    Vector3 pan;
    if (in.GetKey(Key::W) || in.GetKey(Key::UpArrow)) pan = pan + fwd;
    if (in.GetKey(Key::S) || in.GetKey(Key::DownArrow)) pan = pan - fwd;
    if (in.GetKey(Key::D) || in.GetKey(Key::RightArrow)) pan = pan + right;
    if (in.GetKey(Key::A) || in.GetKey(Key::LeftArrow)) pan = pan - right;
    if (in.GetKey(Key::Q)) distance_ *= 1.0f + dt;
    // The cap keeps the factor at 0.5 or more: a frame of 2 seconds would otherwise give -1 and a
    // negative distance.
    if (in.GetKey(Key::E)) distance_ *= 1.0f - std::min(0.5f, dt);
    if (pan != Vector3{} || in.GetKey(Key::Q) || in.GetKey(Key::E)) {
      orbitTarget_ = orbitTarget_ + pan * step;
      moved = true;
    }
  }
  if (moved) ApplyCamera();
}

// A running drag takes all input until it ends. Otherwise a fresh left click is tried in turn on
// the selected path's points, its segments, the other paths and last the colliders.
void Editor::HandlePointer() {
  const Platform::Input& in = world_.GetInput();
  Platform::Camera* cam = GetCamera();
  if (!cam || !document_.IsOpen()) return;
  const Vector2 pixel{in.MousePosition().x, in.MousePosition().y};
  if (dragging_) {
    auto* path = static_cast<ObjectScatterPath*>(dragPath_.Get());
    // HandleKeys runs earlier in the frame and may have removed points by an undo or a delete, so
    // the dragged index is checked again each time.
    if (!path || dragPoint_ < 0 || dragPoint_ >= static_cast<int>(path->points.size())) {
      dragging_ = false;
      history_.EndMerge();
      return;
    }
    if (in.GetMouseButton(0)) {
      Vector3 ground;
      if (GroundUnder(pixel, *path, ground)) {
        const Vector3 local = path->GetTransform().InverseTransformPoint(ground);
        std::vector<Vector2> p = path->points;
        const Vector2 to{local.x, local.z};
        // A pointer that stays put pushes nothing, so a plain click on a handle selects the point
        // without making an undo step.
        if (p[static_cast<size_t>(dragPoint_)] != to) {
          p[static_cast<size_t>(dragPoint_)] = to;
          dragMoved_ = true;
          SetPoints(*path, std::move(p), "move a point",
                    "drag " + std::to_string(reinterpret_cast<uintptr_t>(path)) + ":" + std::to_string(dragPoint_));
        }
      }
    }
    // A button that is simply no longer down also ends the drag, in case its release was not seen.
    if (in.GetMouseButtonUp(0) || !in.GetMouseButton(0)) {
      dragging_ = false;
      history_.EndMerge();
      // The scatters follow once, in the drag's own step: one undo takes back the move and its copies.
      if (dragMoved_) {
        bool changed = false;
        history_.Amend(RefreshStep(path->GetSceneObject(), false, changed));
      }
    }
    return;
  }
  if (pointerCaptured_ || !in.GetMouseButtonDown(0) || in.GetKey(Key::LeftAlt)) return;

  // The selected path first: a handle starts a drag, a segment gets a new point there.
  if (ObjectScatterPath* path = SelectedPath()) {
    int best = -1;
    // Starting at the limit makes one comparison do both jobs: a point must be within reach and
    // nearer than the best so far.
    float bestDist = kHandlePixels;
    for (size_t i = 0; i < path->points.size(); ++i) {
      Vector2 s;
      if (!OnScreen(*cam, WorldPoint(*path, path->points[i]), s)) continue;
      const float dist = std::hypot(s.x - pixel.x, s.y - pixel.y);
      if (dist < bestDist) {
        bestDist = dist;
        best = static_cast<int>(i);
      }
    }
    if (best < 0) {
      const int n = static_cast<int>(path->points.size());
      for (int i = 0; i < SegmentCount(*path); ++i) {
        Vector2 a, b;
        if (!OnScreen(*cam, WorldPoint(*path, path->points[static_cast<size_t>(i)]), a) ||
            !OnScreen(*cam, WorldPoint(*path, path->points[static_cast<size_t>((i + 1) % n)]), b))
          continue;
        if (SegmentDistance(pixel, a, b) < kSegmentPixels) {
          Vector3 ground;
          // Without ground there is no place for a new point; best stays negative and the click
          // goes on to the other paths and objects.
          if (!GroundUnder(pixel, *path, ground)) break;
          const Vector3 local = path->GetTransform().InverseTransformPoint(ground);
          // The point goes after the segment's start. In a loop of 4, segment 3 joins points 3 and
          // 0, and the new point is appended as index 4. The loop must end here, since n no longer
          // matches the list.
          InsertPoint(*path, i + 1, {local.x, local.z});
          best = i + 1;
          break;
        }
      }
    }
    if (best >= 0) {
      selectedPoint_ = best;
      dragging_ = true;
      dragPath_ = path;
      dragPoint_ = best;
      dragMoved_ = false;
      history_.BeginMerge();
      return;
    }
  }
  // Another path under the pointer, else the object whose collider is there.
  std::vector<ObjectScatterPath*> paths;
  AllPaths(document_, paths);
  for (ObjectScatterPath* path : paths) {
    if (!path->GetSceneObject().ActiveInHierarchy() && !path->GetSceneObject().ActiveSelf()) continue;
    const int n = static_cast<int>(path->points.size());
    // A path with one point gets one pass in which both ends are that point, so it can still be
    // clicked. An empty path gets none, so the modulo below does not divide by zero.
    for (int i = 0; i < std::max(SegmentCount(*path), n == 1 ? 1 : 0); ++i) {
      Vector2 a, b;
      if (!OnScreen(*cam, WorldPoint(*path, path->points[static_cast<size_t>(i)]), a) ||
          !OnScreen(*cam, WorldPoint(*path, path->points[static_cast<size_t>((i + 1) % n)]), b))
        continue;
      if (SegmentDistance(pixel, a, b) < kSegmentPixels) {
        Select(&path->GetSceneObject());
        return;
      }
    }
  }
  Vector3 origin, dir;
  cam->ScreenPointToRay(pixel, origin, dir);
  Platform::RaycastHit hit;
  SceneObject* obj = nullptr;
  if (document_.Raycast(origin, dir, hit, &obj) && obj) Select(obj);
  else Select(nullptr);
}

void Editor::HandleKeys() {
  if (keysCaptured_) return;
  const Platform::Input& in = world_.GetInput();
  const bool ctrl = in.GetKey(Key::LeftControl) || in.GetKey(Key::RightControl);
  const bool shift = in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift);
  SceneObject* sel = selected_.Get();
  if (ctrl) {
    if (in.GetKeyDown(Key::Z)) shift ? Redo() : Undo();
    if (in.GetKeyDown(Key::Y)) Redo();
    if (in.GetKeyDown(Key::S)) Save();
    if (in.GetKeyDown(Key::D) && sel) Duplicate(*sel);
    // Leaves before the plain keys, so a Control combination does not also trigger the single-key
    // action.
    return;
  }
  if (in.GetKeyDown(Key::F)) Frame();
  if (in.GetKeyDown(Key::P)) RequestPlay();
  if (!sel) return;
  if (in.GetKeyDown(Key::R)) Refresh(*sel, shift);
  if (in.GetKeyDown(Key::C) && shift) Clear(*sel);
  ObjectScatterPath* path = SelectedPath();
  if (in.GetKeyDown(Key::L) && path) ToggleLoop(*path);
  if (in.GetKeyDown(Key::Backspace) || in.GetKeyDown(Key::X)) {
    // A selected path point goes before the object. DeletePoint clears the point selection, so the
    // next press deletes the object itself.
    if (path && selectedPoint_ >= 0) DeletePoint(*path, selectedPoint_);
    else Delete(*sel);
  }
}

// The order matters: the pointer works with the camera as moved in this frame, and the disk check
// comes last because a reload replaces the objects the other steps use.
void Editor::RunPhase(Platform::FramePhase phase, float dt) {
  if (phase != Platform::FramePhase::Update) return;
  HandleKeys();
  HandleCamera(dt);
  HandlePointer();
  CheckFileOnDisk();
}

}  // namespace Editor

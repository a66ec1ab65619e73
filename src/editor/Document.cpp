/*
 * Loads a template file into live objects of a world, writes them back as text, and lets scatters
 * be changed and undone in place. Two views are derived from roots_: the renderers handed to the
 * render system, and a mirror of the colliders that is built when a ray or a collider projection
 * needs it. A scatter change runs inside Change, which captures the state before it and parks
 * removed copies under an inactive trash object. Restore takes such captured states and puts
 * copies and fields back.
 */
#include "editor/Document.h"

#include <chrono>
#include <unordered_set>

#include "platform/core/World.h"
#include "platform/file/ReadFile.h"
#include "platform/file/SafeWrite.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/serialize/Serialization.h"
#include "platform/serialize/TypeRegistry.h"
#include "scatter/ObjectScatter.h"
#include "scatter/SeededRefresh.h"

namespace Editor {

namespace fs = std::filesystem;
using Platform::SceneObject;
using Platform::Transform;

void Sleep(Platform::World& world, SceneObject& obj) {
  world.SetDeferAwake(obj, true);
  for (Transform* c : obj.GetTransform().Children()) Sleep(world, c->GetSceneObject());
}

namespace {

// Disabled colliders count here too, so BuildCollisionView still checks each one before copying
// it.
bool HasCollider(const SceneObject& o) {
  for (const auto& c : o.Components())
    if (c && c->IsAlive() && dynamic_cast<const Platform::Collider*>(c.get())) return true;
  return false;
}

/// Copies every serialized field of from into to (same registered type).
void CopyFields(const Platform::TypeInfo& info, Platform::Object& from, Platform::Object& to) {
  // Each field comes with the type that declares it, and FromObject of that type gives the address
  // the field is read from or written to, inherited fields included. A kind without a copy
  // function is skipped, so the target keeps its own value there.
  std::vector<std::pair<const Platform::FieldInfo*, const Platform::TypeInfo*>> fields;
  info.AllFields(fields);
  // Named copies, not a structured binding: clang 14 (the browser build's) cannot capture one in a lambda.
  for (const auto& field : fields) {
    const Platform::FieldInfo* f = field.first;
    const Platform::TypeInfo* owner = field.second;
    if (!f->Kind().copy) continue;
    f->View(owner->FromObject(&from), [&](const void* value) {
      f->Edit(owner->FromObject(&to), [&](void* target) { f->Kind().copy(target, value); });
    });
  }
}

}  // namespace

Document::Document(Platform::World& world) : world_(world) {}

Document::~Document() { Close(); }

bool Document::Open(const std::string& file, std::string& error) {
  std::string text, reason;
  if (!Platform::ReadWholeFile(file, text, reason)) {
    error = file + ": " + reason;
    return false;
  }
  // The new objects are built before Close runs, so a file that fails to read or load leaves the
  // open document as it was.
  std::unique_ptr<Platform::TemplateFile> source;
  std::vector<SceneObject*> roots;
  try {
    source = std::make_unique<Platform::TemplateFile>(text, file);
    roots = source->BuildRoots(world_);
  } catch (const Platform::LoadError& e) {
    error = e.what();
    return false;
  }
  Close();
  source_ = std::move(source);
  roots_ = std::move(roots);
  // Close destroys through these references and skips those that have become null; roots_ holds
  // bare pointers that cannot tell.
  rootRefs_.assign(roots_.begin(), roots_.end());
  file_ = file;
  std::error_code ec;
  fileTime_ = fs::last_write_time(file, ec);
  collidersStale_ = true;
  SyncView();
  return true;
}

// The renderers are taken off while their objects still exist. Destroying the trash also destroys
// the holders of removed copies under it, so states captured earlier can no longer bring those
// back.
void Document::Close() {
  DropView();
  DestroyCollisionView();
  for (const auto& r : rootRefs_)
    if (SceneObject* o = r.Get()) world_.DestroyImmediate(o);
  roots_.clear();
  rootRefs_.clear();
  if (SceneObject* t = trash_.Get()) world_.DestroyImmediate(t);
  trash_.Reset();
  source_.reset();
}

std::string Document::Text() const {
  if (!source_) return {};
  return source_->Write(world_, *world_.Get<Platform::TypeRegistry>(), roots_);
}

bool Document::Save(std::string& error) {
  if (!source_) {
    error = "nothing is open";
    return false;
  }
  if (!Platform::WriteFileSafely(file_, Text(), error)) return false;
  std::error_code ec;
  fileTime_ = fs::last_write_time(file_, ec);
  return true;
}

// Climbs to the topmost ancestor and looks for it among the roots. Objects in the trash or in the
// collision view end at a root of their own and give false.
bool Document::Contains(const SceneObject& obj) const {
  const Transform* t = &obj.GetTransform();
  while (t->GetParent()) t = t->GetParent();
  for (SceneObject* r : roots_)
    if (&r->GetTransform() == t) return true;
  return false;
}

// Made on first use, and inactive before anything is put under it. Both views start from roots_,
// so what lies here is neither drawn nor mirrored.
Transform& Document::Trash() {
  if (!trash_) {
    SceneObject* t = world_.CreateObject("(deleted)");
    Sleep(world_, *t);
    t->SetActive(false);
    trash_ = t;
  }
  return trash_->GetTransform();
}

void Document::DropView() {
  if (auto* rs = world_.Get<Platform::RenderSystem>())
    for (const auto& r : shown_)
      if (Platform::Renderer* shown = r.Get()) rs->Remove(*shown);
  shown_.clear();
}

// Starts by dropping the old view, so repeated calls do not add a renderer twice. An inactive
// object hides its whole subtree, because its children are never pushed. Roots are visited in
// order but children last to first: roots A and B, with A holding 1 and 2, give A, 2, 1, B.
void Document::SyncView() {
  DropView();
  auto* rs = world_.Get<Platform::RenderSystem>();
  if (!rs) return;
  std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->ActiveSelf()) continue;
    for (const auto& c : o->Components())
      if (auto* r = dynamic_cast<Platform::Renderer*>(c.get()); r && r->IsAlive() && r->IsEnabled()) {
        rs->Add(*r);
        shown_.emplace_back(r);
      }
    for (Transform* t : o->GetTransform().Children()) stack.push_back(&t->GetSceneObject());
  }
}

void Document::DestroyCollisionView() {
  if (SceneObject* v = collisionView_.Get()) world_.DestroyImmediate(v);
  collisionView_.Reset();
  viewToFile_.clear();
}

void Document::BuildCollisionView() {
  DestroyCollisionView();
  // Cleared even when there is no type registry; collisionView_ is then still empty, so the next
  // Raycast tries again.
  collidersStale_ = false;
  auto* types = world_.Get<Platform::TypeRegistry>();
  if (!types) return;
  // The copies of scatters are left out: rays meet the level, never what a scatter placed.
  std::vector<const SceneObject*> copies;
  std::vector<ObjectScatter::ObjectScatter*> scatters;
  for (SceneObject* r : roots_) r->GetComponentsInChildren(scatters, true);
  std::unordered_map<const SceneObject*, bool> isCopy;
  for (auto* s : scatters)
    for (const auto& t : s->InstancesCache())
      if (t) isCopy[&t->GetSceneObject()] = true;
  SceneObject* view = world_.CreateObject("(collision view)");
  // The mirror stays asleep until AwakeTree at the end, so each collider has its place, layer and
  // copied fields before it wakes.
  world_.SetDeferAwake(*view, true);
  collisionView_ = view;
  // Mirrors the file's hierarchy down to its colliders, so every collider sits exactly where it is.
  struct Item {
    const SceneObject* from;
    Transform* parent;
  };
  std::vector<Item> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back({*it, &view->GetTransform()});
  while (!stack.empty()) {
    const Item item = stack.back();
    stack.pop_back();
    const SceneObject& from = *item.from;
    // Skipping an object here also skips everything below it, so the parts of a scattered copy
    // need no entries in isCopy.
    if (!from.ActiveSelf() || isCopy.count(&from)) continue;
    SceneObject* o = world_.CreateObject(from.Name(), item.parent);
    world_.SetDeferAwake(*o, true);
    o->SetLayer(from.Layer());
    const Transform& ft = from.GetTransform();
    o->GetTransform().SetLocalPosition(ft.LocalPosition());
    o->GetTransform().SetLocalRotation(ft.LocalRotation());
    o->GetTransform().SetLocalScale(ft.LocalScale());
    // Lets Raycast lead from a mirrored object back to the one in the file; the const is cast away
    // because callers get an editable object.
    viewToFile_[o] = const_cast<SceneObject*>(&from);
    if (HasCollider(from))
      for (const auto& c : from.Components()) {
        auto* col = dynamic_cast<Platform::Collider*>(c.get());
        if (!col || !col->IsAlive() || !col->IsEnabled()) continue;
        const Platform::TypeInfo* info = types->TypeOf(*col);
        if (!info) continue;
        if (Platform::Component* made = info->AddTo(*o)) CopyFields(*info, *col, *made);
      }
    for (Transform* t : ft.Children()) stack.push_back({&t->GetSceneObject(), &o->GetTransform()});
  }
  world_.AwakeTree(*view);
}

// hit.collider belongs to the mirror, so callers reach the file's object through obj. That is
// null, with true still returned, when the collider hit is not in the mirror or its original is
// gone.
bool Document::Raycast(const Platform::Vector3& origin, const Platform::Vector3& direction, Platform::RaycastHit& hit,
                       SceneObject** obj) {
  auto* physics = world_.Get<Platform::Physics>();
  if (!physics) return false;
  if (collidersStale_ || !collisionView_) BuildCollisionView();
  if (!physics->Raycast(origin, direction, hit)) return false;
  if (obj) {
    auto it = viewToFile_.find(&hit.collider->GetSceneObject());
    *obj = it == viewToFile_.end() ? nullptr : it->second.Get();
  }
  return true;
}

// Records the scatter's readable fields and all its direct children in sibling order, not just the
// copies it made. Without a type registry the fields stay empty, and a restore then brings back
// only the children.
std::shared_ptr<Document::CopiesState> Document::Capture(ObjectScatter::ObjectScatter& scatter) {
  auto state = std::make_shared<CopiesState>();
  state->scatter = &scatter;
  if (const auto* types = world_.Get<Platform::TypeRegistry>())
    if (const Platform::TypeInfo* info = types->TypeOf(scatter))
      for (const FieldRow& row : RowsOf(*info))
        if (FieldValue v = ReadValue(row, scatter)) state->fields.emplace_back(row, std::move(v));
  const std::vector<Transform*>& children = scatter.GetTransform().Children();
  state->children.reserve(children.size());
  for (Transform* t : children)
    state->children.push_back({&t->GetSceneObject(), t->LocalPosition(), t->LocalScale(), t->LocalRotation(),
                               t->GetSceneObject().ActiveSelf()});
  return state;
}

// Runs one change on a scatter so that it can be undone. A failed run goes through the same
// cleanup and still returns the captured state, so the caller can restore what was half done.
Document::RefreshOutcome Document::Change(ObjectScatter::ObjectScatter& scatter,
                                          const std::function<bool(std::string&)>& run) {
  RefreshOutcome out;
  const auto t0 = std::chrono::steady_clock::now();
  out.before = Capture(scatter);
  // Must come before the run: a renderer destroyed by it would leave a null reference, and
  // DropView could no longer remove it from the render system.
  DropView();
  // What the change removes waits in a holder for an undo. A copy it made and removed again is nobody's
  // to bring back, and goes.
  std::unordered_set<const SceneObject*> earlier;
  for (const CopiesState::Child& c : out.before->children) earlier.insert(c.obj.Get());
  CopiesState& state = *out.before;
  scatter.takeRemovedCopy = [&](SceneObject& copy) {
    if (!earlier.count(&copy)) {
      world_.DestroyImmediate(&copy);
      return;
    }
    // The holder is made with the first removed copy, so a change that removes nothing leaves none
    // behind.
    if (!state.removed) state.removed = world_.CreateObject("(removed copies)", &Trash());
    copy.GetTransform().SetParent(&state.removed->GetTransform(), false);
  };
  // Copies made now stay out of the simulation: their scatter is inactive while they are made, and they
  // sleep afterwards, so no collider of theirs ever enters the broadphase.
  SceneObject& obj = scatter.GetSceneObject();
  const bool active = obj.ActiveSelf();
  obj.SetActive(false);
  out.ok = run(out.error);
  // The callback refers to locals of this call and must not outlive it.
  scatter.takeRemovedCopy = nullptr;
  for (const auto& t : scatter.InstancesCache())
    if (t) Sleep(world_, t->GetSceneObject());
  // The earlier state is put back rather than plain true, so an inactive scatter stays inactive.
  // SyncView has to follow, since it would skip the scatter and its copies while the object is
  // off.
  obj.SetActive(active);
  SyncView();
  out.destroyed = scatter.DestroyedByLastRefresh();
  out.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return out;
}

Document::RefreshOutcome Document::Refresh(ObjectScatter::ObjectScatter& scatter, bool fullRefresh, uint32_t seed) {
  // The mirror has to stand before the scatter projects onto colliders. Building it here also
  // keeps its cost out of the milliseconds that Change measures.
  if (scatter.projection == ObjectScatter::ProjectionMode::Colliders && (collidersStale_ || !collisionView_))
    BuildCollisionView();
  ObjectScatter::SeededRefreshResult r;
  RefreshOutcome out = Change(scatter, [&](std::string& error) {
    r = ObjectScatter::RefreshSeeded(scatter, seed, fullRefresh);
    error = r.error;
    return r.ok;
  });
  out.created = r.created;
  // Replaces the count Change took from the scatter with the one the seeded refresh reports.
  out.destroyed = r.destroyed;
  return out;
}

Document::RefreshOutcome Document::Clear(ObjectScatter::ObjectScatter& scatter) {
  return Change(scatter, [&](std::string& error) {
    // An empty template list makes the refresh a full restart that only destroys: the copies' records go.
    auto templates = std::move(scatter.templates);
    // A moved-from container may still hold something, so it is emptied explicitly. The templates
    // return whether or not the refresh succeeds.
    scatter.templates.clear();
    const bool ok = scatter.TryRefresh(true, error);
    scatter.templates = std::move(templates);
    return ok;
  });
}

// Goes from the newest state to the oldest. If one change made a copy and a second removed it, the
// second's state first brings the copy back, then the first's state destroys it; the other way
// round it would survive.
void Document::Restore(const std::vector<std::shared_ptr<CopiesState>>& states) {
  if (states.empty()) return;
  DropView();
  for (auto it = states.rbegin(); it != states.rend(); ++it)
    if (*it) RestoreOne(**it);
  SyncView();
}

// Does nothing when the scatter itself is gone. Children added since the capture are destroyed,
// not parked, so they cannot be brought back afterwards.
void Document::RestoreOne(CopiesState& state) {
  Platform::Component* scatter = state.scatter.Get();
  if (!scatter) return;
  Transform& parent = scatter->GetTransform();
  std::unordered_set<const SceneObject*> kept;
  for (const CopiesState::Child& c : state.children) kept.insert(c.obj.Get());
  // What the change made goes: only the scatter's fields, restored below, name it.
  std::vector<SceneObject*> made;
  // Collected first, because destroying a child changes the list being walked.
  for (Transform* t : parent.Children())
    if (!kept.count(&t->GetSceneObject())) made.push_back(&t->GetSceneObject());
  for (SceneObject* o : made) world_.DestroyImmediate(o);
  // Counts the children already in their final place. With A, B, C captured and B taken out, A
  // stays at 0, B is attached again and moved to 1 if it is not there, and C is then at 2. A
  // captured child that no longer exists is skipped without leaving a gap.
  size_t at = 0;
  for (const CopiesState::Child& c : state.children) {
    SceneObject* o = c.obj.Get();
    if (!o) continue;
    Transform& t = o->GetTransform();
    if (t.GetParent() != &parent) t.SetParent(&parent, false);
    // In place already unless something between was taken out.
    if (parent.Children()[at] != &t) t.SetSiblingIndex(static_cast<int>(at));
    ++at;
    t.SetLocalPosition(c.position);
    t.SetLocalRotation(c.rotation);
    t.SetLocalScale(c.scale);
    o->SetActive(c.active);
  }
  for (const auto& [row, value] : state.fields) WriteValue(row, *scatter, value);
  // Destroyed only after the loop has moved the captured children out; any earlier and they would
  // go with it.
  if (SceneObject* holder = state.removed.Get()) world_.DestroyImmediate(holder);
  state.removed.Reset();
}

}  // namespace Editor

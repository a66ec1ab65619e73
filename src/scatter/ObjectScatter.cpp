#include "scatter/ObjectScatter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "scatter/BlueNoise.h"
#include "scatter/ObjectScatterHelper.h"
#include "scatter/Utils.h"

namespace ObjectScatter {

using Platform::Quaternion;
using Platform::SceneObject;
using Platform::Transform;
using Platform::Vector2;
using Platform::Vector3;

namespace {

// Past this many candidate points a refresh refuses to run: a slip of the keyboard in intensity would
// otherwise fill memory (the Even spread with Mesh projection grows with its square).
constexpr double kMaxCandidates = 1.0e6;

/// The rule of the random ranges: nothing drawn without a range; one draw for all axes when single.
Vector3 Draw(Platform::Random& rng, const MinMaxVector3& range, bool single, const Vector3& without) {
  if (range.min == Vector3::Zero() && range.max == Vector3::Zero()) return without;
  const float x = rng.Range(range.min.x, range.max.x);
  if (single) return {x, x, x};
  const float y = rng.Range(range.min.y, range.max.y);
  const float z = rng.Range(range.min.z, range.max.z);
  return {x, y, z};
}

/// The orientation of the projected copies: B, then x, then z, then y, about the world's axes.
Quaternion Tilted(const Quaternion& b, const Vector3& angles) {
  return b * Quaternion::AngleAxis(angles.x, Vector3::Right()) * Quaternion::AngleAxis(angles.z, Vector3::Forward()) *
         Quaternion::AngleAxis(angles.y, Vector3::Up());
}

int EvenColumns(const ObjectScatter& s, const Vector2& d) {
  if (s.projection == ProjectionMode::Mesh) return s.intensity / 2;
  const float root = std::sqrt(d.x * static_cast<float>(s.intensity) / d.y);
  if (!std::isfinite(root)) return 0;  // a rectangle without depth
  const int n = static_cast<int>(root);
  return n == 0 ? 1 : n;
}

int EvenRows(const ObjectScatter& s, int columns) {
  if (s.projection == ProjectionMode::Mesh) return s.intensity / 2;
  return columns > 0 ? s.intensity / columns : 0;
}

}  // namespace

void MinMaxVector3::Describe(Platform::TypeBuilder<MinMaxVector3>& t) {
  t.Field("min", &MinMaxVector3::min).Field("max", &MinMaxVector3::max);
}

void ObjectScatter::PointScatter::Describe(Platform::TypeBuilder<PointScatter>& t) {
  t.Field("pathPoint", &PointScatter::pathPoint).Field("obj", &PointScatter::obj);
}

void ObjectScatter::Describe(Platform::TypeBuilder<ObjectScatter>& t) {
  t.Field("autoUpdateOnSelect", &ObjectScatter::autoUpdateOnSelect)
      .Field("spread", &ObjectScatter::spread)
      .Field("projection", &ObjectScatter::projection)
      .Field("ignoreMask", &ObjectScatter::ignoreMask)
      .Field("avoidMask", &ObjectScatter::avoidMask)
      .Field("followCollisionNormals", &ObjectScatter::followCollisionNormals)
      .Field("useSlope", &ObjectScatter::useSlope)
      .Field("slope", &ObjectScatter::slope)
      .Range(0, 90)
      .Field("meshFilterToProject", &ObjectScatter::meshFilterToProject)
      .Field("offsetPosition", &ObjectScatter::offsetPosition)
      .Field("offsetRotation", &ObjectScatter::offsetRotation)
      .Field("offsetScale", &ObjectScatter::offsetScale)
      .Field("randomPosition", &ObjectScatter::randomPosition)
      .Field("randomRotation", &ObjectScatter::randomRotation)
      .Field("randomScale", &ObjectScatter::randomScale)
      .Field("_randomPositionSingle", &ObjectScatter::_randomPositionSingle)
      .Field("_randomRotationSingle", &ObjectScatter::_randomRotationSingle)
      .Field("_randomScaleSingle", &ObjectScatter::_randomScaleSingle)
      .Field("intensity", &ObjectScatter::intensity)
      .Range(0, 100000)
      .Field("minDistance", &ObjectScatter::minDistance)
      .Range(0.01f, 1000)
      .Field("templates", &ObjectScatter::templates)
      .Field("modifierPaths", &ObjectScatter::modifierPaths)
      .Field("instances", &ObjectScatter::instances)
      .Field("instancesCache", &ObjectScatter::instancesCache)
      .Field("updateQueuedForTemplateInstance", &ObjectScatter::updateQueuedForTemplateInstance)
      .Field("previousIntensity", &ObjectScatter::previousIntensity)
      .AtLeast(0)
      .Field("previousMode", &ObjectScatter::previousMode)
      .Method("Refresh", &ObjectScatter::Refresh)
      .Method("Clear", &ObjectScatter::Clear);
}

ObjectScatterPath* ObjectScatter::Path() {
  if (!path) path = GetComponent<ObjectScatterPath>();
  return path.Get();
}

void ObjectScatter::Refresh(bool forceFullRefresh) {
  std::string error;
  if (!TryRefresh(forceFullRefresh, error)) GetWorld().GetLog().Error(Label() + ": " + error);
}

bool ObjectScatter::TryRefresh(bool forceFullRefresh, std::string& error) {
  created = destroyed = 0;
  std::erase_if(instancesCache, [](const Platform::Ref<Transform>& r) {
    const Transform* t = r.Get();
    return !t || t->GetSceneObject().IsDestroyQueued();
  });
  if (forceFullRefresh || templates.empty() || intensity != previousIntensity || spread != previousMode)
    fullRestart = true;

  if (!CheckCopies(error)) return false;
  ObjectScatterPath* own = Path();
  if (!own) {
    error = "no ObjectScatter::ObjectScatterPath on the same object";
    return false;
  }
  if (!boundaries.CalculateBoundaries(own->points)) {
    error = "its path has no points";
    return false;
  }
  // What cannot run is refused here, before anything is cleared.
  double candidates = 0.0;
  switch (spread) {
    case SpreadMode::Random: candidates = intensity; break;
    case SpreadMode::Even: {
      const int n = EvenColumns(*this, boundaries.Dimensions());
      candidates = static_cast<double>(n) * EvenRows(*this, n);
      break;
    }
    case SpreadMode::BlueNoise:
      if (!(minDistance > 0.0f) || !std::isfinite(minDistance)) {
        error = "minDistance must be a positive number, not " + std::to_string(minDistance);
        return false;
      }
      {
        const Vector2 d = boundaries.Dimensions();
        const double cell = minDistance / std::sqrt(2.0) * 0.999;
        if ((std::floor(d.x / cell) + 1.0) * (std::floor(d.y / cell) + 1.0) >
            static_cast<double>(BlueNoise::kMaxCells)) {
          error = "minDistance " + std::to_string(minDistance) + " is too small for a path of " + std::to_string(d.x) +
                  " by " + std::to_string(d.y);
          return false;
        }
      }
      break;
    default: error = "unknown spread " + std::to_string(static_cast<int>(spread)); return false;
  }
  if (candidates > kMaxCandidates) {
    error = "intensity " + std::to_string(intensity) + " asks for more than 1000000 candidate points";
    return false;
  }
  if (projection != ProjectionMode::Grid && projection != ProjectionMode::Colliders &&
      projection != ProjectionMode::Mesh) {
    error = "unknown projection " + std::to_string(static_cast<int>(projection));
    return false;
  }

  // The points come before the old copies go, so that a refresh that would make too many leaves them.
  instances.clear();
  switch (spread) {
    case SpreadMode::Random: GenerateRandomPositions(); break;
    case SpreadMode::Even: GenerateEvenPositions(); break;
    case SpreadMode::BlueNoise: GenerateBlueNoisePositions(); break;
  }
  if (instances.size() > static_cast<size_t>(kMaxCopies)) {
    error =
        std::to_string(instances.size()) + " copies asked for; a scatter makes at most " + std::to_string(kMaxCopies);
    instances.clear();
    return false;
  }
  if (fullRestart) DestroyCopies();
  if (fullRestart) {
    for (size_t i = 0; i < instances.size(); ++i)
      if (!CreateItem(instances[i], static_cast<int>(i))) break;
  } else {
    ValidateItems();
  }
  UpdatePositions();
  fullRestart = false;
  previousIntensity = intensity;
  previousMode = spread;
  namesKnown = false;
  childNames.clear();
  nameCounters.clear();
  return true;
}

void ObjectScatter::DestroyCopy(SceneObject& copy) {
  ++destroyed;
  if (takeRemovedCopy) {
    takeRemovedCopy(copy);
    return;
  }
  // An authoring tool edits a world that runs no frames: the copy goes at once. While the game runs,
  // at the end of the frame.
  if (GetWorld().FrameNumber() == 0) GetWorld().DestroyImmediate(&copy);
  else GetWorld().Destroy(&copy);
}

void ObjectScatter::DestroyCopies() {
  for (const auto& t : instancesCache)
    if (Transform* tr = t.Get()) DestroyCopy(tr->GetSceneObject());
  instancesCache.clear();
}

void ObjectScatter::Clear() {
  std::string error;
  if (fullRestart && CheckCopies(error)) DestroyCopies();
  instances.clear();
}

bool ObjectScatter::CheckCopies(std::string& error) const {
  // Copies are children of this object. Anything else named here (this object, the level's root,
  // another scatter's copy) would be destroyed or moved with the copies, and this scatter with it.
  auto notACopy = [&](const Platform::Transform* t, const std::string& where) {
    if (!t || t->GetParent() == &GetTransform()) return false;
    error = where + " names '" + Utils::PathOf(t->GetSceneObject()) + "', which is not a copy under this scatter";
    return true;
  };
  for (size_t i = 0; i < instancesCache.size(); ++i)
    if (notACopy(instancesCache[i].Get(), "instancesCache/" + std::to_string(i))) return false;
  for (size_t i = 0; i < instances.size(); ++i) {
    const SceneObject* obj = instances[i].obj.Get();
    if (notACopy(obj ? &obj->GetTransform() : nullptr, "instances/" + std::to_string(i) + "/obj")) return false;
  }
  return true;
}

void ObjectScatter::GenerateRandomPositions() {
  Platform::Random& rng = GetWorld().GetRandom();
  const Vector2 mn = boundaries.MinCorner(), mx = boundaries.MaxCorner();
  for (int i = 0; i < intensity; ++i) {
    const float x = rng.Range(mn.x, mx.x);
    const float y = rng.Range(mn.y, mx.y);
    AddPoint({x, y});
  }
}

void ObjectScatter::GenerateEvenPositions() {
  const Vector2 m = boundaries.CornersMidPoint(), d = boundaries.Dimensions();
  const int n = EvenColumns(*this, d);
  const int rows = EvenRows(*this, n);
  if (n < 1) return;
  const float fn = static_cast<float>(n), fm = static_cast<float>(rows);
  instances.reserve(instances.size() + static_cast<size_t>(n) * static_cast<size_t>(std::max(rows, 0)));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < rows; ++j)
      AddPoint({m.x + (d.x / fn * static_cast<float>(i) - (d.x * 0.5f - d.x / fn * 0.5f)),
                m.y + (d.y / fm * static_cast<float>(j) - (d.y * 0.5f - d.y / fm * 0.5f))});
}

bool ObjectScatter::GenerateBlueNoisePositions() {
  std::vector<Vector2> samples;
  if (!BlueNoise::Sample(GetWorld().GetRandom(), boundaries.MinCorner(), boundaries.MaxCorner(), minDistance, samples))
    return false;
  // Keep what the own path accepts first, so intensity bounds the copies rather than the raw samples.
  std::vector<Vector2> accepted;
  accepted.reserve(samples.size());
  for (const Vector2& p : samples)
    if (Accepts(p)) accepted.push_back(p);
  const size_t keep = static_cast<size_t>(std::max(intensity, 0));
  if (accepted.size() > keep) {
    // A uniform random subset, in generation order: thinning a Poisson-disk set keeps its spacing.
    Platform::Random& rng = GetWorld().GetRandom();
    std::vector<uint32_t> order(accepted.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
    for (size_t i = 0; i < keep; ++i) {
      const size_t k = i + static_cast<size_t>(rng.Range(0, static_cast<int>(order.size() - i)));
      std::swap(order[i], order[k]);
    }
    order.resize(keep);
    std::sort(order.begin(), order.end());
    std::vector<Vector2> kept;
    kept.reserve(keep);
    for (uint32_t i : order) kept.push_back(accepted[i]);
    accepted.swap(kept);
  }
  instances.reserve(instances.size() + accepted.size());
  for (const Vector2& p : accepted) instances.push_back({p, nullptr});
  return true;
}

bool ObjectScatter::Accepts(Vector2 point) {
  if (projection == ProjectionMode::Mesh) return true;
  ObjectScatterPath* own = Path();
  if (!own) return false;
  switch (own->distribution) {
    case DistributionMode::Inside: return ObjectScatterHelper::ContainsPoint(own->points, point);
    case DistributionMode::Alongside: {
      const Vector3 w = GetTransform().TransformPoint({point.x, 0.0f, point.y});
      return ObjectScatterHelper::IsCloseToASegment(own->GetTransform(), own->points, {w.x, w.z}, own->width, own->loop,
                                                    own->distribution);
    }
    case DistributionMode::AroundPoints: {
      // Near one of the path's points: what a designer who picks this mode for the own path expects.
      const Vector3 w = GetTransform().TransformPoint({point.x, 0.0f, point.y});
      return ObjectScatterHelper::IsCloseToPoint(own->GetTransform(), own->points, {w.x, w.z}, own->width);
    }
  }
  return false;
}

void ObjectScatter::AddPoint(Vector2 point) {
  if (Accepts(point)) instances.push_back({point, nullptr});
}

std::string ObjectScatter::UniqueCopyName(const std::string& base) {
  if (!namesKnown) {
    childNames.clear();
    nameCounters.clear();
    for (const Transform* c : GetTransform().Children()) childNames.insert(c->GetSceneObject().Name());
    namesKnown = true;
  }
  int& counter = nameCounters[base];
  std::string name;
  do {
    ++counter;
    name = base + (counter < 10 ? "0" : "") + std::to_string(counter);
  } while (childNames.count(name));
  childNames.insert(name);
  return name;
}

bool ObjectScatter::CreateItem(PointScatter pointScatter, int at) {
  if (templates.empty()) return false;
  Platform::World& world = GetWorld();
  const int pick = world.GetRandom().Range(0, static_cast<int>(templates.size()));
  Platform::TemplateAsset* source = templates[static_cast<size_t>(pick)].Get();
  if (!source) return false;
  if (!world.IsEditor()) return true;
  SceneObject* copy = source->Instantiate(&GetTransform(), true);
  if (!copy) return false;  // the template's load error is logged by the loader
  copy->SetName(UniqueCopyName(copy->Name()));
  ++created;
  instancesCache.emplace_back(&copy->GetTransform());
  pointScatter.obj = copy;
  if (at >= 0 && static_cast<size_t>(at) < instances.size()) instances[static_cast<size_t>(at)] = pointScatter;
  return true;
}

void ObjectScatter::ValidateItems() {
  const bool allHaveCopies =
      std::all_of(instances.begin(), instances.end(), [](const PointScatter& p) { return p.obj; });
  if (allHaveCopies && instances.size() == instancesCache.size()) return;

  // The free list in cache order; taken copies are marked rather than erased, and a cursor finds the
  // first free one, so matching stays linear in the number of copies.
  std::vector<SceneObject*> free;
  free.reserve(instancesCache.size());
  for (const auto& t : instancesCache)
    if (Transform* tr = t.Get()) free.push_back(&tr->GetSceneObject());
  std::vector<char> taken(free.size(), 0);
  size_t remaining = free.size(), cursor = 0;
  std::unordered_map<SceneObject*, size_t> where;
  const bool anyHasCopy = std::any_of(instances.begin(), instances.end(), [](const PointScatter& p) { return p.obj; });
  if (anyHasCopy)
    for (size_t i = 0; i < free.size(); ++i) where.emplace(free[i], i);

  for (size_t i = 0; i < instances.size(); ++i) {
    PointScatter& p = instances[i];
    if (remaining == 0) {
      if (!CreateItem(p, static_cast<int>(i))) break;
    } else if (SceneObject* own = p.obj.Get()) {
      auto it = where.find(own);
      if (it != where.end() && !taken[it->second]) {
        taken[it->second] = 1;
        --remaining;
      }
    } else {
      while (taken[cursor]) ++cursor;
      taken[cursor] = 1;
      --remaining;
      p.obj = free[cursor];
    }
  }
  if (remaining == 0) return;
  std::unordered_set<const SceneObject*> leftover;
  for (size_t i = 0; i < free.size(); ++i)
    if (!taken[i]) leftover.insert(free[i]);
  std::erase_if(instancesCache, [&](const Platform::Ref<Transform>& r) {
    const Transform* t = r.Get();
    return !t || leftover.count(&t->GetSceneObject());
  });
  for (size_t i = 0; i < free.size(); ++i)
    if (!taken[i]) DestroyCopy(*free[i]);
}

bool ObjectScatter::ValidatePositionBasedOnModifiers(Vector2 point, const Vector3& offset) const {
  const Vector3 w = GetTransform().TransformPoint({point.x, 0.0f, point.y});
  const Vector3 c = w + offset;
  const Vector2 horizontal{c.x, c.z};
  for (const auto& ref : modifierPaths) {
    const ObjectScatterPath* m = ref.Get();
    if (!m) continue;
    const Transform& mt = m->GetTransform();
    switch (m->distribution) {
      case DistributionMode::Alongside:
        if (ObjectScatterHelper::IsCloseToASegment(mt, m->points, horizontal, m->width, m->loop, m->distribution))
          return false;
        break;
      case DistributionMode::AroundPoints:
        if (ObjectScatterHelper::IsCloseToPoint(mt, m->points, horizontal, m->width)) return false;
        break;
      case DistributionMode::Inside: {
        const Vector3 local = mt.InverseTransformPoint(c);
        if (ObjectScatterHelper::ContainsPoint(m->points, {local.x, local.z})) return false;
        break;
      }
    }
  }
  return true;
}

bool ObjectScatter::PlaceOnColliders(Transform& copy, const Vector3& origin, const Vector3& down, float reach,
                                     const Vector3& angles, const Vector3& offset) {
  auto* physics = GetWorld().Get<Platform::Physics>();
  if (!physics) return false;
  Platform::RaycastHit hit;
  // Trigger volumes are invisible: a prop resting on one would float, so the rays pass through them.
  if (!physics->Raycast(origin, down, hit, reach, Platform::LayerMask{~ignoreMask.value}, false)) return false;
  if (!hit.collider || Utils::LayerMaskContains(*hit.collider, avoidMask)) return false;
  if (useSlope && Vector3::Angle(hit.normal, Vector3::Up()) >= slope) return false;
  const Quaternion b =
      followCollisionNormals ? Quaternion::FromToRotation(Vector3::Up(), hit.normal) : Quaternion::Identity();
  copy.SetRotation(Tilted(b, angles));
  copy.SetPosition(hit.point + offset);
  return true;
}

bool ObjectScatter::PlaceOnMesh(Transform& copy, size_t j, const Vector3& angles, const Vector3& offset) {
  const Platform::MeshRenderer* renderer = meshFilterToProject.Get();
  const Platform::Mesh* mesh = renderer ? renderer->mesh.Get() : nullptr;
  if (!mesh || mesh->vertices.empty()) return false;
  const size_t count = mesh->vertices.size();
  const float at = static_cast<float>(j) / static_cast<float>(instances.size()) * static_cast<float>(count);
  const size_t k = std::min(static_cast<size_t>(at), count - 1);
  const Platform::MeshVertex& v = mesh->vertices[k];
  const Transform& mt = renderer->GetTransform();
  const Vector3 world = mt.TransformPoint(v.position);
  Quaternion b = Quaternion::Identity();
  if (followCollisionNormals) {
    // The normal is turned into world space like the vertex (inverse scale, then rotation), so a rotated
    // or stretched mesh still tilts its copies to its surface.
    const Vector3 s = mt.LossyScale();
    Vector3 n = v.normal;
    if (s.x != 0.0f && s.y != 0.0f && s.z != 0.0f) n = {n.x / s.x, n.y / s.y, n.z / s.z};
    b = Quaternion::FromToRotation(Vector3::Up(), mt.TransformDirection(n).Normalized());
  }
  const Quaternion q = Tilted(b, angles);
  copy.SetRotation(q);
  copy.SetPosition(world + (q * Vector3::Right()) * offset.x + (q * Vector3::Up()) * offset.y +
                   (q * Vector3::Forward()) * offset.z);
  return true;
}

/// How far a downward ray must reach to pass every collider in the simulation: what an unlimited ray
/// meets, with a length that keeps the hit point as precise as the physics' own unlimited ray does,
/// worked out once per refresh instead of once per ray.
float ObjectScatter::ColliderReach(const Vector3& origin) const {
  std::vector<Platform::Collider*> colliders;
  GetWorld().FindObjectsOfType(colliders);
  Vector3 mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
  bool any = false;
  for (const Platform::Collider* c : colliders) {
    if (!c->IsInSimulation()) continue;
    const Platform::Bounds b = c->GetBounds();
    mn = Vector3::Min(mn, b.Min());
    mx = Vector3::Max(mx, b.Max());
    any = true;
  }
  if (!any) return 0.0f;
  // Every ray starts on the scatter's plane within its path's rectangle, no farther from origin than
  // the rectangle's farthest corner, so this reach covers the colliders' box from all of them.
  const Vector2 lo = boundaries.MinCorner(), hi = boundaries.MaxCorner();
  const float corner = std::max(std::fabs(lo.x), std::fabs(hi.x)) + std::max(std::fabs(lo.y), std::fabs(hi.y));
  const Vector3 far = Vector3::Max(mx - origin, origin - mn);
  return (far.Magnitude() + corner) * 1.01f + 1.0f;
}

void ObjectScatter::UpdatePositions() {
  // The rays of Colliders must not meet the copies: they leave the simulation until every ray is cast.
  // The other projections cast no ray, so each copy is set once to its outcome, and a copy that stays
  // shown does not leave and re-enter the simulation and the renderer (the same end state, without the
  // churn of thousands of colliders).
  const bool castsRays = projection == ProjectionMode::Colliders;
  if (castsRays)
    for (const PointScatter& p : instances)
      if (SceneObject* copy = p.obj.Get()) copy->SetActive(false);
  const Transform& t = GetTransform();
  const Vector3 o = t.Position();
  const Vector3 right = t.Right(), up = t.Up(), forward = t.Forward();
  Platform::Random& rng = GetWorld().GetRandom();
  std::vector<std::pair<SceneObject*, bool>> outcome;
  outcome.reserve(instances.size());
  const float reach = castsRays ? ColliderReach(o) : 0.0f;
  // Nothing that rays can meet moves while they are cast: sync the simulation once, not per ray.
  std::optional<Platform::Physics::QueryScope> queries;
  if (auto* physics = GetWorld().Get<Platform::Physics>(); castsRays && physics) queries.emplace(*physics);
  for (size_t j = 0; j < instances.size(); ++j) {
    const PointScatter& p = instances[j];
    SceneObject* copy = p.obj.Get();
    if (!copy) continue;
    Vector3 scale = Draw(rng, randomScale, _randomScaleSingle, Vector3::One());
    Vector3 angles = Draw(rng, randomRotation, _randomRotationSingle, Vector3::Zero());
    Vector3 offset = Draw(rng, randomPosition, _randomPositionSingle, Vector3::Zero());
    if (offsetRotation != Vector3::Zero()) angles += offsetRotation;
    if (offsetScale != Vector3::Zero()) scale += offsetScale;
    if (offsetPosition != Vector3::Zero()) offset += offsetPosition;
    Transform& ct = copy->GetTransform();
    ct.SetLocalScale(scale);
    ct.SetLocalEulerAngles(angles);
    bool placed = ValidatePositionBasedOnModifiers(p.pathPoint, offset);
    if (placed) {
      const Vector3 onPlane = o + right * p.pathPoint.x + forward * p.pathPoint.y;
      switch (projection) {
        case ProjectionMode::Grid: ct.SetPosition(onPlane + offset); break;
        case ProjectionMode::Colliders:
          placed = reach > 0.0f && PlaceOnColliders(ct, onPlane, -up, reach, angles, offset);
          break;
        case ProjectionMode::Mesh: placed = PlaceOnMesh(ct, j, angles, offset); break;
      }
    }
    outcome.emplace_back(copy, placed);
  }
  for (auto& [copy, placed] : outcome)
    if (placed || !castsRays) copy->SetActive(placed);
}

}  // namespace ObjectScatter

#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector.h"
#include "platform/serialize/TypeRegistry.h"
#include "scatter/ObjectScatterBoundary.h"
#include "scatter/ObjectScatterPath.h"

namespace Platform {
class MeshRenderer;
}  // namespace Platform

namespace ObjectScatter {

/// How candidate points are generated. New values go at the end: files store the numbers' names.
enum class SpreadMode : int32_t {
  Random = 0,     // intensity uniform draws over the bounding rectangle
  Even = 1,       // a grid of cell centres over the bounding rectangle
  BlueNoise = 2,  // Poisson-disk samples at least minDistance apart, at most intensity of them kept
};

/// How copies are put into the level.
enum class ProjectionMode : int32_t {
  Grid = 0,       // on the component's own plane
  Colliders = 1,  // dropped onto the colliders below
  Mesh = 2,       // onto the vertices of a mesh
};

/// A range per axis.
struct MinMaxVector3 {
  Platform::Vector3 min;
  Platform::Vector3 max;
  bool operator==(const MinMaxVector3&) const = default;
  static void Describe(Platform::TypeBuilder<MinMaxVector3>& t);
};

/// Fills an area of a level with copies of template objects: generates candidate points in its object's
/// local plane, keeps those its own path (the ObjectScatterPath on the same object) accepts and no
/// modifier path excludes, and places one copy per point, flat, dropped onto colliders or onto a mesh's
/// vertices, with random and fixed offsets. It runs only when an authoring tool calls Refresh; copies
/// are created only in a world that runs as inside the editor and are ordinary children of its object.
class ObjectScatter : public Platform::Behaviour {
 public:
  /// One accepted point and the copy placed at it.
  struct PointScatter {
    /// The point in the scatter object's local plane ((x, y) stands for local (x, 0, y)).
    Platform::Vector2 pathPoint;
    Platform::Ref<Platform::SceneObject> obj;
    static void Describe(Platform::TypeBuilder<PointScatter>& t);
  };

  // Settings -------------------------------------------------------------------------------------
  /// For an editor: refresh when the component is selected.
  bool autoUpdateOnSelect = false;
  SpreadMode spread = SpreadMode::Even;
  ProjectionMode projection = ProjectionMode::Grid;
  /// Layers the downward rays of Colliders pass through.
  Platform::LayerMask ignoreMask{0};
  /// Layers on which Colliders places no copy.
  Platform::LayerMask avoidMask{0};
  /// Tilt copies to the surface normal (Colliders, Mesh).
  bool followCollisionNormals = false;
  /// Reject surfaces whose normal is slope degrees or more from world up (Colliders).
  bool useSlope = false;
  float slope = 0.0f;
  /// The mesh whose vertices Mesh uses.
  Platform::Ref<Platform::MeshRenderer> meshFilterToProject;
  Platform::Vector3 offsetPosition;
  /// Degrees.
  Platform::Vector3 offsetRotation;
  Platform::Vector3 offsetScale;
  MinMaxVector3 randomPosition;
  /// Degrees.
  MinMaxVector3 randomRotation;
  MinMaxVector3 randomScale;
  bool _randomPositionSingle = false;
  bool _randomRotationSingle = false;
  bool _randomScaleSingle = true;
  /// Number of candidate points (Random, Even); the most points kept (BlueNoise).
  int32_t intensity = 20;
  /// BlueNoise: the smallest distance between two candidate points, in the object's local units.
  float minDistance = 1.0f;
  std::vector<Platform::Ref<Platform::TemplateAsset>> templates;
  /// Keep-out zones.
  std::vector<Platform::Ref<ObjectScatterPath>> modifierPaths;

  /// Set by an authoring tool that keeps what a refresh removes, to undo it: each copy a refresh would
  /// destroy is handed to it instead. Not serialized.
  std::function<void(Platform::SceneObject&)> takeRemovedCopy;

  // Operations ------------------------------------------------------------------------------------
  /// Recomputes the points and places the copies; a full restart (first refresh, intensity or spread
  /// changed, forced, or no templates) destroys every copy and creates new ones, any other refresh
  /// keeps the copies and only creates or destroys the difference. Errors go to the world's error log.
  void Refresh(bool forceFullRefresh = false);
  /// Refresh that reports its error instead of logging it; false when the refresh could not run.
  bool TryRefresh(bool forceFullRefresh, std::string& error);
  /// Most copies one scatter makes: a refresh that would make more is refused, naming the scatter.
  static constexpr int kMaxCopies = 20000;

  /// With fullRestart set destroys all copies and empties instancesCache; always empties instances.
  void Clear();
  /// False with the reason when instancesCache or instances name an object that is not one of this
  /// scatter's copies (children of its object), which a refresh would destroy or move.
  bool CheckCopies(std::string& error) const;
  void GenerateEvenPositions();
  void GenerateRandomPositions();
  /// Poisson-disk candidates over the bounding rectangle; false when minDistance is unusable for it.
  bool GenerateBlueNoisePositions();
  /// Appends point to instances when the own path accepts it.
  void AddPoint(Platform::Vector2 point);
  /// Creates the copy of instances[at]; false means creation must stop.
  bool CreateItem(PointScatter pointScatter, int at);
  /// Hands the existing copies to the current points, creating or destroying the difference.
  void ValidateItems();
  /// Places, turns, scales and shows the copies.
  void UpdatePositions();
  /// False when a modifier path excludes the scatter-plane point moved by offset (world units).
  bool ValidatePositionBasedOnModifiers(Platform::Vector2 point, const Platform::Vector3& offset) const;
  /// Template-instance handling belongs to an editor; always false here.
  bool CheckIfItsPartOfTemplate() const { return false; }

  /// The own path (looked up on the same object on first use), or null.
  ObjectScatterPath* Path();
  const ObjectScatterBoundary& Boundaries() const { return boundaries; }
  const std::vector<PointScatter>& Instances() const { return instances; }
  const std::vector<Platform::Ref<Platform::Transform>>& InstancesCache() const { return instancesCache; }
  /// Copies created and destroyed by the last refresh (for tools and benchmarks).
  int CreatedByLastRefresh() const { return created; }
  int DestroyedByLastRefresh() const { return destroyed; }

  static void Describe(Platform::TypeBuilder<ObjectScatter>& t);

 private:
  bool Accepts(Platform::Vector2 point);
  float ColliderReach(const Platform::Vector3& origin) const;
  void DestroyCopy(Platform::SceneObject& copy);
  void DestroyCopies();
  std::string UniqueCopyName(const std::string& base);
  bool PlaceOnColliders(Platform::Transform& copy, const Platform::Vector3& origin, const Platform::Vector3& down,
                        float reach, const Platform::Vector3& angles, const Platform::Vector3& offset);
  bool PlaceOnMesh(Platform::Transform& copy, size_t j, const Platform::Vector3& angles,
                   const Platform::Vector3& offset);

  // State ----------------------------------------------------------------------------------------
  Platform::Ref<ObjectScatterPath> path;
  std::vector<PointScatter> instances;
  std::vector<Platform::Ref<Platform::Transform>> instancesCache;
  bool updateQueuedForTemplateInstance = false;
  ObjectScatterBoundary boundaries;
  int32_t previousIntensity = 0;
  SpreadMode previousMode = SpreadMode::Random;
  bool fullRestart = false;

  // Names of this object's children while copies are being created, so every copy gets its own
  // (object references in files are paths of names).
  std::unordered_set<std::string> childNames;
  std::unordered_map<std::string, int> nameCounters;
  bool namesKnown = false;
  int created = 0;
  int destroyed = 0;
};

}  // namespace ObjectScatter

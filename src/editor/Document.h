#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/Inspector.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/physics/Physics.h"

namespace Platform {
class World;
class TemplateFile;
class TypeRegistry;
class Renderer;
}  // namespace Platform

namespace ObjectScatter {
class ObjectScatter;
}  // namespace ObjectScatter

namespace Editor {

/// The level or scene file being edited, built in the editor's world without running any of its hooks:
/// nothing of it simulates. It is shown by registering its renderers with the render system directly,
/// and rays meet a collision view (a copy of its colliders alone, awake), never a scatter's copies.
class Document {
 public:
  explicit Document(Platform::World& world);
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  /// Opens a level or scene file; false with "<file>: <place>: <reason>", and nothing built.
  bool Open(const std::string& file, std::string& error);
  void Close();
  bool IsOpen() const { return source_ != nullptr; }
  /// The text Save would write: the file as read, with only what was edited changed.
  std::string Text() const;
  /// Writes Text() through a temporary file and a rename: a failed write keeps the old file whole.
  bool Save(std::string& error);
  const std::string& File() const { return file_; }
  /// The file's modification time when it was opened or last saved.
  std::filesystem::file_time_type FileTime() const { return fileTime_; }
  const std::vector<Platform::SceneObject*>& Roots() const { return roots_; }
  /// True for objects of the file (deleted ones, kept for undo, are not).
  bool Contains(const Platform::SceneObject& obj) const;
  /// Deleted objects wait here (asleep, inactive, never saved) so that undo can put them back.
  Platform::Transform& Trash();

  /// Shows what is active now: call after anything was created, destroyed, shown or hidden. Drop the
  /// view before destroying anything of the file (the render system holds its renderers).
  void SyncView();
  void DropView();

  /// The colliders changed (an object moved, came or went): rays rebuild the collision view first.
  void MarkCollidersStale() { collidersStale_ = true; }
  /// First collider of the file hit by the ray; obj is the file's object that carries it.
  bool Raycast(const Platform::Vector3& origin, const Platform::Vector3& direction, Platform::RaycastHit& hit,
               Platform::SceneObject** obj = nullptr);

  /// A scatter's fields and its object's children as they were before a refresh or a clear changed them.
  /// The copies the change removed wait, asleep, in a holder of their own until Restore takes them back.
  struct CopiesState {
    struct Child {
      Platform::Ref<Platform::SceneObject> obj;
      Platform::Vector3 position, scale;
      Platform::Quaternion rotation;
      bool active = true;
    };
    Platform::Ref<Platform::Component> scatter;
    std::vector<std::pair<FieldRow, FieldValue>> fields;
    std::vector<Child> children;
    Platform::Ref<Platform::SceneObject> removed;
  };
  /// Refresh of one scatter as the level refresher does it (seeded, the copies kept out of the simulation).
  struct RefreshOutcome {
    bool ok = false;
    std::string error;
    int created = 0, destroyed = 0;
    double milliseconds = 0;
    std::shared_ptr<CopiesState> before;
  };
  RefreshOutcome Refresh(ObjectScatter::ObjectScatter& scatter, bool fullRefresh, uint32_t seed);
  /// Removes the scatter's copies (destroyed counts them); before is what Restore needs to bring them back.
  RefreshOutcome Clear(ObjectScatter::ObjectScatter& scatter);
  /// Puts scatters back as they were: the children made since are destroyed, those removed come back,
  /// and every child and field is as it was. Restores the last state first.
  void Restore(const std::vector<std::shared_ptr<CopiesState>>& states);

  Platform::World& GetWorld() const { return world_; }

 private:
  void BuildCollisionView();
  void DestroyCollisionView();
  std::shared_ptr<CopiesState> Capture(ObjectScatter::ObjectScatter& scatter);
  /// Runs run (a refresh or a clear of the scatter) with the copies kept out of the simulation, and what it
  /// removes kept for Restore.
  RefreshOutcome Change(ObjectScatter::ObjectScatter& scatter, const std::function<bool(std::string&)>& run);
  void RestoreOne(CopiesState& state);

  Platform::World& world_;
  std::unique_ptr<Platform::TemplateFile> source_;
  std::string file_;
  std::filesystem::file_time_type fileTime_{};
  std::vector<Platform::SceneObject*> roots_;
  // Handles, not pointers, for what may already be gone when the world is torn down before the editor.
  std::vector<Platform::Ref<Platform::SceneObject>> rootRefs_;
  Platform::Ref<Platform::SceneObject> trash_;
  std::vector<Platform::Ref<Platform::Renderer>> shown_;
  Platform::Ref<Platform::SceneObject> collisionView_;
  std::unordered_map<const Platform::SceneObject*, Platform::Ref<Platform::SceneObject>> viewToFile_;
  bool collidersStale_ = true;
};

/// Keeps a subtree from running creation hooks, however its activation changes later.
void Sleep(Platform::World& world, Platform::SceneObject& obj);

}  // namespace Editor

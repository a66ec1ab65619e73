#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/Commands.h"
#include "editor/Document.h"
#include "editor/Inspector.h"
#include "platform/core/System.h"
#include "platform/math/Vector.h"

namespace Platform {
class Camera;
class Component;
}  // namespace Platform

namespace ObjectScatter {
class ObjectScatterPath;
}  // namespace ObjectScatter

namespace Editor {

/// The level editor: the open file, the selection, the history of edits, the free camera and the path
/// tools. It reads the world's input every frame (a window's, or a script's when headless), so the
/// same session runs with and without a window; a user interface only calls its operations.
class Editor : public Platform::System {
 public:
  struct Settings {
    /// The seed refreshes draw from (as the level refresher's default, so both agree).
    uint32_t seed = 1;
    /// Frames between checks of the file on disk (hot reload).
    int reloadCheckFrames = 30;
  };
  Editor(Platform::World& world, Settings settings);
  ~Editor() override;
  /// The world's editor, or null.
  static Editor* Of(Platform::World& world);

  bool Open(const std::string& file, std::string& error);
  Document& GetDocument() { return document_; }
  CommandStack& History() { return history_; }
  /// Unsaved edits (the history moved since the last save).
  bool IsDirty() const { return history_.IsDirty(); }
  /// "<file name> *" when unsaved.
  std::string Title() const;
  /// Lines for the status bar: what the last operation did or why it failed.
  const std::string& Status() const { return status_; }

  // Selection -------------------------------------------------------------------------------------
  Platform::SceneObject* Selected() const { return selected_.Get(); }
  /// Selects obj (null: nothing); a scatter with autoUpdateOnSelect refreshes.
  void Select(Platform::SceneObject* obj);
  ObjectScatter::ObjectScatterPath* SelectedPath() const;
  int SelectedPoint() const { return selectedPoint_; }
  void SelectPoint(int index) { selectedPoint_ = index; }

  // Edits (each one undoable step) ----------------------------------------------------------------
  /// False (with a status line) for objects inside a template instance: the file cannot hold them.
  bool CanEditObject(const Platform::SceneObject& obj);
  void Rename(Platform::SceneObject& obj, const std::string& name);
  void SetActive(Platform::SceneObject& obj, bool active);
  /// Moves obj among its siblings by delta places.
  void MoveSibling(Platform::SceneObject& obj, int delta);
  void SetLocalTransform(Platform::SceneObject& obj, const Platform::Vector3& position,
                         const Platform::Vector3& eulerAngles, const Platform::Vector3& scale, bool merge);
  /// A field of a component; merge joins repeated edits of the same field while a merge is open.
  void SetField(Platform::Component& component, const FieldRow& row, const FieldValue& value);
  Platform::SceneObject* Duplicate(Platform::SceneObject& obj);
  void Delete(Platform::SceneObject& obj);
  /// A new instance of a template ("Templates/Props/Bench") under parent (null: the first root).
  Platform::SceneObject* AddInstance(const std::string& templatePath, Platform::SceneObject* parent,
                                     std::string& error);

  // Paths (an edit refreshes the scatters the path serves, in the same step) -----------------------
  /// With a merge key (a drag's moves) the refresh waits for the drag's end.
  void SetPoints(ObjectScatter::ObjectScatterPath& path, std::vector<Platform::Vector2> points, const std::string& name,
                 const std::string& mergeKey = {});
  void InsertPoint(ObjectScatter::ObjectScatterPath& path, int before, Platform::Vector2 point);
  void DeletePoint(ObjectScatter::ObjectScatterPath& path, int index);
  void ToggleLoop(ObjectScatter::ObjectScatterPath& path);
  /// Where a screen pixel meets the ground below it: the first collider of the file, else the path's plane.
  bool GroundUnder(const Platform::Vector2& pixel, const ObjectScatter::ObjectScatterPath& path,
                   Platform::Vector3& world);

  // Scatters (each a step when it changed the copies) ----------------------------------------------
  /// Refreshes the scatter on obj (or the scatters that use the path on obj as a modifier).
  void Refresh(Platform::SceneObject& obj, bool fullRefresh);
  void Clear(Platform::SceneObject& obj);
  /// Milliseconds of the last refresh (what the inspector shows beside the button).
  double LastRefreshMilliseconds() const { return lastRefreshMs_; }

  void Undo();
  void Redo();
  bool Save();
  /// Takes the file as it is on disk, dropping unsaved edits.
  bool Reload();
  /// The file changed on disk while edits were unsaved: nothing was taken; Reload takes it.
  bool HasConflict() const { return conflict_; }

  // View ------------------------------------------------------------------------------------------
  Platform::Camera* GetCamera() const;
  void Frame();  // frames the selection
  /// A user interface over the view takes the pointer (or the keys) this frame.
  void SetInputCaptured(bool pointer, bool keys) {
    pointerCaptured_ = pointer;
    keysCaptured_ = keys;
  }
  /// Set when the person asked to play the scene (P); the app takes it and clears it.
  bool PlayRequested() const { return playRequested_; }
  void ClearPlayRequest() { playRequested_ = false; }
  void RequestPlay() { playRequested_ = true; }

  void RunPhase(Platform::FramePhase phase, float dt) override;

 private:
  void HandlePointer();
  void HandleKeys();
  void HandleCamera(float dt);
  void ApplyCamera();
  void CheckFileOnDisk();
  using CopiesStates = std::vector<std::shared_ptr<Document::CopiesState>>;
  /// Refreshes obj's scatters (as Refresh) and returns how they were before; changed: the copies moved.
  CopiesStates RefreshNow(Platform::SceneObject& obj, bool fullRefresh, bool* changed);
  /// A refresh made now, as a step already applied.
  Command RefreshStep(Platform::SceneObject& obj, bool fullRefresh, bool& changed);
  /// edit, followed by a refresh of the scatters obj's path serves, undone first.
  Command WithRefresh(Command edit, Platform::SceneObject& obj);
  void AfterStructureEdit();
  void PushInsertion(const std::string& label, Platform::SceneObject& made);
  void SetStatus(std::string line);

  Platform::World& world_;
  Settings settings_;
  Document document_;
  CommandStack history_;
  Platform::Ref<Platform::SceneObject> selected_;
  int selectedPoint_ = -1;
  Platform::Ref<Platform::SceneObject> cameraObject_;
  Platform::Ref<Platform::SceneObject> sun_;
  Platform::Vector3 orbitTarget_;
  float yaw_ = 30.0f, pitch_ = 50.0f, distance_ = 60.0f;
  bool dragging_ = false;
  Platform::Ref<Platform::Component> dragPath_;
  int dragPoint_ = -1;
  bool dragMoved_ = false;
  bool pointerCaptured_ = false, keysCaptured_ = false;
  bool playRequested_ = false;
  bool conflict_ = false;
  int framesSinceCheck_ = 0;
  double lastRefreshMs_ = 0;
  std::string status_;
};

}  // namespace Editor

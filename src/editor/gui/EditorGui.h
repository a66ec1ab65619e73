#pragma once

namespace Platform {
class World;
}  // namespace Platform

namespace Editor {
class Editor;
}  // namespace Editor

namespace EditorGui {

/// Puts the editor's windows (menu, hierarchy, inspector) and the drawing of paths over the view into
/// the world's dev overlay; the editor must outlive the world's windowed runs.
void Install(Platform::World& world, Editor::Editor& editor);

}  // namespace EditorGui

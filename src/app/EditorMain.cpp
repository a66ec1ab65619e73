#include "app/EditorMain.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/Headless.h"
#include "app/Setup.h"
#include "app/Windowed.h"
#include "editor/Editor.h"
#include "editor/gui/EditorGui.h"
#include "platform/core/World.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderSystem.h"
#include "platform/serialize/Serialization.h"
#include "scatter/LevelRefresher.h"

namespace App {

namespace fs = std::filesystem;

std::string EditorFile(const Options& options, const std::string& resources) {
  if (!options.editorFile.empty()) return options.editorFile;
  if (options.scene != "Game" || options.sceneGiven)
    return (fs::path(resources) / "Scenes" / (options.scene + ".scene.json")).string();
  return (fs::path(resources) / "Levels" / "Level01.template.json").string();
}

namespace {

/// The resource path of a file under resources ("Levels/Level01"), or empty outside it.
std::string ResourcePathOf(const std::string& file, const std::string& resources) {
  std::error_code ec;
  const fs::path rel = fs::relative(fs::absolute(file, ec), resources, ec);
  const std::string s = rel.generic_string();
  if (ec || s.empty() || s.rfind("..", 0) == 0) return {};
  for (const char* ext : {".template.json", ".scene.json"})
    if (s.size() > std::string(ext).size() && s.ends_with(ext)) return s.substr(0, s.size() - std::string(ext).size());
  return {};
}

/// Plays the edited file as the game: a fresh world runs the Game scene with the file's unsaved text in
/// place of the file (a level), or the scene itself. The editor's world is left as it was.
int Play(const Options& options, const std::string& resources, Editor::Editor& editor) {
  const std::string path = ResourcePathOf(editor.GetDocument().File(), resources);
  Platform::World play;
  play.MakeCurrent();
  SetUpWorld(play, resources);
  std::string scene = "Game";
  int level = 0;
  if (path.rfind("Scenes/", 0) == 0) {
    scene = path.substr(7);
  } else if (!path.empty()) {
    Platform::ReplaceTemplateText(play, path, editor.GetDocument().Text());
    if (path.rfind("Levels/Level", 0) == 0) level = std::atoi(path.c_str() + 12);
  }
  if (!LoadGame(play, scene, 1, level)) return 1;
  // A scripted session plays --frames frames; a person plays until Escape.
  Options o = options;
  o.screenshot.clear();
  const int status = RunWindowed(play, o);
  return status;
}

}  // namespace

void SetUpEditorWorld(Platform::World& world, const std::string& resources) {
  world.SetEditor(true);
  Platform::RegisterPhysics(world, Platform::InstallSerialization(world, resources), ObjectScatter::RefresherPhysics());
  SetUpWorld(world, resources);
}

int RunEditor(const Options& options, const std::string& resources) {
  Platform::World world;
  world.MakeCurrent();
  world.GetLog().SetLevel(options.logLevel);
  SetUpEditorWorld(world, resources);
  Editor::Editor::Settings settings;
  if (options.seed) settings.seed = *options.seed;
  auto& editor = world.AddSystem(std::make_unique<Editor::Editor>(world, settings));
  if (auto* rs = world.Get<Platform::RenderSystem>())
    rs->SetScreenSize(static_cast<int>(options.windowWidth), static_cast<int>(options.windowHeight));
  const std::string file = EditorFile(options, resources);
  std::string error;
  if (!editor.Open(file, error)) {
    world.GetLog().Error("editor: " + error);
    return 1;
  }
  Platform::ScriptedInput script;
  if (!options.inputFile.empty()) {
    if (!script.LoadFile(options.inputFile, error)) {
      world.GetLog().Error(error);
      return 1;
    }
    world.GetInput().SetBackend(&script);
  }
  if (options.headless) {
    const uint64_t limit =
        options.frames ? *options.frames : DefaultFrameLimit(options.inputFile.empty() ? 0 : script.LastFrame());
    return RunHeadless(world, options, limit);
  }
  EditorGui::Install(world, editor);
  for (;;) {
    bool play = false;
    const int status = RunWindowed(
        world, options,
        [&](Platform::World&) {
          if (!editor.PlayRequested()) return true;
          editor.ClearPlayRequest();
          play = true;
          return false;
        },
        [&editor] { return editor.Title(); });
    if (!play) return status;
    // Back from the play, the editor's world and its edits are as they were.
    Play(options, resources, editor);
    world.MakeCurrent();
  }
}

}  // namespace App

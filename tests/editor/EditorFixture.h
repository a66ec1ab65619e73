#pragma once
// A world set up as the executable's editor does, on the game's resources, with a file open in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/EditorMain.h"
#include "editor/Editor.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "support/TextFiles.h"

namespace EditorTest {

inline const std::string kSmall = std::string(DUSTOPOLIS_TEST_DATA_DIR) + "/editor/Small.template.json";

struct EditorWorld {
  Platform::World world;
  Editor::Editor* editor = nullptr;

  explicit EditorWorld(Editor::Editor::Settings settings = {}) {
    world.MakeCurrent();
    App::SetUpEditorWorld(world, DUSTOPOLIS_RESOURCES_DIR);
    world.GetTime().SetFixedDeltaTime(1.0f / 60.0f);
    editor = &world.AddSystem(std::make_unique<Editor::Editor>(world, settings));
  }
  void Open(const std::string& file) {
    std::string error;
    ASSERT_TRUE(editor->Open(file, error)) << error;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(1.0f / 60.0f);
  }
  Platform::SceneObject* Find(const std::string& path) {
    for (Platform::SceneObject* r : editor->GetDocument().Roots())
      if (path.rfind(r->Name() + "/", 0) == 0)
        if (Platform::Transform* t = r->GetTransform().Find(path.substr(r->Name().size() + 1)))
          return &t->GetSceneObject();
    return nullptr;
  }
};

/// A copy of a file in the test's temporary folder, to edit and save.
inline std::string CopyToTemp(const std::string& from, const std::string& name) {
  std::string to = ::testing::TempDir() + "editor_" + name;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  return to;
}

}  // namespace EditorTest

/*
 * Tests whole editing sessions, partly from outside and partly in process. The outside tests copy
 * a level to the temporary folder, run the executable with a scripted input file for a fixed
 * number of frames, and compare the saved file or the screenshots. The others build an EditorWorld
 * and call the editor directly, checking the document's text, the undo history, the copies made by
 * a scatter and the physics counts. Shipped files are compared but not written: whatever saves or
 * rewrites a level works on a copy from CopyToTemp.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/Modules.h"
#include "editor/EditorFixture.h"
#include "platform/physics/Physics.h"
#include "scatter/LevelRefresher.h"
#include "scatter/ObjectScatter.h"
#include "scatter/ObjectScatterPath.h"
#include "support/GameProcess.h"

using namespace EditorTest;
namespace fs = std::filesystem;

namespace {

const std::string kData = std::string(DUSTOPOLIS_TEST_DATA_DIR) + "/editor/";
const std::string kLevel1 = std::string(DUSTOPOLIS_RESOURCES_DIR) + "/Levels/Level01.template.json";

// The paths stand in single quotes so that a space in one doesn't split it into two arguments. The
// number of frames is left out because each test appends its own, which decides how far into the
// script the run gets.
std::string EditorArgs(const std::string& file, const std::string& input = "session.input") {
  return "--editor '" + file + "' --resources '" + DUSTOPOLIS_RESOURCES_DIR + "' --input '" + kData + input +
         "' --log-level error";
}

// A screenshot as RGBA bytes, row after row, four to a pixel. The colour tests take the index of a
// pixel's red byte, so callers step through px by 4.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  bool Load(const std::string& file) {
    int n = 0;
    // The last argument asks for four channels whatever the file has, which is why the size below
    // uses 4 and not n.
    uint8_t* p = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!p) return false;
    px.assign(p, p + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(p);
    return true;
  }
  // Pure magenta (255, 0, 255) passes. The limits leave room for blended edges, yet a grey such as
  // (210, 210, 210) fails on its green.
  bool Magenta(size_t i) const { return px[i] > 200 && px[i + 1] < 80 && px[i + 2] > 200; }
  // The cones' orange, lit or in shade; neither the ground, the bench nor the panels have it.
  bool Orange(size_t i) const { return px[i] > 170 && px[i + 1] > 90 && px[i + 1] < 200 && px[i + 2] < 90; }
  int CountMagenta() const {
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 4) n += Magenta(i);
    return n;
  }
};

}  // namespace

TEST(Session, AScriptedSessionSelectsDragsInsertsUndoesRedoesRefreshesAndSaves) {
  const std::string file = CopyToTemp(kSmall, "session.template.json");
  const TestSupport::GameOutput r = TestSupport::RunGame(EditorArgs(file) + " --headless --frames 100");
  // The error output may be empty even when the run failed, so front() is called only after a
  // check.
  ASSERT_EQ(r.status, 0) << (r.err.empty() ? "" : r.err.front());
  EXPECT_EQ(TestSupport::ReadFile(file), TestSupport::ReadFile(kData + "Small.session.expected.json"));
}

// The script's undos must lead back to the fixture's exact text, so a leftover copy or a number
// written differently fails the test as well.
TEST(Session, OneUndoTakesBackADragWithTheCopiesItMovedAndAnotherTheRefreshBeforeIt) {
  const std::string file = CopyToTemp(kSmall, "undo_drag.template.json");
  const TestSupport::GameOutput r =
      TestSupport::RunGame(EditorArgs(file, "undo-drag.input") + " --headless --frames 70");
  ASSERT_EQ(r.status, 0) << (r.err.empty() ? "" : r.err.front());
  EXPECT_EQ(TestSupport::ReadFile(file), TestSupport::ReadFile(kSmall));
}

TEST(Session, PicturesShowThePathInItsColourAndTheCopiesMovedAfterTheDrag) {
  const std::string file = CopyToTemp(kSmall, "pictures.template.json");
  const std::string before = ::testing::TempDir() + "editor_before_drag.png";
  const std::string after = ::testing::TempDir() + "editor_after_drag.png";
  // Both runs play the same script and differ only in where they stop, frame 25 or 45, so a
  // difference between the pictures comes from what the script does in between. They also open the
  // same file: anything saved within the first 25 frames would carry over into the second run.
  ASSERT_EQ(TestSupport::RunGame(EditorArgs(file) + " --frames 25 --screenshot '" + before + "'").status, 0);
  ASSERT_EQ(TestSupport::RunGame(EditorArgs(file) + " --frames 45 --screenshot '" + after + "'").status, 0);
  Picture a, b;
  ASSERT_TRUE(a.Load(before));
  ASSERT_TRUE(b.Load(after));
  // The loop below uses one index for both pictures, so they must hold the same number of bytes.
  ASSERT_EQ(a.px.size(), b.px.size());
  // The path's segments, handles and labels in its colour.
  EXPECT_GT(a.CountMagenta(), 300);
  EXPECT_GT(b.CountMagenta(), 300);
  // The copies are shown before and after, and each picture has copies where the other has none.
  int shownBefore = 0, shownAfter = 0, left = 0, arrived = 0;
  for (size_t i = 0; i < a.px.size(); i += 4) {
    shownBefore += a.Orange(i);
    shownAfter += b.Orange(i);
    // Comparing pixel by pixel shows movement that the totals can't: copies that only changed
    // places would leave shownBefore and shownAfter equal.
    left += a.Orange(i) && !b.Orange(i);
    arrived += b.Orange(i) && !a.Orange(i);
  }
  EXPECT_GT(shownBefore, 300);
  EXPECT_GT(shownAfter, 300);
  // More than half of the orange must have gone from where it was. With 1000 orange pixels before,
  // at least 501 of them have to be something else after the drag.
  EXPECT_GT(left, shownBefore / 2);
  EXPECT_GT(arrived, shownAfter / 2);
}

TEST(Session, RefreshingInTheEditorGivesWhatTheRefresherWrites) {
  // A shipped level is up to date: refreshing every scatter in the editor changes nothing in it.
  {
    EditorWorld w;
    w.Open(kLevel1);
    std::vector<ObjectScatter::ObjectScatter*> scatters;
    w.editor->GetDocument().Roots().front()->GetComponentsInChildren(scatters, true);
    ASSERT_GT(scatters.size(), 5u);
    for (auto* s : scatters) w.editor->Refresh(s->GetSceneObject(), false);
    // Compares the text the document would be saved as with the shipped file byte for byte, so
    // order and number format count too.
    EXPECT_EQ(w.editor->GetDocument().Text(), TestSupport::ReadFile(kLevel1));
    EXPECT_FALSE(w.editor->IsDirty());
  }
  // A new scatter: the editor's first refresh is the refresher's.
  const std::string edited = CopyToTemp(kSmall, "by_editor.template.json");
  const std::string refreshed = CopyToTemp(kSmall, "by_refresher.template.json");
  {
    EditorWorld w;
    w.Open(edited);
    w.editor->Refresh(*w.Find("Small/Dressing"), false);
    EXPECT_TRUE(w.editor->IsDirty());
    ASSERT_TRUE(w.editor->Save());
  }
  // The refresher works on a file without this test's editor world, so it is given the resources
  // folder and a callback that registers the game's modules in the world it is handed.
  ObjectScatter::RefreshOptions o;
  o.resources = DUSTOPOLIS_RESOURCES_DIR;
  o.registerTypes = [](Platform::World& world, Platform::TypeRegistry& types) { App::RegisterModules(world, types); };
  ASSERT_EQ(ObjectScatter::RefreshLevelFile(refreshed, o).status, ObjectScatter::RefreshReport::Status::Written);
  // Both copies began as the same file. One went through the editor's refresh and save, the other
  // through RefreshLevelFile, and they must end up identical.
  EXPECT_EQ(TestSupport::ReadFile(edited), TestSupport::ReadFile(refreshed));
}

// Runs three commands through the same check. A full restart and a clear are given copies to
// replace or remove by a refresh first, while the plain refresh starts from the level as it was
// opened.
TEST(Session, RefreshFullRestartAndClearAreEachOneStepThatUndoesToTheSameCopies) {
  struct Case {
    const char* name;
    bool refreshFirst;
    std::function<void(Editor::Editor&, Platform::SceneObject&)> run;
  };
  const Case cases[] = {
      {"refresh", false, [](Editor::Editor& e, Platform::SceneObject& o) { e.Refresh(o, false); }},
      {"full restart", true, [](Editor::Editor& e, Platform::SceneObject& o) { e.Refresh(o, true); }},
      {"clear", true, [](Editor::Editor& e, Platform::SceneObject& o) { e.Clear(o); }},
  };
  for (const Case& c : cases) {
    EditorWorld w;
    w.Open(kSmall);
    Platform::SceneObject* dressing = w.Find("Small/Dressing");
    if (c.refreshFirst) w.editor->Refresh(*dressing, false);
    const std::string before = w.editor->GetDocument().Text();
    // References to the copies that exist before the command, in child order. They are compared
    // after each undo to tell the same objects from new ones that merely look alike.
    std::vector<Platform::Ref<Platform::SceneObject>> copies;
    for (Platform::Transform* t : dressing->GetTransform().Children()) copies.emplace_back(&t->GetSceneObject());
    // Counted after the preparing refresh, which may itself add a step, so that the difference
    // belongs to the command alone.
    const size_t steps = w.editor->History().Size();
    c.run(*w.editor, *dressing);
    ASSERT_EQ(w.editor->History().Size(), steps + 1) << c.name;
    const std::string after = w.editor->GetDocument().Text();
    // The second round undoes a step that was redone, which catches a redo that restores the text
    // but leaves the step unable to be undone again.
    for (int round = 0; round < 2; ++round) {
      w.editor->Undo();
      EXPECT_EQ(w.editor->GetDocument().Text(), before) << c.name;
      // The very copies come back, not new ones in their places.
      ASSERT_EQ(dressing->GetTransform().ChildCount(), static_cast<int>(copies.size())) << c.name;
      // Compares addresses position by position, so a copy that comes back at another place among
      // its siblings fails too.
      for (size_t i = 0; i < copies.size(); ++i)
        EXPECT_EQ(dressing->GetTransform().GetChild(static_cast<int>(i)), &copies[i]->GetTransform()) << c.name;
      w.editor->Redo();
      EXPECT_EQ(w.editor->GetDocument().Text(), after) << c.name;
    }
  }
}

TEST(Session, CopiesNeverEnterTheSimulation) {
  EditorWorld w;
  w.Open(kLevel1);
  Platform::SceneObject* park = w.Find("Level01/Dressing/NorthWest");
  ASSERT_TRUE(park);
  Platform::RaycastHit hit;
  ASSERT_TRUE(w.editor->GetDocument().Raycast({0, 50, 0}, {0, -1, 0}, hit));  // the level's colliders awake
  w.Step(2);
  auto* physics = w.world.Get<Platform::Physics>();
  // The baseline must be taken after the raycast and the two frames. Taken earlier, it could miss
  // colliders of the level itself, and their arrival would look like copies entering the
  // simulation.
  const int colliders = physics->Stats().colliders;
  ASSERT_GT(colliders, 20);
  w.editor->Refresh(*park, true);
  // Proves that copies were really made. Without it, an unchanged collider count could simply mean
  // that the refresh did nothing.
  EXPECT_NE(w.editor->Status().find("69 created"), std::string::npos) << w.editor->Status();
  w.Step(2);
  EXPECT_EQ(physics->Stats().colliders, colliders);
}

TEST(Session, SelectingAnAutoUpdatingScatterRefreshesItAndAMovedPointRefreshesOnce) {
  EditorWorld w;
  w.Open(kSmall);
  Platform::SceneObject* dressing = w.Find("Small/Dressing");
  auto* scatter = dressing->GetComponent<ObjectScatter::ObjectScatter>();
  scatter->autoUpdateOnSelect = true;
  w.editor->Select(dressing);
  EXPECT_EQ(scatter->InstancesCache().size(), 9u);
  auto* path = dressing->GetComponent<ObjectScatter::ObjectScatterPath>();
  // A copy of the points, so the component still holds the old ones when SetPoints is called and
  // the undo has something to return to.
  auto points = path->points;
  points[2] = {12, 12};
  w.editor->SetPoints(*path, points, "move a point");
  // The first copy was tied to the path point (-4, -4). Another point here shows that moving the
  // corner from (6, 6) to (12, 12) placed the copies anew without an explicit refresh.
  EXPECT_NE(scatter->Instances().front().pathPoint, Platform::Vector2(-4, -4));
  // One undo brings the corner back, so the refresh set off by the move doesn't sit on the history
  // as a step of its own.
  w.editor->Undo();
  EXPECT_EQ(path->points[2], Platform::Vector2(6, 6));
  EXPECT_EQ(scatter->InstancesCache().size(), 9u);
}

TEST(Session, AFileChangedOnDiskIsTakenWhenCleanAndNeverOverwritesUnsavedEdits) {
  const std::string file = CopyToTemp(kSmall, "hot.template.json");
  EditorWorld w(Editor::Editor::Settings{1, 1});  // the file is looked at every frame
  w.Open(file);
  // Plays the part of another program changing the file. The text to replace must be in the file,
  // since replace throws when find returns npos. The second call therefore depends on the "Lawn"
  // that the first one wrote.
  auto rewrite = [&](const std::string& from, const std::string& to) {
    std::string text = TestSupport::ReadFile(file);
    text.replace(text.find(from), from.size(), to);
    std::ofstream(file, std::ios::trunc) << text;
    // Two writes in quick succession can get the same time on a file system with a coarse clock.
    // Moving the time on by two seconds makes each rewrite look newer than the last.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
  };
  rewrite("\"Ground\"", "\"Lawn\"");
  w.Step(2);
  EXPECT_TRUE(w.Find("Small/Lawn"));
  EXPECT_FALSE(w.editor->IsDirty());
  // An unsaved edit, so the next change on disk meets a dirty document and must be held back as a
  // conflict.
  w.editor->Rename(*w.Find("Small/Bench"), "Seat");
  rewrite("\"Lawn\"", "\"Meadow\"");
  w.Step(2);
  EXPECT_TRUE(w.Find("Small/Seat"));
  EXPECT_TRUE(w.Find("Small/Lawn"));
  EXPECT_TRUE(w.editor->HasConflict());
  // Reloading settles the conflict in favour of the disk: "Meadow" comes in, and the unsaved
  // "Seat" goes back to "Bench".
  ASSERT_TRUE(w.editor->Reload());
  EXPECT_TRUE(w.Find("Small/Meadow"));
  EXPECT_TRUE(w.Find("Small/Bench"));
}

TEST(Session, PlayRunsTheGameAndComesBackToTheEditedFile) {
  const std::string file = CopyToTemp(kSmall, "play.template.json");
  const std::string shot = ::testing::TempDir() + "editor_after_play.png";
  const TestSupport::GameOutput r =
      TestSupport::RunGame("--editor '" + file + "' --resources '" + DUSTOPOLIS_RESOURCES_DIR + "' --input '" + kData +
                           "play.input' --frames 30 --screenshot '" + shot + "'");
  ASSERT_EQ(r.status, 0) << (r.err.empty() ? "" : r.err.front());
  // The message may be written to either output stream, so both are searched.
  bool played = false;
  for (const std::string& line : r.out) played = played || line.find("level 1 loaded") != std::string::npos;
  for (const std::string& line : r.err) played = played || line.find("level 1 loaded") != std::string::npos;
  EXPECT_TRUE(played);
  // Saved after the play: the drag made before it is still there.
  const std::string saved = TestSupport::ReadFile(file);
  EXPECT_NE(saved, TestSupport::ReadFile(kSmall));
  // The corner that starts at (6, 6) must no longer be in the text. The check above shows only
  // that something changed, this one that it was the drag.
  EXPECT_EQ(saved.find("[6, 6],"), std::string::npos) << "the dragged corner";
}

/*
 * Drives the scene editor headlessly through open, edit, undo and save, and checks the text its
 * document gives as well as the live objects. Each test builds its own EditorWorld, opens a file
 * in it, edits through w.editor and then compares GetDocument().Text(), the saved file or the
 * status line with what is expected. Files that get written are made in the test temp directory,
 * so the small template fixture stays as it is and can serve as the reference for unchanged text.
 */
#include "editor/Document.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "editor/EditorFixture.h"
#include "platform/serialize/Serialization.h"
#include "scatter/ObjectScatter.h"
#include "support/TextFiles.h"

using namespace EditorTest;
namespace fs = std::filesystem;

TEST(Document, EveryShippedLevelAndSceneSavesBackByteForByte) {
  // Counted so that an empty or half-filled folder fails the test instead of passing with nothing
  // compared.
  int files = 0;
  for (const char* folder : {"Levels", "Scenes"})
    for (const auto& e : fs::directory_iterator(fs::path(DUSTOPOLIS_RESOURCES_DIR) / folder)) {
      EditorWorld w;
      w.Open(e.path().string());
      EXPECT_EQ(w.editor->GetDocument().Text(), TestSupport::ReadFile(e.path())) << e.path();
      ++files;
    }
  EXPECT_GE(files, 14);
}

TEST(Document, AnEditChangesOnlyItsOwnLines) {
  EditorWorld w;
  w.Open(kSmall);
  Platform::SceneObject* bench = w.Find("Small/Bench");
  ASSERT_TRUE(bench);
  // The bench gets a new position and a rotation, while the scale stays at 1 on each axis; the
  // expected lines below hold no scale.
  w.editor->SetLocalTransform(*bench, {8, 0, 9.5f}, {0, 90, 0}, {1, 1, 1}, false);
  w.editor->Rename(*w.Find("Small/Ground"), "Floor");
  std::istringstream before(TestSupport::ReadFile(kSmall)), after(w.editor->GetDocument().Text());
  std::vector<std::string> a, b, changed;
  for (std::string line; std::getline(before, line);) a.push_back(line);
  for (std::string line; std::getline(after, line);) b.push_back(line);
  ASSERT_EQ(b.size(), a.size() + 1);  // the instance gains a rotation line
  size_t i = 0, j = 0;
  // A small line diff that looks one line ahead. If the old line turns up as the next new line,
  // the current new line was inserted and only j moves; otherwise the line was replaced and both
  // move. So the new position replaces the old one, and the rotation after it counts as inserted
  // because the old file's next line follows it.
  while (i < a.size() && j < b.size()) {
    if (a[i] == b[j]) {
      ++i, ++j;
    } else if (j + 1 < b.size() && a[i] == b[j + 1]) {
      changed.push_back(b[j++]);
    } else {
      changed.push_back(b[j++]);
      ++i;
    }
  }
  // The changes come in file order, so Ground's new name precedes the bench's lines although the
  // bench was edited first.
  EXPECT_EQ(changed, (std::vector<std::string>{R"(          "name": "Floor",)", R"(          "position": [8, 0, 9.5],)",
                                               R"(          "rotation": [0, 90, 0])"}));
}

TEST(Document, ADamagedFileOpensNothingAndNamesTheFileAndThePlace) {
  struct Case {
    const char* name;
    std::string text;
    std::string place;
  };
  // Text that breaks off is placed by line and column, while well-formed JSON with wrong content
  // is placed by the path of the offending element, such as /objects/0/speed.
  const Case cases[] = {
      {"truncated", R"({"objects": [{"name": "A", "position": [1, 2)", "line 1, column"},
      {"unknown field", R"({"objects": [{"name": "A", "speed": 3}]})", "/objects/0/speed"},
      {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Game::Nope"}]}]})",
       "/objects/0/components/0"},
  };
  for (const Case& c : cases) {
    EditorWorld w;
    const std::string file = ::testing::TempDir() + "editor_damaged.template.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before Open
    // reads it. Each case overwrites the same file.
    std::ofstream(file) << c.text;
    // Taken before the failed Open, to show that no half-built objects stay in the world.
    const size_t objects = w.world.ObjectCount();
    std::string error;
    EXPECT_FALSE(w.editor->Open(file, error)) << c.name;
    EXPECT_NE(error.find(file), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.place), std::string::npos) << c.name << ": " << error;
    EXPECT_FALSE(w.editor->GetDocument().IsOpen());
    EXPECT_EQ(w.world.ObjectCount(), objects) << c.name;
  }
}

TEST(Document, AFailedSaveKeepsTheOldFileWholeAndTheEditsUnsaved) {
  EditorWorld w;
  const std::string file = CopyToTemp(kSmall, "failed_save.template.json");
  w.Open(file);
  w.editor->Rename(*w.Find("Small/Ground"), "Floor");
  // A file size limit below the file's: the write fails half way, as on a full disk.
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, the write returns
  // an error instead, which Save can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit drops; the hard limit stays, so the old value can be put back without
  // privileges.
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked only after the limit and the handler are restored, since both
  // apply to the whole process, including the test's own output.
  const bool saved = w.editor->Save();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_EQ(TestSupport::ReadFile(file), TestSupport::ReadFile(kSmall));
  EXPECT_TRUE(w.editor->IsDirty());
  EXPECT_NE(w.editor->Status().find("save failed"), std::string::npos) << w.editor->Status();
  // With the limit lifted the same unsaved edit goes through, so the failed attempt cost nothing
  // but the retry.
  EXPECT_TRUE(w.editor->Save());
  EXPECT_FALSE(w.editor->IsDirty());
  EXPECT_NE(TestSupport::ReadFile(file).find("\"Floor\""), std::string::npos);
}

TEST(Document, DeleteDuplicateAndAddAreUndoneAndNeverSaveTheirLeftovers) {
  EditorWorld w;
  w.Open(kSmall);
  const std::string original = w.editor->GetDocument().Text();
  w.editor->Delete(*w.Find("Small/Bench"));
  EXPECT_EQ(w.Find("Small/Bench"), nullptr);
  ASSERT_TRUE(w.editor->Duplicate(*w.Find("Small/Ground")));
  std::string error;
  ASSERT_TRUE(w.editor->AddInstance("Templates/Props/Cone", w.Find("Small"), error)) << error;
  EXPECT_NE(w.editor->GetDocument().Text().find("\"template\": \"Templates/Props/Cone\""), std::string::npos);
  EXPECT_TRUE(w.Find("Small/Ground copy"));
  // One undo for each edit, newest first: the added cone, the copy of Ground, then the deleted
  // bench.
  w.editor->Undo();
  w.editor->Undo();
  w.editor->Undo();
  EXPECT_EQ(w.editor->GetDocument().Text(), original);
  EXPECT_FALSE(w.editor->AddInstance("Templates/Props/NoSuchProp", nullptr, error));
  EXPECT_NE(error.find("NoSuchProp"), std::string::npos) << error;
}

TEST(Document, AFieldEditedInsideAnInstanceIsSavedAsAnOverrideAndItsObjectsStayTheTemplates) {
  EditorWorld w;
  w.Open(kSmall);
  Platform::SceneObject* bench = w.Find("Small/Bench");
  Platform::Component* suckable = nullptr;
  const auto* types = w.world.Get<Platform::TypeRegistry>();
  for (const auto& c : bench->Components())
    if (types->TypeOf(*c)->Name() == "Game::Suckable") suckable = c.get();
  ASSERT_TRUE(suckable);
  // Fields are set through their editor row, as a typed value. Were no row named suckPowerNeeded,
  // nothing would be edited and the override check below would fail.
  for (const Editor::FieldRow& row : Editor::RowsOf(*types->TypeOf(*suckable)))
    if (row.field->Name() == "suckPowerNeeded")
      w.editor->SetField(*suckable, row, Editor::FieldValue{std::make_shared<int>(3)});
  const std::string text = w.editor->GetDocument().Text();
  EXPECT_NE(text.find(R"("overrides": [
            {
              "component": "Game::Suckable",
              "fields": {
                "suckPowerNeeded": 3
              }
            }
          ])"),
            std::string::npos)
      << text;
  // What the instance's file cannot hold is refused, and said so.
  w.editor->Rename(*w.Find("Small/Bench/Seat"), "Cushion");
  // The old path still resolves, so the refused rename did not touch the live object either.
  EXPECT_TRUE(w.Find("Small/Bench/Seat"));
  EXPECT_NE(w.editor->Status().find("Templates/Props/Bench"), std::string::npos) << w.editor->Status();
  // A single undo brings back the original text, which shows that the refused rename left no step
  // of its own: otherwise this undo would have taken that one and the override would remain.
  w.editor->Undo();
  EXPECT_EQ(w.editor->GetDocument().Text(), TestSupport::ReadFile(kSmall));
}

TEST(Document, AnInstanceIsAddedWhateverCharactersItsTemplatePathHolds) {
  EditorWorld w;
  w.Open(kSmall);
  const std::string path = R"(Templates/Props/Odd "Cone" \ 2)";
  Platform::ReplaceTemplateText(w.world, path, R"({"objects": [{"name": "Odd"}]})");
  std::string error;
  Platform::SceneObject* made = w.editor->AddInstance(path, w.Find("Small"), error);
  ASSERT_TRUE(made) << error;
  EXPECT_EQ(made->TemplateSource(), path);
  // The saved text reads back as the same instance.
  const std::string text = w.editor->GetDocument().Text();
  // In the file each quote and backslash of the path is escaped for JSON, so the single backslash
  // before the 2 is written as two.
  EXPECT_NE(text.find(R"("template": "Templates/Props/Odd \"Cone\" \\ 2")"), std::string::npos) << text;
  const std::string file = ::testing::TempDir() + "editor_odd_path.template.json";
  std::ofstream(file) << text;
  EditorWorld again;
  // The template text was given to the first world only; this one needs it before Open reaches the
  // instance.
  Platform::ReplaceTemplateText(again.world, path, R"({"objects": [{"name": "Odd"}]})");
  again.Open(file);
  ASSERT_TRUE(again.Find("Small/Odd"));
  EXPECT_EQ(again.Find("Small/Odd")->TemplateSource(), path);
}

TEST(Document, ADuplicatesReferencesIntoItselfPointAtTheCopyAndThoseOutsideStay) {
  const std::string file = ::testing::TempDir() + "editor_refs.template.json";
  const std::string path = R"("component": "ObjectScatter::ObjectScatterPath")";
  // Dressing refers to one path inside Group (Zone) and one beside it (Outside), so duplicating
  // Group meets both kinds of reference.
  std::ofstream(file) << R"({"objects": [{"name": "Root", "children": [
    {"name": "Outside", "components": [{"type": "ObjectScatter::ObjectScatterPath", "points": [[0, 0], [1, 0], [1, 1]]}]},
    {"name": "Group", "children": [
      {"name": "Zone", "components": [{"type": "ObjectScatter::ObjectScatterPath", "points": [[0, 0], [1, 0], [1, 1]]}]},
      {"name": "Dressing", "components": [
        {"type": "ObjectScatter::ObjectScatterPath", "points": [[-3, -3], [3, -3], [3, 3], [-3, 3]]},
        {"type": "ObjectScatter::ObjectScatter", "intensity": 4, "templates": [{"template": "Templates/Props/Cone"}],
         "modifierPaths": [{"object": "Root/Group/Zone", )" +
                             path + R"(}, {"object": "Root/Outside", )" + path + R"(}]}]}]}]}]})";
  EditorWorld w;
  w.Open(file);
  // Scatters the cones before the copy is made, so that the duplicate has placed instances to take
  // over.
  w.editor->Refresh(*w.Find("Root/Group/Dressing"), false);
  Platform::SceneObject* copy = w.editor->Duplicate(*w.Find("Root/Group"));
  ASSERT_TRUE(copy);
  ASSERT_TRUE(copy->GetTransform().Find("Dressing"));
  Platform::SceneObject* dressing = &copy->GetTransform().Find("Dressing")->GetSceneObject();
  auto* scatter = dressing->GetComponent<ObjectScatter::ObjectScatter>();
  ASSERT_EQ(scatter->modifierPaths.size(), 2u);
  // Index 0 named Root/Group/Zone, which was duplicated too, so it must now mean the copy's Zone;
  // index 1 named Root/Outside, which was not, so it keeps its target.
  EXPECT_EQ(&scatter->modifierPaths[0]->GetSceneObject(), &copy->GetTransform().Find("Zone")->GetSceneObject());
  EXPECT_EQ(&scatter->modifierPaths[1]->GetSceneObject(), w.Find("Root/Outside"));
  // Its copies are its own: each record names a child of the duplicate, and it refreshes.
  ASSERT_FALSE(scatter->InstancesCache().empty());
  for (const auto& t : scatter->InstancesCache()) EXPECT_EQ(t->GetParent(), &dressing->GetTransform());
  // A record may hold no object; those that do must have the duplicate's Dressing as parent, not
  // the original's.
  for (const auto& p : scatter->Instances())
    EXPECT_TRUE(!p.obj || p.obj->GetTransform().GetParent() == &dressing->GetTransform());
  w.editor->Refresh(*dressing, true);
  EXPECT_NE(w.editor->Status().find("refreshed"), std::string::npos) << w.editor->Status();
}

// The game over a copy of its resources with one file damaged: one error line naming the file and the
// place, then exit 1 when the scene cannot load or the game goes on; never a crash or a hang.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Read as binary so that the bytes a case does not touch go back unchanged. A file that cannot be
// opened reads as empty, which makes the assert in Replace fail.
std::string ReadText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The temporary stream closes at the end of the statement, so the file is complete before the game
// is started on it.
void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Replaces the first occurrence of from in a file.
void Replace(const fs::path& p, const std::string& from, const std::string& to) {
  std::string text = ReadText(p);
  const size_t at = text.find(from);
  // Fails when the resources no longer hold the expected text, in which case the damage would
  // never happen. It leaves only this function: the test goes on with an undamaged file.
  ASSERT_NE(at, std::string::npos) << from << " in " << p;
  // Changes text in place and writes the result. For example "position": [ becomes "position":
  // [1e39, and 1e39 is above the roughly 3.4e38 a float can hold.
  WriteText(p, text.replace(at, from.size(), to));
}

std::vector<std::string> Lines(const fs::path& p) {
  std::ifstream f(p);
  std::vector<std::string> lines;
  for (std::string l; std::getline(f, l);) lines.push_back(l);
  return lines;
}

// The damage gets two folders: root is the copied resources and dir the folder around them, so a
// case can move a file out of the resources and still have it cleaned up.
struct Case {
  const char* what;
  std::function<void(const fs::path& dir, const fs::path& root)> damage;
  int status;
  const char* errorStart;             // the one error line starts with this
  const char* errorPart;              // and contains this
  const char* consequence = nullptr;  // a second line saying what the game could not do, if any
};

TEST(BadInputSweep, OneDamagedFileGivesOneErrorNamingItAndNoCrash) {
  // The process id keeps test runs going on at the same time out of each other's folders.
  const fs::path dir = fs::path(::testing::TempDir()) / ("dustopolis_sweep_" + std::to_string(::getpid()));
  const fs::path root = dir / "resources";
  const Case cases[] = {
      {"a number beyond single precision in the scene",
       [](auto&, auto& r) { Replace(r / "Scenes/Game.scene.json", "\"position\": [", "\"position\": [1e39, "); }, 1,
       "resources/Scenes/Game.scene.json: /objects/", "is beyond single precision (line "},
      {"a level number of 2^64 - 1",
       [](auto&, auto& r) {
         // This is the largest unsigned 64-bit integer, so it is still a well-formed whole number,
         // and the range check is what has to refuse it. The asset is read for a field of the
         // scene, which is why the error starts with the scene and the game exits with 1.
         Replace(r / "Assets/Flow/LevelNumber.asset.json", "\"initialValue\": 0",
                 "\"initialValue\": 18446744073709551615");
       },
       1, "resources/Scenes/Game.scene.json: /objects/",
       "resources/Assets/Flow/LevelNumber.asset.json: /initialValue: the integer 18446744073709551615 is outside"},
      {"a key given twice in an asset",
       [](auto&, auto& r) {
         Replace(r / "Assets/Flow/Score.asset.json", "\"initialValue\": 0", "\"initialValue\": 0, \"initialValue\": 5");
       },
       1, "resources/Scenes/Game.scene.json: /objects/",
       "resources/Assets/Flow/Score.asset.json: /initialValue: the key 'initialValue' appears twice in one object"},
      {"an enum field given a number that is none of its values",
       [](auto&, auto& r) {
         Replace(r / "Scenes/Game.scene.json", "\"uiScaleMode\": \"ScaleWithScreenSize\"", "\"uiScaleMode\": 9");
       },
       1, "resources/Scenes/Game.scene.json: /objects/", "/uiScaleMode: 9 is not a value of Platform::CanvasScaleMode"},
      {"the scene file is a link out of the resources folder",
       [](auto& d, auto& r) {
         // The file itself stays whole and readable through the link; only the place it resolves
         // to is wrong, one level above root.
         fs::rename(r / "Scenes/Game.scene.json", d / "Game.scene.json");
         fs::create_symlink(d / "Game.scene.json", r / "Scenes/Game.scene.json");
       },
       1, "resources/Scenes/Game.scene.json: resolves outside the resources folder", ""},
      {"a number beyond single precision in the level template",
       [](auto&, auto& r) { Replace(r / "Levels/Level01.template.json", "\"position\": [", "\"position\": [1e39, "); },
       // A level is read when it is built, so the error names the level file alone.
       0, "resources/Levels/Level01.template.json: /objects/", "is beyond single precision (line "},
      {"a key given twice in the animator every pedestrian uses",
       [](auto&, auto& r) {
         // Many pedestrians share this asset, yet the error must be printed once, and the game
         // plays on and exits with 0.
         Replace(r / "Animators/Pedestrian.asset.json", "\"ikPass\": false,", "\"ikPass\": false, \"ikPass\": true,");
       },
       0, "resources/", "resources/Animators/Pedestrian.asset.json: /layers/0/ikPass: the key 'ikPass' appears twice"},
      // The clip's own line, then the decoder's reason naming the file.
      {"the music cut short", [](auto&, auto& r) { fs::resize_file(r / "Sounds/Bgm/city_loop.ogg", 1500); }, 0,
       "can't load asset name=Sounds/Bgm/city_loop", "",
       "resources/Sounds/Bgm/city_loop.ogg: truncated Ogg stream: it ends before its last page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh copy, so the damage of one never reaches the next.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(DUSTOPOLIS_RESOURCES_DIR, root, fs::copy_options::recursive);
    c.damage(dir, root);
    // The frame limit makes the game end by itself after 240 frames even when it carries on past
    // the damage, and the log level leaves only errors on the error stream.
    const std::string cmd = std::string("'") + DUSTOPOLIS_EXE +
                            "' --headless --seed 3 --frames 240 --log-level error --resources '" + root.string() +
                            "' >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << "the game did not exit by itself";
    // A shell can report a program killed by a signal as an exit status above 128, so this check
    // catches a crash that the one before lets through.
    EXPECT_EQ(WEXITSTATUS(raw), c.status);
    const std::vector<std::string> err = Lines(dir / "err");
    // An assert, because the lines below index into err and need these entries to exist.
    ASSERT_EQ(err.size(), c.consequence ? 2u : 1u) << (err.empty() ? "no error line" : err[0] + " / " + err.back());
    if (c.consequence) {
      EXPECT_EQ(err[1], c.consequence);
    }
    EXPECT_EQ(err[0].rfind(c.errorStart, 0), 0u) << err[0];
    // An empty errorPart is found at position 0, so such a case checks only how the line starts.
    EXPECT_NE(err[0].find(c.errorPart), std::string::npos) << err[0];
    // The game is given the absolute folder on its command line, but its errors must name files
    // from resources/ on.
    EXPECT_EQ(err[0].find(root.string()), std::string::npos) << "an absolute path: " << err[0];
  }
  // A failed assert returns before this line and leaves the folder of that case in place to look
  // at.
  fs::remove_all(dir);
}

}  // namespace

// dustopolis-scatter on a level of its own: it bakes the copies into the file, a second run and its
// check mode find nothing to change, a stale file fails the check, and errors leave the file as it was.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScatterFixture.h"
#include "scatter/LevelRefresher.h"
#include "support/TextFiles.h"

namespace ScatterTest {
namespace {

namespace fs = std::filesystem;

using TestSupport::ReadFile;

// Runs the scatter command as a separate process on a private copy of the test resources, then
// compares its exit status, its messages and the level's text before and after. CommandFixture
// prepares the folder, and its Scatter method goes through the shell and reads the two output
// streams back from files. Tests edit the level as plain text with WriteFile, so they must read it
// before a run that may rewrite it. One test calls RefreshLevelFile in process to pass a copy
// limit, and the last one checks the shipped levels where they lie.
void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Splits text for the line comparison in OnlyAdds. One trailing comma is dropped from each line,
// so "}" before and "}," after count as the same line. A newline at the very end adds no extra
// empty line, because getline stops there.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == ',') line.pop_back();  // a list that grew gains a comma
    out.push_back(line);
  }
  return out;
}

/// Every line of before is still in after, in the same order.
bool OnlyAdds(const std::string& before, const std::string& after) {
  const auto a = Lines(before), b = Lines(after);
  // j only moves forward, which is what makes the order count. Taking the earliest match leaves
  // the most lines for the rest: with before {a, c} and after {a, b, c}, a matches at 0, b is
  // skipped and c matches at 2; with after {c, a}, c is no longer found once a has matched.
  size_t j = 0;
  for (const std::string& line : a) {
    while (j < b.size() && b[j] != line) ++j;
    if (j == b.size()) return false;
    // Steps past the matched line, so a line that occurs twice in before, such as a closing brace,
    // needs two matches in after.
    ++j;
  }
  return true;
}

// Result of one command run. The status stays -1 unless the shell exited normally, so it can't be
// mistaken for one of the exit codes 0, 1 and 2 that the tests expect.
struct Outcome {
  int status = -1;
  std::string out, err;
};

/// A copy of the test resources in a temporary folder, and the command run on files in it.
struct CommandFixture : ::testing::Test {
  // The running test's name is part of the folder, so tests of this fixture don't touch each
  // other's files. GoogleTest has set the current test by the time it builds the fixture, so the
  // initializer may ask for it.
  fs::path dir = fs::path(::testing::TempDir()) /
                 (std::string("scatter_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Built from dir, so it must stay declared after it: members are initialized in order of
  // declaration.
  fs::path level = dir / "resources/Levels/Yard.template.json";

  void SetUp() override {
    // Clears what an interrupted earlier run may have left; the copy below would otherwise fail on
    // files that already exist. The folder itself must exist before the copy, which creates only
    // its last level, resources.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(DUSTOPOLIS_TEST_DATA_DIR) / "scatter/resources", dir / "resources", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the command once and waits for it. args goes into the shell line as it stands, so flags
  // can be given as plain words, but a path must come through Quoted.
  Outcome Scatter(const std::string& args) {
    Outcome r;
    const std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
    // A single > truncates, so each Outcome holds the output of its own run only. Both files lie
    // beside the resources folder, not in it.
    const std::string cmd = std::string("'") + DUSTOPOLIS_SCATTER_EXE + "' " + args + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code, so the code has to be extracted before
    // it can be compared with 1 or 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    return r;
  }
  // Single quotes make the shell take the path literally, spaces included. The path must not
  // contain a single quote itself.
  std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }
};

TEST_F(CommandFixture, BakesTheCopiesAndASecondRunOrTheCheckFindsNothingToChange) {
  const std::string before = ReadFile(level);
  const Outcome first = Scatter(Quoted(level));
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("refreshed (2 scatter(s)"), std::string::npos) << first.out;
  const std::string baked = ReadFile(level);
  // Stops here if the first run changed nothing, since the second run would then prove nothing
  // about a baked file.
  ASSERT_NE(baked, before);
  EXPECT_TRUE(OnlyAdds(before, baked)) << "the diff shows only what the scatters added";
  EXPECT_FALSE(fs::exists(level.string() + ".tmp"));

  const Outcome again = Scatter(Quoted(level));
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("up to date"), std::string::npos) << again.out;
  EXPECT_EQ(ReadFile(level), baked);
  EXPECT_EQ(Scatter("--check " + Quoted(level)).status, 0);

  // The baked file loads back with its copies, references and point lists, placed as the refresh left them.
  TestSupport::TestWorld tw{(dir / "resources").string()};
  // Both registrations come before the load, so that the level's collider and scatter components
  // are known types when it is instantiated.
  Platform::RegisterPhysics(tw.world, tw.types);
  ObjectScatter::RegisterScatter(tw.world, tw.types);
  auto* yard = tw.Res().Load<Platform::TemplateAsset>("Levels/Yard")->Instantiate(nullptr);
  ASSERT_NE(yard, nullptr) << tw.log.errors[0];
  std::vector<ObjectScatter::ObjectScatter*> scatters;
  yard->GetComponentsInChildren(scatters, true);
  // Has to be an ASSERT: the code below indexes scatters[0] and scatters[1].
  ASSERT_EQ(scatters.size(), 2u);
  for (auto* s : scatters) {
    ASSERT_FALSE(s->Instances().empty());
    // The two lists are saved separately in the file, so equal sizes show that neither lost
    // entries on the way through it.
    EXPECT_EQ(s->InstancesCache().size(), s->Instances().size());
    for (const auto& p : s->Instances()) ASSERT_TRUE(p.obj) << s->GetSceneObject().Name();
  }
  const auto* flowers = scatters[1];
  int onTheShed = 0;
  for (const auto& p : flowers->Instances()) {
    const Vector3 at = p.obj->GetTransform().Position();
    // The flowers' path is the square from -5 to 5 with intensity 16, an even grid of 4 by 4 with
    // centres at -3.75, -1.25, 1.25 and 3.75. Only (3.75, 3.75) is above 2.5 on both axes, hence
    // the single copy expected on the shed.
    if (p.pathPoint.x > 2.5f && p.pathPoint.y > 2.5f) {
      ++onTheShed;
      // An avoided point still has its copy in the list; the copy is merely switched off.
      EXPECT_FALSE(p.obj->ActiveSelf()) << "the shed's layer is avoided";
    } else {
      EXPECT_TRUE(p.obj->ActiveSelf());
      EXPECT_NEAR(at.y, 0.0f, 1e-3f) << "dropped onto the ground";
    }
  }
  EXPECT_EQ(onTheShed, 1);
  for (const auto& p : scatters[0]->Instances()) {
    const Vector3 at = p.obj->GetTransform().Position();
    // Copies that are switched off are skipped, because the distance and the ground height are
    // promised only for those that show.
    if (p.obj->ActiveSelf()) {
      // Measured from x and z alone, so the height of a copy can't help it pass the distance of 2.
      EXPECT_GT(Vector2::Distance({at.x, at.z}, {-4, -4}), 2.0f) << "kept away from the gate";
      EXPECT_NEAR(at.y, 0.0f, 1e-3f) << "dropped onto the ground";
    }
  }
}

TEST_F(CommandFixture, TheCheckReportsAStaleFileAndWritesNothing) {
  // Bakes first, so that the edit below is the only reason for the check to call the file stale.
  ASSERT_EQ(Scatter(Quoted(level)).status, 0);
  std::string text = ReadFile(level);
  const auto at = text.find("\"intensity\": 16");
  ASSERT_NE(at, std::string::npos);
  // 15 is the length of the text searched for, quotes, colon and space included.
  text.replace(at, 15, "\"intensity\": 9");
  WriteFile(level, text);
  const Outcome check = Scatter("--check " + Quoted(level));
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.err.find("Yard.template.json: out of date"), std::string::npos) << check.err;
  EXPECT_EQ(ReadFile(level), text);
  // With intensity 9 the grid is 3 by 3, so 9 copies replace the 16 baked above. The report counts
  // one scatter because --only leaves the posts alone.
  const Outcome fix = Scatter("--only Flowers " + Quoted(level));
  EXPECT_EQ(fix.status, 0) << fix.err;
  EXPECT_NE(fix.out.find("refreshed (1 scatter(s), 9 copies created, 16 destroyed)"), std::string::npos) << fix.out;
}

TEST_F(CommandFixture, ErrorsNameTheFileAndTheObjectAndLeaveTheFileAsItWas) {
  const std::string good = ReadFile(level);
  // Returns a copy of the good level with the first occurrence of from replaced, so each case
  // carries just its own change. The check is an EXPECT because an ASSERT can't be used in a
  // function that returns a value.
  auto edit = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    const auto at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  struct Case {
    std::string text;
    std::string flags;
    // A part of the expected error text. In the last case the even grid rounds down:
    // trunc(sqrt(30000)) = 173 columns and 30000 / 173 = 173 rows make 173 * 173 = 29929 copies.
    std::string message;
  } cases[] = {
      {edit("[\n                [-5, -5],\n                [5, -5],\n                [5, 5],\n                [-5, "
            "5]\n              ]",
            "[]"),
       "", "Yard.template.json: Yard/Flowers: its path has no points"},
      {edit("\"templates\": [\n                {\n                  \"template\": \"Templates/Marker\"\n               "
            " }\n              ]",
            "\"templates\": []"),
       "", "Yard.template.json: Yard/Flowers: the template list is empty"},
      {edit("\"template\": \"Templates/Marker\"\n                }\n              ]",
            "\"template\": \"Templates/Marker\"\n                }, null\n              ]"),
       "", "Yard.template.json: Yard/Posts: templates/2 is empty"},
      {edit("\"type\": \"ObjectScatter::ObjectScatterPath\",\n              \"points\": [\n                [-5",
            "\"type\": \"Platform::BoxCollider\",\n              \"center\": [\n                [-5"),
       "", "Yard.template.json: /objects/0/children/4/components/0/center: expected an array of 3 numbers"},
      {good.substr(0, good.size() / 2), "", "Yard.template.json: line "},
      {good, "--only Nope", "Yard.template.json: no ObjectScatter named 'Nope'"},
      // What the copies are destroyed with must be copies: the scatter's own object, the level's root or
      // another scatter's object would go with them.
      {edit("\"intensity\": 16,", "\"intensity\": 16, \"instancesCache\": [{\"object\": \"Yard/Flowers\"}],"), "",
       "Yard.template.json: Yard/Flowers: instancesCache/0 names 'Yard/Flowers', which is not a copy under this "
       "scatter"},
      {edit("\"intensity\": 16,", "\"intensity\": 16, \"instancesCache\": [{\"object\": \"Yard\"}],"), "",
       "Yard.template.json: Yard/Flowers: instancesCache/0 names 'Yard', which is not a copy"},
      {edit("\"intensity\": 16,", "\"intensity\": 16, \"instancesCache\": [{\"object\": \"Yard/Posts\"}],"), "",
       "Yard.template.json: Yard/Flowers: instancesCache/0 names 'Yard/Posts', which is not a copy"},
      {edit("\"intensity\": 16,",
            "\"intensity\": 16, \"instances\": [{\"pathPoint\": [0, 0], \"obj\": {\"object\": \"Yard\"}}],"),
       "", "Yard.template.json: Yard/Flowers: instances/0/obj names 'Yard', which is not a copy"},
      // Refreshes that would write a file that no longer loads, or one too large.
      {edit("\"intensity\": 16,\n              \"templates\": [\n                {\n                  \"template\": "
            "\"Templates/Marker\"",
            "\"intensity\": 16,\n              \"templates\": [\n                {\n                  \"template\": "
            "\"Levels/Yard\""),
       "", "Yard.template.json: Yard/Flowers: templates/0 is this level itself"},
      {edit("\"randomScale\": {",
            "\"offsetPosition\": [3e38, 0, 0], \"randomPosition\": {\"min\": [3e38, 0, 0], \"max\": [3.4e38, 0, "
            "0]}, \"randomScale\": {"),
       "", "Yard.template.json: the refreshed file would not load, so it is left as it was: "},
      {edit("\"intensity\": 16,", "\"intensity\": 30000,"), "",
       "Yard.template.json: Yard/Flowers: 29929 copies asked for; a scatter makes at most 20000"},
  };
  for (const Case& c : cases) {
    // Writes the whole text anew for each case, so no case depends on what the one before it left.
    WriteFile(level, c.text);
    const Outcome r = Scatter(c.flags + " " + Quoted(level));
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The first newline must also be the last character. Empty output is ruled out by the
    // expectation above, not by this one.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_EQ(ReadFile(level), c.text) << c.message;
  }
  // A file without any scatter is not an error for the check: there is nothing in it to be out of
  // date.
  const Outcome noScatter = Scatter("--check " + Quoted(dir / "resources/Templates/Marker.template.json"));
  EXPECT_EQ(noScatter.status, 0) << noScatter.err;
  // A malformed option value ends with 2, apart from the 1 used for a file that fails.
  EXPECT_EQ(Scatter("--seed x " + Quoted(level)).status, 2);
}

TEST_F(CommandFixture, ARefreshThatWouldPassTheFilesCopyLimitIsRefusedNamingTheScatter) {
  const std::string before = ReadFile(level);
  ObjectScatter::RefreshOptions options;
  // The limit is for the whole file, not for one scatter: the 16 flowers alone would stay below
  // it.
  options.maxCopies = 30;  // the posts and the flowers make more
  const ObjectScatter::RefreshReport report = ObjectScatter::RefreshLevelFile(level.string(), options);
  EXPECT_EQ(report.status, ObjectScatter::RefreshReport::Status::Failed);
  ASSERT_EQ(report.lines.size(), 1u);
  // The text is matched in pieces, which leaves open which scatter passes the limit and at what
  // total.
  EXPECT_NE(report.lines[0].find("Yard.template.json: Yard/"), std::string::npos) << report.lines[0];
  EXPECT_NE(report.lines[0].find(": brings the file's copies to "), std::string::npos) << report.lines[0];
  EXPECT_NE(report.lines[0].find("; a file holds at most 30"), std::string::npos) << report.lines[0];
  EXPECT_EQ(ReadFile(level), before);
}

TEST(ShippedLevels, AreWhatTheGeneratorAndTheScatterRefresherWrite) {
  const fs::path levels = fs::path(DUSTOPOLIS_RESOURCES_DIR) / "Levels";
  // Works on the real resources folder, so --check is essential: it compares without writing.
  std::string cmd = std::string("'") + DUSTOPOLIS_SCATTER_EXE + "' --check --quiet";
  for (const auto& e : fs::directory_iterator(levels))
    if (e.path().string().ends_with(".template.json")) cmd += " '" + e.path().string() + "'";
  // The raw wait status is enough here, as it is 0 only for a normal exit with code 0.
  EXPECT_EQ(std::system(cmd.c_str()), 0)
      << "run build/<preset>/src/app/dustopolis-scatter resources/Levels/*.template.json";
  // Skipping comes after the scatter check, so that result counts even on a machine without
  // python3.
  if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3 for scripts/make-levels";
  const std::string gen = std::string("python3 '") + DUSTOPOLIS_SOURCE_DIR + "/scripts/make-levels' --check >/dev/null";
  EXPECT_EQ(std::system(gen.c_str()), 0) << "run scripts/make-levels";
}

}  // namespace
}  // namespace ScatterTest

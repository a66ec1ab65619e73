// The build's ad settings file: a malformed or incomplete one stops the configuration with the file and the
// key named and no value shown; a good one becomes the registered settings class.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs the settings script through the CMake program in a child process and judges it by exit
// status, log text and generated source. Generate writes the JSON to a temporary file, runs the
// script and gathers those three results, while Settings builds a complete JSON text for cases
// that spoil one thing. The first test feeds in bad files, the second a good one and then no file
// at all. File names come from the case name, so two cases sharing a name would overwrite one
// another's files.
struct Generation {
  int status = -1;
  std::string output;
  std::string generated;
};

Generation Generate(const std::string& name, const std::string& json) {
  const std::string dir = ::testing::TempDir();
  const std::string settings = dir + "ad_settings_" + name + ".json";
  const std::string out = dir + "ad_settings_" + name + ".cpp";
  const std::string log = dir + "ad_settings_" + name + ".log";
  // The unnamed stream is closed at the end of this statement, so the whole text is on disk before
  // CMake starts.
  std::ofstream(settings) << json;
  // A result left by an earlier run would otherwise be read back, and the check that a failed run
  // generates nothing would fail.
  std::remove(out.c_str());
  // CMake needs the -D definitions ahead of -P. The redirection sends standard error to the log
  // too, where CMake prints its errors.
  const std::string cmd = std::string("'") + DUSTOPOLIS_CMAKE + "' -DSETTINGS='" + settings + "' -DOUTPUT='" + out +
                          "' -P '" + DUSTOPOLIS_SOURCE_DIR "/cmake/AdSettings.cmake' >'" + log + "' 2>&1";
  Generation r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::stringstream text, code;
  text << std::ifstream(log).rdbuf();
  // CMake wraps its messages; one space wherever it broke a line.
  for (char ch : text.str()) {
    const bool space = ch == ' ' || ch == '\n';
    // A run of blanks and line breaks shrinks to one space: "not\n  valid" becomes "not valid", so
    // the expected messages match wherever the line was broken.
    if (!(space && !r.output.empty() && r.output.back() == ' ')) r.output += space ? ' ' : ch;
  }
  if (std::ifstream f{out}) {
    code << f.rdbuf();
    r.generated = code.str();
  }
  return r;
}

// The key is pasted in unescaped, so a caller can pass JSON escapes such as \n. Extra members
// follow the last value and must bring their own leading comma.
std::string Settings(const std::string& sdkKey, const std::string& extra = "") {
  return R"({"sdkKey": ")" + sdkKey +
         R"(", "interstitialAdUnitId": "", "rewardedAdUnitId": "", "bannerAdUnitId": "", "attributionApiKey": "SENTINEL2ATTR")" +
         extra + "}";
}

TEST(AdSettingsFile, BadFilesStopTheConfigurationNamingTheFileAndTheKeyButNoValue) {
  struct Case {
    const char* name;
    std::string json;
    std::string message;
  };
  // Each message continues straight after the file name. The 15 characters replaced in the
  // "number" case are the 13 of SENTINEL2ATTR plus its two quotes, which turns the string into a
  // bare number.
  const std::vector<Case> cases = {
      {"truncated", R"({"sdkKey": "SENTINEL1KEY", )", ": /: not valid JSON (Line 1, Column"},
      {"empty", "", ": /: not valid JSON"},
      {"array", R"(["SENTINEL1KEY"])", ": /: expected an object with the keys sdkKey, interstitialAdUnitId"},
      {"missing", R"({"sdkKey": "SENTINEL1KEY", "interstitialAdUnitId": ""})", ": /rewardedAdUnitId: missing"},
      {"number", Settings("x").replace(Settings("x").find("\"SENTINEL2ATTR\""), 15, "12345"),
       ": /attributionApiKey: expected a string"},
      {"unknown", Settings("SENTINEL1KEY", R"(, "sdkKeys": "SENTINEL3")"), ": /sdkKeys: unknown key"},
      {"quote", Settings(R"(SENTINEL1\"KEY)"), ": /sdkKey: only letters, digits, '.', '_' and '-' are allowed"},
      {"space", Settings("SENTINEL1 KEY"), ": /sdkKey: only letters"},
      // Control characters, written as escapes: a NUL would cut the value short unseen.
      {"nul", Settings(R"(SENTINEL1\u0000KEY)"), ": /sdkKey: only letters"},
      {"nul-first", Settings(R"(\u0000SENTINEL1)"), ": /sdkKey: only letters"},
      {"newline", Settings(R"(SENTINEL1\nKEY)"), ": /sdkKey: only letters"},
      {"bell", Settings(R"(SENTINEL1\u0007)"), ": /sdkKey: only letters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Generation r = Generate(c.name, c.json);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find(std::string("ad_settings_") + c.name + ".json" + c.message), std::string::npos) << r.output;
    // The planted values share this prefix, so one search finds a leak of any of them, even a
    // partial one.
    EXPECT_EQ(r.output.find("SENTINEL"), std::string::npos) << r.output;
    EXPECT_TRUE(r.generated.empty());
  }
}

TEST(AdSettingsFile, AGoodFileDefinesAndRegistersTheSettingsClassAndNoFileRegistersNone) {
  // The key uses each of the three permitted punctuation marks along with letters and a digit.
  const Generation good = Generate("good", Settings("Ab-c_9.x"));
  ASSERT_EQ(good.status, 0) << good.output;
  EXPECT_NE(good.generated.find(R"(std::string SecretConfig::sdkKey() const { return "Ab-c_9.x"; })"),
            std::string::npos);
  EXPECT_NE(good.generated.find(R"(std::string SecretConfig::bannerAdUnitId() const { return ""; })"),
            std::string::npos);
  EXPECT_NE(good.generated.find("registry.Register<Moxel::HcAd::SecretConfig>();"), std::string::npos);
  EXPECT_EQ(good.output.find("Ab-c_9.x"), std::string::npos) << good.output;

  const std::string out = ::testing::TempDir() + "ad_settings_none.cpp";
  const std::string cmd = std::string("'") + DUSTOPOLIS_CMAKE + "' -DSETTINGS= -DOUTPUT='" + out + "' -P '" +
                          DUSTOPOLIS_SOURCE_DIR "/cmake/AdSettings.cmake'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::stringstream code;
  code << std::ifstream(out).rdbuf();
  EXPECT_NE(code.str().find("void RegisterBuildSecretConfig(SecretConfigRegistry&) {}"), std::string::npos)
      << code.str();
}

}  // namespace

/*
 * Checks the folder that UserDirPath gives for config, data and state files. Each table row sets
 * or clears one XDG variable through a ScopedEnv, compares the path, and puts the variable back
 * before the next row starts. HOME is pinned for the whole test, so the fallback paths do not
 * depend on the machine.
 */
#include "platform/app/UserDirs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied because setenv may invalidate the pointer from getenv; had_ tells
    // unset from set but empty.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(UserDirs, FollowTheXdgVariablesAndFallBackUnderHomeWhenUnsetEmptyOrRelative) {
  ScopedEnv home("HOME", "/home/player");
  struct Case {
    Platform::UserDir dir;
    const char* variable;
    const char* value;
    const char* expected;
  } cases[] = {
      {Platform::UserDir::Config, "XDG_CONFIG_HOME", "/cfg", "/cfg/dustopolis"},
      {Platform::UserDir::Config, "XDG_CONFIG_HOME", nullptr, "/home/player/.config/dustopolis"},
      {Platform::UserDir::Config, "XDG_CONFIG_HOME", "", "/home/player/.config/dustopolis"},
      {Platform::UserDir::Config, "XDG_CONFIG_HOME", "relative/dir", "/home/player/.config/dustopolis"},
      {Platform::UserDir::Data, "XDG_DATA_HOME", nullptr, "/home/player/.local/share/dustopolis"},
      {Platform::UserDir::Data, "XDG_DATA_HOME", "/data", "/data/dustopolis"},
      {Platform::UserDir::State, "XDG_STATE_HOME", nullptr, "/home/player/.local/state/dustopolis"},
  };
  for (const Case& c : cases) {
    ScopedEnv v(c.variable, c.value);
    EXPECT_EQ(Platform::UserDirPath(c.dir).string(), c.expected)
        << c.variable << "=" << (c.value ? c.value : "(unset)");
  }
}

}  // namespace

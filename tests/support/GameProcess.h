#pragma once
// Runs the game executable (DUSTOPOLIS_EXE) with a command line and collects what it prints.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/TextFiles.h"

namespace TestSupport {

struct GameOutput {
  int status = -1;
  std::vector<std::string> out, err;
};

/// Runs the game with args (shell words) and waits for it; the output files are named after the test.
inline GameOutput RunGame(const std::string& args) {
  const std::string base =
      ::testing::TempDir() + "dustopolis_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string cmd = std::string("'") + DUSTOPOLIS_EXE + "' " + args + " >'" + base + ".out' 2>'" + base + ".err'";
  GameOutput r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadLines(base + ".out");
  r.err = ReadLines(base + ".err");
  return r;
}

}  // namespace TestSupport

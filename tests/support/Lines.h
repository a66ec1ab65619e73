#pragma once
// Reading what a run wrote: a text file as its lines.
#include <fstream>
#include <string>
#include <vector>

namespace TestSupport {

/// The lines of a text file, without their line ends; none when it cannot be read.
inline std::vector<std::string> ReadLines(const std::string& file) {
  std::ifstream f(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(f, line);) lines.push_back(line);
  return lines;
}

}  // namespace TestSupport

// dustopolis-format: rewrites data files in the layout our writer saves, so that a hand edit and a
// tool's save differ only in what they mean to change.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file/ReadFile.h"
#include "platform/file/SafeWrite.h"
#include "platform/log/Log.h"
#include "platform/serialize/LoadError.h"
#include "platform/serialize/Serialization.h"

namespace {

const char* kUsage =
    "usage: dustopolis-format [--check] FILE.json...\n"
    "Rewrites each JSON data file (scene, template, asset) in canonical layout: two-space indent, plain\n"
    "arrays on one line, keys in file order, a final newline. Values are kept as they are.\n"
    "  --check   write nothing; exit 1 when a file is not in canonical layout\n"
    "Exit status: 0 done, 1 a file that does not parse (left untouched) or, with --check, is not canonical,\n"
    "2 a bad command line.\n";

}  // namespace

// All arguments are read before the first file is opened, so a bad flag at the end of the line
// still leaves every file untouched. They are taken in order: --help ahead of an unknown flag
// returns 0, behind it 2.
int main(int argc, char** argv) {
  bool check = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--check") check = true;
    else if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a.starts_with("-")) {
      // A lone "-" lands here too, because it starts with a dash; standard input cannot be given
      // as a file.
      std::fprintf(stderr, "dustopolis-format: unknown flag %s\n%s", a.c_str(), kUsage);
      return 2;
    } else files.push_back(a);
  }
  if (files.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // A failure sets the status for the run without ending it: if the second of three files does not
  // parse, the first and third are still handled and the exit status is 1.
  int status = 0;
  for (const std::string& file : files) {
    std::string text, reason;
    if (!Platform::ReadWholeFile(file, text, reason)) {
      std::fprintf(stderr, "%s: %s\n", file.c_str(), reason.c_str());
      status = 1;
      continue;
    }
    std::string canonical;
    // The text is converted in memory before any write, so a file that throws here keeps its
    // contents.
    try {
      canonical = Platform::CanonicalText(text, file);
    } catch (const Platform::LoadError& e) {
      Platform::Log::WriteToConsole(Platform::LogLevel::Error, e.what());  // it quotes the file
      status = 1;
      continue;
    }
    // A file that already matches is neither written nor reported, with or without --check.
    if (canonical == text) continue;
    if (check) {
      std::fprintf(stderr, "%s: not in canonical layout (dustopolis-format %s rewrites it)\n", file.c_str(),
                   file.c_str());
      status = 1;
      continue;
    }
    std::string error;
    if (!Platform::WriteFileSafely(file, canonical, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      status = 1;
    }
  }
  return status;
}

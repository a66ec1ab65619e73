// dustopolis-scatter: refreshes the ObjectScatter components of level files and writes the files back.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Modules.h"
#include "platform/log/Log.h"
#include "scatter/LevelRefresher.h"

namespace {

// The exit statuses promised here come from main: bad() gives 2, and a failed or stale file gives
// 1.
const char* kUsage =
    "usage: dustopolis-scatter [flags] FILE.template.json...\n"
    "Loads each level or template file as inside the editor, refreshes its ObjectScatter components\n"
    "and writes the file back; only what the scatters changed differs.\n"
    "  --full             rebuild every copy (new templates are picked), not only their placement\n"
    "  --seed N           seed of the random draws (default 1; each scatter mixes in its own path)\n"
    "  --check            write nothing; exit 1 when a refresh would change a file\n"
    "  --only NAME        refresh only the scatter object of this name or path (repeatable)\n"
    "  --resources DIR    resources folder (default: the folder named resources that holds the file)\n"
    "  --quiet            print errors only\n"
    "  --help             this text\n"
    "Exit status: 0 done, 1 an error or (with --check) a file out of date, 2 a bad command line.\n";

// Ten characters are enough for 4294967295, and even 9999999999 fits the 64-bit v, so the sum
// cannot overflow before the range test. out is written only on success.
bool ParseSeed(const std::string& text, uint32_t& out) {
  if (text.empty() || text.size() > 10) return false;
  unsigned long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  // Ten digits can still be too large for 32 bits: 4294967296 is refused here.
  if (v > 0xFFFFFFFFull) return false;
  out = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ObjectScatter::RefreshOptions options;
  options.fallbackResources = DUSTOPOLIS_SOURCE_RESOURCES_DIR;
  // Registers the same modules as the game, so the types in a level file are known to this tool as
  // well.
  options.registerTypes = [](Platform::World& world, Platform::TypeRegistry& types) {
    App::RegisterModules(world, types);
  };
  std::vector<std::string> files;
  bool quiet = false;
  // Prints the message and returns the exit status for a bad command line, so main can report and
  // leave in one statement.
  auto bad = [](const std::string& message) {
    std::fprintf(stderr, "dustopolis-scatter: %s (see --help)\n", message.c_str());
    return 2;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as it stands and steps past it; false means the command line ended
    // at the flag.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help") {
      // Help leaves at once, so arguments after it are not checked, but a bad one before it has
      // already ended the run.
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--full") {
      options.fullRefresh = true;
    } else if (a == "--check") {
      options.check = true;
    } else if (a == "--quiet") {
      quiet = true;
    } else if (a == "--seed") {
      if (!value(v) || !ParseSeed(v, options.seed)) return bad("--seed needs a number 0..4294967295");
    } else if (a == "--only") {
      if (!value(v) || v.empty()) return bad("--only needs an object name");
      // Each --only adds a name, whereas a repeated --seed or --resources replaces the earlier
      // value.
      options.only.push_back(v);
    } else if (a == "--resources") {
      if (!value(v) || v.empty()) return bad("--resources needs a folder");
      options.resources = v;
    } else if (a.rfind("--", 0) == 0) {
      return bad("unknown flag " + a);
    } else {
      // Files are only collected here and refreshed after the loop, so a flag applies to them all
      // even when it comes after their names.
      files.push_back(a);
    }
  }
  if (files.empty()) return bad("no file given");

  int status = 0;
  for (const std::string& file : files) {
    const ObjectScatter::RefreshReport report = ObjectScatter::RefreshLevelFile(file, options);
    const bool failed = report.status == ObjectScatter::RefreshReport::Status::Failed;
    const bool stale = report.status == ObjectScatter::RefreshReport::Status::OutOfDate;
    // status never goes back to 0, so one bad file decides the exit status, while the files after
    // it are still handled.
    if (failed || stale) status = 1;
    // The lines quote the file: shown escaped.
    for (const std::string& line : report.lines)
      if (failed || stale) Platform::Log::WriteToConsole(Platform::LogLevel::Error, line);
      else if (!quiet) Platform::Log::WriteToConsole(Platform::LogLevel::Info, line);
  }
  return status;
}

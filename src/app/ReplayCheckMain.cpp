// Plays replay files headless and checks every state hash against the recording, whichever build or
// platform recorded it: the same checker built with each compiler and for the web (under Node, reading
// the files through its file system) shows whether every build plays the game alike.
//   dustopolis-replay-check [--resources DIR] [--frames N] [--dump FRAME] FILE...
// --dump prints every state entry at that frame (0: just loaded), to compare two builds line by line.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "app/ReplayCheck.h"
#include "platform/core/World.h"
#include "platform/replay/ResourcesDigest.h"
#include "platform/replay/StateHash.h"

namespace {

bool ParseCount(const std::string& v, uint64_t& out) {
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  return ec == std::errc() && end == v.data() + v.size();
}

void Dump(Platform::World& world, uint64_t frame) {
  const Platform::StateDigest d = Platform::StateDigest::Of(world);
  for (size_t i = 0; i < d.Entries().size(); ++i) {
    const auto& e = d.Entries()[i];
    std::printf("%llu %zu %s %s", static_cast<unsigned long long>(frame), i, Platform::FormatHash(e.hash).c_str(),
                d.Describe(i).c_str());
    if (e.object && !e.part) {
      const auto& t = e.object->GetTransform();
      const Platform::Vector3 p = t.LocalPosition();
      const Platform::Quaternion q = t.LocalRotation();
      std::printf(" %a %a %a  %a %a %a %a", p.x, p.y, p.z, q.x, q.y, q.z, q.w);
    }
    std::printf("\n");
  }
}

int Usage() {
  std::fputs("usage: dustopolis-replay-check [--resources DIR] [--frames N] [--dump FRAME] FILE...\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string resources = DUSTOPOLIS_SOURCE_RESOURCES_DIR;
  uint64_t frames = 0;
  int64_t dump = -1;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--resources" && i + 1 < argc) resources = argv[++i];
    else if (a == "--frames" && i + 1 < argc) {
      if (!ParseCount(argv[++i], frames) || frames == 0) return Usage();
    } else if (a == "--dump" && i + 1 < argc) {
      uint64_t f = 0;
      if (!ParseCount(argv[++i], f)) return Usage();
      dump = static_cast<int64_t>(f);
    } else if (a.rfind("--", 0) == 0) return Usage();
    else files.push_back(a);
  }
  if (files.empty()) return Usage();

  std::printf("replay check on %s, build %s\n", App::BuildPlatform().c_str(), App::BuildId());
  int failed = 0;
  for (const std::string& file : files) {
    Platform::Replay replay;
    std::string error;
    if (!Platform::LoadReplay(file, replay, error)) {
      std::printf("%s\n", error.c_str());
      ++failed;
      continue;
    }
    // Only the resources must match: the point is to play other builds' recordings.
    const uint64_t digest = Platform::ResourcesDigest(resources, replay.scene);
    if (replay.resourcesDigest != digest) {
      std::printf("%s: recorded with other resources (digest %s, these are %s)\n", file.c_str(),
                  Platform::FormatHash(replay.resourcesDigest).c_str(), Platform::FormatHash(digest).c_str());
      ++failed;
      continue;
    }
    auto dumper = [&](Platform::World& world, uint64_t frame) {
      if (static_cast<int64_t>(frame) == dump) Dump(world, frame);
    };
    const App::ReplayResult r =
        App::PlayReplay(replay, resources, dump >= 0 ? static_cast<uint64_t>(dump) + 1 : frames, dumper);
    const std::string from = replay.platform.empty() ? "" : " (recorded on " + replay.platform + ")";
    if (r.status == Platform::ReplayPlayer::Status::Mismatched) {
      std::printf("%s%s: %s\n", file.c_str(), from.c_str(), r.mismatch.c_str());
      ++failed;
    } else if (!r.errors.empty()) {
      std::printf("%s%s: %s\n", file.c_str(), from.c_str(), r.errors.front().c_str());
      ++failed;
    } else if (r.status != Platform::ReplayPlayer::Status::Matched && r.frames < frames) {
      std::printf("%s%s: stopped at frame %llu before its end\n", file.c_str(), from.c_str(),
                  static_cast<unsigned long long>(r.frames));
      ++failed;
    } else {
      std::printf("%s%s: %llu frames, all %zu state hashes match, last %s\n", file.c_str(), from.c_str(),
                  static_cast<unsigned long long>(r.frames), r.matched, Platform::FormatHash(r.lastHash).c_str());
    }
    std::fflush(stdout);
  }
  return failed == 0 ? 0 : 1;
}

// Replay files: a file that parses must format back to text that parses to the same replay.
#include <cstdio>
#include <cstdlib>

#include "Harness.h"
#include "platform/replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Platform::Replay replay;
  std::string error;
  if (!Platform::ParseReplay(FuzzSupport::Text(data, size), "r.replay", replay, error, size % 2 == 1)) {
    FuzzSupport::ExpectNamed(error, "r.replay");
    return 0;
  }
  const std::string text = Platform::FormatReplay(replay);
  Platform::Replay again;
  if (!Platform::ParseReplay(text, "formatted", again, error, true)) {
    std::fprintf(stderr, "a formatted replay does not parse back: %s\n", error.c_str());
    std::abort();
  }
  if (Platform::FormatReplay(again) != text) {
    std::fprintf(stderr, "a formatted replay reads back as another\n");
    std::abort();
  }
  return 0;
}

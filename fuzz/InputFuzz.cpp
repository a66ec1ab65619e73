// Scripted input files: a file that parses must format back to text that parses to the same events.
#include <cstdio>
#include <cstdlib>

#include "Harness.h"
#include "platform/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Platform::ScriptedInput script;
  std::string error;
  if (!script.Parse(FuzzSupport::Text(data, size), "play.txt", error)) {
    FuzzSupport::ExpectNamed(error, "play.txt");
    return 0;
  }
  std::vector<Platform::InputEvent> events;
  script.Poll(script.LastFrame(), events);
  // Frame numbers are lost by Poll; the round trip only needs the events in order.
  std::string text;
  for (const auto& e : events) text += Platform::ScriptedInput::Format(0, e) + "\n";
  Platform::ScriptedInput again;
  if (!again.Parse(text, "formatted", error)) {
    std::fprintf(stderr, "formatted events do not parse back: %s\n", error.c_str());
    std::abort();
  }
  std::vector<Platform::InputEvent> back;
  again.Poll(0, back);
  if (back.size() != events.size()) std::abort();
  for (size_t i = 0; i < back.size(); ++i)
    if (Platform::ScriptedInput::Format(0, back[i]) != Platform::ScriptedInput::Format(0, events[i])) std::abort();
  return 0;
}

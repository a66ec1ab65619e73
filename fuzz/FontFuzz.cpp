// Fonts: a face that opens is measured and rasterized at a few sizes.
#include "Harness.h"
#include "platform/ui/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto font = Platform::Font::FromMemory(std::vector<uint8_t>(data, data + size), error);
  if (!font) return 0;
  for (int px : {1, 16, 64}) {
    font->GetMetrics(px);
    font->MeasureLine("Level 1 \xE2\x98\xBA", px);
    for (uint32_t cp : {0u, 0x41u, 0x67u, 0x263Au, 0x10FFFFu}) font->GetGlyph(cp, px);
  }
  return 0;
}

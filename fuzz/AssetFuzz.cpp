// Any data asset: reactive values, level bundles, suction settings, ...
#include "AssetFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::FuzzAsset(data, size, "Assets/Fuzz", {});
  return 0;
}

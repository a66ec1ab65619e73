// Textures: PNG files through the chunk checks and the image decoder.
#include <cstdlib>

#include "Harness.h"
#include "platform/render/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Platform::DecodedImage image;
  std::string error;
  const std::string display = "resources/Textures/Fuzz.png";
  if (!Platform::DecodePng({data, size}, display, image, error)) {
    FuzzSupport::ExpectNamed(error, display);
    return 0;
  }
  if (image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) std::abort();
  return 0;
}

/*
 * Registers the image's fields by name with bounds that the class's setters do not apply
 * themselves.
 */
#include "platform/ui/Image.h"

#include "platform/serialize/TypeRegistry.h"

namespace Platform {

void Image::Describe(TypeBuilder<Image>& t) {
  t.Field("color", &Image::color_)
      .Range(0, 1)
      .Field("raycastTarget", &Image::raycastTarget_)
      .Field("cornerRadius", &Image::cornerRadius_)
      .AtLeast(0);
}

}  // namespace Platform

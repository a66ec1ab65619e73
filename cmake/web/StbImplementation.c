// The web build's stb: natively these come compiled in Debian's libstb.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
// stb_vorbis.h carries its implementation unless STB_VORBIS_HEADER_ONLY is defined.
#include <stb_vorbis.h>

// The web build's tinygltf: natively it comes as Debian's shared library. stb_image is compiled in
// StbImplementation.c.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>

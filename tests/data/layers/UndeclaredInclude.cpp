// Must not compile: its target links platform_physics, not platform_render (see CMakeLists.txt).
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

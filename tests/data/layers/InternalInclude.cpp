// Must not compile: platform/physics/internal/ is for platform_physics and its tests (see CMakeLists.txt).
#include "platform/physics/Collider.h"
#include "platform/physics/internal/PairTable.h"

// Window backend of builds without a renderer: the app falls back to the headless loop.
#include "app/Windowed.h"

namespace App {

bool HasWindowSupport() { return false; }
int RunWindowed(Platform::World& /*world*/, const Options& /*options*/) { return 1; }

}  // namespace App

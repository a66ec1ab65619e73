// A build without the level editor (DUSTOPOLIS_EDITOR off: the browser's release page) still parses
// --editor, and says why nothing opens.
#include <cstdio>

#include "app/EditorMain.h"

namespace App {

int RunEditor(const Options& /*options*/, const std::string& /*resources*/) {
  std::fprintf(stderr, "dustopolis: --editor: this build has no level editor\n");
  return 2;
}

}  // namespace App

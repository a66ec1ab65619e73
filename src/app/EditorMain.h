#pragma once
#include <string>

#include "app/Options.h"
#include "platform/core/World.h"

namespace App {

/// The file `--editor` opens: the positional file, else resources/Scenes/<scene> with --scene, else level 1.
std::string EditorFile(const Options& options, const std::string& resources);

/// A world as the editor's: every module, run as inside the editor, and the refresher's physics (ray
/// casts are its whole workload there: nothing simulates).
void SetUpEditorWorld(Platform::World& world, const std::string& resources);

/// Runs the level editor on that file: windowed with its interface, or headless driven by --input.
/// Returns the exit status (1 when the file cannot be opened: the error names the file and the place).
int RunEditor(const Options& options, const std::string& resources);

}  // namespace App

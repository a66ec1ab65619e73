#pragma once
// The one way the game and its tools save a file.
#include <string>
#include <string_view>

namespace Platform {

/// Replaces the file at path with bytes, all or nothing: the bytes go to a new file created beside it
/// (exclusively, never through a symlink; unnamed until complete where the system allows), are flushed
/// to disk and renamed over path, which keeps its permissions. A target that is not a regular file (a
/// symlink, a folder, a FIFO or a device) is refused, never replaced. On failure returns false with
/// "<path>: <reason>", and the file is as it was.
bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string& error);

/// Whether WriteFileSafely(path, ...) could save there now: the target is absent or a regular file and
/// its folder takes a new file of sample's size. Leaves nothing behind; false with "<path>: <reason>".
bool CheckWritable(const std::string& path, std::string_view sample, std::string& error);

}  // namespace Platform

#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

/// What a read takes besides regular files, and how much of it.
struct ReadLimits {
  /// Larger files (or longer streams) are refused, so that a damaged or endless input cannot exhaust memory.
  uint64_t maxBytes = uint64_t{1} << 30;
  /// Also read pipes and character devices (a command line's input may be one), up to maxBytes.
  bool streams = false;
};

/// Reads the whole of a file into out. Only regular files are read (and streams when limits allow): the
/// file is opened without blocking, so a FIFO or a device never stalls the caller, and a folder is
/// refused. On failure returns false with a reason that does not name the file ("not a regular file",
/// "cannot open the file (No such file or directory)", "larger than 64 MB") and leaves out empty.
bool ReadWholeFile(const std::string& path, std::string& out, std::string& reason, const ReadLimits& limits = {});
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& reason,
                   const ReadLimits& limits = {});

}  // namespace Platform

/*
 * Reads a file in one pass into a string or a byte vector, both through the same template. The
 * opened descriptor is checked for kind and size first, then read in chunks until end of input.
 * Each failure after opening goes through one lambda that closes the descriptor and empties the
 * output.
 */
#include "platform/file/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Platform {

namespace {

// Whole megabytes, rounded down: 64 << 20 gives "64 MB", 1000 gives "1000 bytes".
std::string SizeText(uint64_t bytes) {
  if (bytes >= (uint64_t{1} << 20)) return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes) + " bytes";
}

std::string Because(const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; }

template <class Bytes>
bool ReadInto(const std::string& path, Bytes& out, std::string& reason, const ReadLimits& limits) {
  out.clear();
  if (path.empty()) {
    reason = "no file named";
    return false;
  }
  // Non-blocking, so that opening a FIFO with no writer returns at once and fstat can refuse it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    reason = Because("cannot open the file");
    return false;
  }
  // Callers build the reason before this runs, so close cannot change the errno that Because
  // reads.
  auto fail = [&](std::string why) {
    ::close(fd);
    out.clear();
    reason = std::move(why);
    return false;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(Because("cannot read the file"));
  const bool stream = S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode);
  if (S_ISDIR(st.st_mode)) return fail("a folder, not a file");
  if (!S_ISREG(st.st_mode) && !(stream && limits.streams)) return fail("not a regular file");
  if (S_ISREG(st.st_mode)) {
    if (static_cast<uint64_t>(st.st_size) > limits.maxBytes) return fail("larger than " + SizeText(limits.maxBytes));
    out.reserve(static_cast<size_t>(st.st_size));
  } else {
    // A stream the caller asked for is waited on like any input.
    const int flags = ::fcntl(fd, F_GETFL);
    // Left non-blocking, a read from a pipe that is still empty would fail with EAGAIN instead of
    // waiting.
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(Because("cannot read the file"));
  }
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(Because("cannot read the file"));
    }
    // Checked again per chunk, before appending: a stream has no size up front, and a regular file
    // may grow after fstat.
    if (out.size() + static_cast<uint64_t>(n) > limits.maxBytes)
      return fail((stream ? "longer than " : "larger than ") + SizeText(limits.maxBytes));
    out.insert(out.end(), buffer, buffer + n);
  }
  ::close(fd);
  return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& out, std::string& reason, const ReadLimits& limits) {
  return ReadInto(path, out, reason, limits);
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& reason, const ReadLimits& limits) {
  return ReadInto(path, out, reason, limits);
}

}  // namespace Platform

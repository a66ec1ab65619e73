#include "platform/file/SafeWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace Platform {

namespace {

std::string Because(const std::string& what) { return what + " (" + std::strerror(errno) + ")"; }

// The folder and the name of a path; the folder is "." for a bare name.
bool Split(const std::string& path, std::string& dir, std::string& name) {
  const size_t slash = path.rfind('/');
  dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
  return !name.empty() && name != "." && name != "..";
}

// What stands at path now: nothing (exists false) or a regular file; anything else is refused.
bool CheckTarget(const std::string& path, struct stat& st, bool& exists, std::string& reason) {
  exists = false;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    reason = Because("cannot look at the file");
    return false;
  }
  exists = true;
  if (S_ISREG(st.st_mode)) return true;
  reason = S_ISLNK(st.st_mode)   ? "a symbolic link; not replaced"
           : S_ISDIR(st.st_mode) ? "a folder; not replaced"
                                 : "not a regular file (a device, FIFO or socket); not replaced";
  return false;
}

std::string UniqueSuffix() {
  static std::atomic<uint64_t> counter{0};
  const uint64_t clock = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  char buf[64];
  std::snprintf(buf, sizeof buf, "%ld.%llx.%llx", static_cast<long>(::getpid()),
                static_cast<unsigned long long>(counter.fetch_add(1)),
                static_cast<unsigned long long>(clock & 0xffffff));
  return buf;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A new file in the target's folder, open for writing. Unnamed (O_TMPFILE) where the system has it, so
// that a killed run leaves nothing behind; else a hidden, unique name created exclusively, which never
// follows a symlink planted there.
class TempFile {
 public:
  TempFile(int dirFd, const std::string& name) : dirFd_(dirFd), name_(name) {}
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!tempName_.empty()) ::unlinkat(dirFd_, tempName_.c_str(), 0);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool Open(mode_t mode) {
#if defined(__linux__) && defined(O_TMPFILE)
    if (::access("/proc/self/fd", X_OK) == 0) {
      fd_ = ::openat(dirFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
      if (fd_ >= 0) return true;
    }
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string candidate = "." + name_ + "." + UniqueSuffix() + ".tmp";
      fd_ = ::openat(dirFd_, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      if (fd_ >= 0) {
        tempName_ = candidate;
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }
  int Fd() const { return fd_; }
  /// Gives the complete file the target's name.
  bool Publish() {
    if (tempName_.empty()) {
      // An unnamed file is linked under a unique name first: a link cannot replace an existing file.
      const std::string self = "/proc/self/fd/" + std::to_string(fd_);
      for (int attempt = 0; attempt < 100 && tempName_.empty(); ++attempt) {
        const std::string candidate = "." + name_ + "." + UniqueSuffix() + ".tmp";
        if (::linkat(AT_FDCWD, self.c_str(), dirFd_, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) tempName_ = candidate;
        else if (errno != EEXIST) return false;
      }
      if (tempName_.empty()) return false;
    }
    if (::renameat(dirFd_, tempName_.c_str(), dirFd_, name_.c_str()) != 0) return false;
    tempName_.clear();
    return true;
  }

 private:
  int dirFd_;
  std::string name_;
  int fd_ = -1;
  std::string tempName_;  // the name the file has in the folder, while it has one
};

// Writes bytes to a new file beside path, and renames it over path when publish is set.
bool Save(const std::string& path, std::string_view bytes, bool publish, std::string& error) {
  auto fail = [&](const std::string& reason) {
    error = path + ": " + reason;
    return false;
  };
  std::string dir, name;
  if (!Split(path, dir, name)) return fail("not a file name");
  struct stat st {};
  bool exists = false;
  std::string reason;
  if (!CheckTarget(path, st, exists, reason)) return fail(reason);
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return fail(Because("cannot open the folder " + dir));
  struct CloseDir {
    int fd;
    ~CloseDir() { ::close(fd); }
  } closeDir{dirFd};

  TempFile temp(dirFd, name);
  if (!temp.Open(exists ? (st.st_mode & 07777) : 0666)) return fail(Because("cannot create a file in " + dir));
  if (exists) {
    // The new file takes the old one's permissions and, where allowed, its owner.
    if (::fchmod(temp.Fd(), st.st_mode & 07777) != 0) return fail(Because("cannot keep the file's permissions"));
    if (::fchown(temp.Fd(), st.st_uid, st.st_gid) != 0) {
      // Only the owner's own files can be given back to them; the permissions are what matters.
    }
  }
  const std::string kept = exists ? "; the file is left as it was" : "";
  if (!WriteAll(temp.Fd(), bytes)) return fail(Because("cannot write") + kept);
  if (::fsync(temp.Fd()) != 0) return fail(Because("cannot write") + kept);
  if (!publish) return true;
  if (!temp.Publish()) return fail(Because("cannot replace the file") + kept);
  // The rename itself reaches the disk with the folder.
  ::fsync(dirFd);
  return true;
}

}  // namespace

bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string& error) {
  return Save(path, bytes, true, error);
}

bool CheckWritable(const std::string& path, std::string_view sample, std::string& error) {
  return Save(path, sample, false, error);
}

}  // namespace Platform

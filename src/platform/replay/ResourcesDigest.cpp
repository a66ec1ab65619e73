#include "platform/replay/ResourcesDigest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/replay/StateHash.h"

namespace Platform {

namespace fs = std::filesystem;

namespace {
bool Ignored(const std::string& name) {
  auto endsWith = [&](std::string_view s) {
    return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
  };
  return name.empty() || name[0] == '.' || endsWith("~") || endsWith(".swp") || endsWith(".tmp");
}
}  // namespace

uint64_t ResourcesDigest(const std::string& resourcesRoot) {
  std::error_code ec;
  const fs::path root(resourcesRoot);
  if (!fs::is_directory(root, ec)) return 0;
  std::vector<std::string> files;
  for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (Ignored(name)) {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(root).generic_string());
  }
  if (ec) return 0;
  std::sort(files.begin(), files.end());
  StateHasher h;
  std::vector<char> buffer(1 << 16);
  for (const std::string& rel : files) {
    h.String(rel);
    std::ifstream f(root / rel, std::ios::binary);
    if (!f) return 0;
    uint64_t size = 0;
    while (f.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || f.gcount() > 0) {
      h.Bytes(buffer.data(), static_cast<size_t>(f.gcount()));
      size += static_cast<uint64_t>(f.gcount());
    }
    h.U64(size);
  }
  return h.Value();
}

}  // namespace Platform

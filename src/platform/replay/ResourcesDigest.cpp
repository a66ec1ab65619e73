#include "platform/replay/ResourcesDigest.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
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

// What only draws: the page packs its own cut of the font. Sounds count, as their lengths decide when
// a channel is free again. Anything else, of a kind known or not, counts too.
bool ScreenOnly(const fs::path& rel) {
  std::string ext = rel.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const char* const kKinds[] = {".ttf",  ".otf",  ".png",  ".jpg",  ".jpeg",
                                       ".webp", ".vert", ".frag", ".glsl", ".txt"};
  for (const char* k : kKinds)
    if (ext == k) return true;
  return false;
}

// A play reads its own scene only; store builds leave the development scenes out.
bool OtherScene(const std::string& rel, const std::string& scene) {
  return rel.rfind("Scenes/", 0) == 0 && rel != "Scenes/" + scene + ".scene.json";
}
}  // namespace

uint64_t ResourcesDigest(const std::string& resourcesRoot, const std::string& scene) {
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
    if (!it->is_regular_file(ec)) continue;
    const fs::path rel = it->path().lexically_relative(root);
    if (!ScreenOnly(rel) && !OtherScene(rel.generic_string(), scene)) files.push_back(rel.generic_string());
  }
  if (ec) return 0;
  std::sort(files.begin(), files.end());
  StateHasher h;
  std::vector<char> buffer(1 << 16);
  for (const std::string& rel : files) {
    h.String(rel);
    // stdio, not streams: the browser's download leaves the stream machinery out.
    std::FILE* f = std::fopen((root / rel).c_str(), "rb");
    if (!f) return 0;
    uint64_t size = 0;
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0;) {
      h.Bytes(buffer.data(), n);
      size += n;
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return 0;
    h.U64(size);
  }
  return h.Value();
}

}  // namespace Platform

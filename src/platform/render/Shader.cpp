/*
 * Gives property names small integer ids and turns ids back into names. Both directions go through
 * one table behind a mutex, created on first use: a map finds the id of a name, and a vector
 * indexed by id finds the name. LitProperties resolves its names through the same table once and
 * keeps the ids.
 */
#include "platform/render/Shader.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace Platform {

namespace {
// Ids are a process-wide naming scheme (like an interned string), so one table serves every world.
struct PropertyTable {
  std::mutex mutex;
  std::unordered_map<std::string, int> ids;
  // Slot 0 is taken by an empty name, so the first real name gets id 1.
  std::vector<std::string> names{""};
};
PropertyTable& Table() {
  static PropertyTable table;
  return table;
}
}  // namespace

int Shader::PropertyToID(std::string_view name) {
  PropertyTable& t = Table();
  std::lock_guard lock(t.mutex);
  auto it = t.ids.find(std::string(name));
  if (it != t.ids.end()) return it->second;
  const int id = static_cast<int>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(std::string(name), id);
  return id;
}

std::string Shader::PropertyName(int id) {
  PropertyTable& t = Table();
  std::lock_guard lock(t.mutex);
  return id > 0 && id < static_cast<int>(t.names.size()) ? t.names[static_cast<size_t>(id)] : std::string();
}

const LitProperties& LitProperties::Get() {
  static const LitProperties p{Shader::PropertyToID("_Color"),     Shader::PropertyToID("_Hole"),
                               Shader::PropertyToID("_Max"),       Shader::PropertyToID("_Min"),
                               Shader::PropertyToID("_MinEase"),   Shader::PropertyToID("_MaxEase"),
                               Shader::PropertyToID("_MinYFactor")};
  return p;
}

}  // namespace Platform

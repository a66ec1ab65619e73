/*
 * Keeps one block of settings text between runs, in the page's local storage under a fixed key in
 * the browser and in the file given to the constructor elsewhere. Read returns false with error
 * untouched when nothing is stored, so a first run differs from an unreadable file only by error
 * being filled in.
 */
#include "platform/app/SettingsStorage.h"

#include <cstdlib>
#include <system_error>

#include "platform/file/ReadFile.h"
#include "platform/file/SafeWrite.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
constexpr const char* kStorageKey = "dustopolis.settings";
// Local storage may be missing or refuse (private browsing, quota): then nothing is kept.
EM_JS(char*, StorageGet, (const char* key), {
  try {
    var v = globalThis.localStorage ? localStorage.getItem(UTF8ToString(key)) : null;
    // stringToNewUTF8 allocates the copy with malloc, so the C++ side owns it and must free it. A
    // stored empty string still yields a pointer; only an absent key yields 0.
    return v == null ? 0 : stringToNewUTF8(v);
  } catch (e) {
    return 0;
  }
});
EM_JS(int, StorageSet, (const char* key, const char* value), {
  try {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});
}  // namespace
#endif

namespace Platform {

std::string SettingsStorage::Name() const {
#ifdef __EMSCRIPTEN__
  return std::string("local storage '") + kStorageKey + "'";
#else
  return file_.string();
#endif
}

bool SettingsStorage::Read(std::string& text, std::string& error) const {
#ifdef __EMSCRIPTEN__
  char* v = StorageGet(kStorageKey);
  if (!v) return false;
  text = v;
  std::free(v);
  (void)error;
  return true;
#else
  std::error_code ec;
  // With ec passed, a failing check does not throw; it counts as nothing stored.
  if (!std::filesystem::exists(file_, ec)) return false;
  std::string reason;
  if (!ReadWholeFile(file_.string(), text, reason)) {
    error = Name() + ": cannot be read (" + reason + ")";
    return false;
  }
  return true;
#endif
}

bool SettingsStorage::Write(const std::string& text, std::string& error) const {
#ifdef __EMSCRIPTEN__
  if (!StorageSet(kStorageKey, text.c_str())) {
    error = Name() + ": the browser refused to store the settings";
    return false;
  }
  return true;
#else
  std::error_code ec;
  // ec only keeps this from throwing; success is judged by the write below.
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::string reason;
  if (!WriteFileSafely(file_.string(), text, reason)) {
    error = Name() + ": cannot be written (" + reason + ")";
    return false;
  }
  return true;
#endif
}

}  // namespace Platform

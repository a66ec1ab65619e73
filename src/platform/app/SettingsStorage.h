#pragma once
#include <filesystem>
#include <string>

#include "platform/core/System.h"

namespace Platform {

/// Where the player's settings live between runs: a file natively (under the XDG config folder), the
/// page's local storage in the browser. A world without one keeps its settings for the run only.
class SettingsStorage : public System {
 public:
  /// file: natively the settings file; in the browser it only names the local storage key.
  explicit SettingsStorage(std::filesystem::path file) : file_(std::move(file)) {}

  /// The stored text; false when nothing is stored yet (or it cannot be read: error says why).
  bool Read(std::string& text, std::string& error) const;
  /// Replaces what is stored, whole (natively through the safe writer: the old text or the new, never a mix).
  bool Write(const std::string& text, std::string& error) const;
  /// For messages: the file, or the local storage key.
  std::string Name() const;

 private:
  std::filesystem::path file_;
};

}  // namespace Platform

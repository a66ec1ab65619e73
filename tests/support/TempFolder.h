#pragma once
// A folder of files for a test, removed afterwards; writes give every file a newer modification time
// than its last one, so polling watches see each change even within one tick of the file system clock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace TestSupport {

class TempFolder {
 public:
  /// A fresh folder; with copyFrom, a copy of that folder's files.
  explicit TempFolder(const std::string& copyFrom = {}) {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        std::string("dustopolis_") + (info ? info->test_suite_name() + std::string("_") + info->name() : "tmp");
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = fs::path(::testing::TempDir()) / name;
    fs::remove_all(path_);
    fs::create_directories(path_);
    if (!copyFrom.empty()) fs::copy(copyFrom, path_, fs::copy_options::recursive);
    path_ = fs::canonical(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string Path() const { return path_.string(); }
  /// Copies the folder `from` to rel inside; returns Path().
  std::string CopyIn(const std::string& from, const std::string& rel) {
    std::filesystem::copy(from, path_ / rel, std::filesystem::copy_options::recursive);
    return Path();
  }
  std::string File(const std::string& rel) const { return (path_ / rel).string(); }

  /// Writes text to rel (folders made as needed).
  void Write(const std::string& rel, const std::string& text) {
    namespace fs = std::filesystem;
    const fs::path file = path_ / rel;
    fs::create_directories(file.parent_path());
    const bool existed = fs::exists(file);
    const auto before = existed ? fs::last_write_time(file) : fs::file_time_type{};
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    if (existed && fs::last_write_time(file) <= before) fs::last_write_time(file, before + std::chrono::seconds(1));
  }
  std::string Read(const std::string& rel) const {
    std::ifstream f(path_ / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

 private:
  std::filesystem::path path_;
};

}  // namespace TestSupport

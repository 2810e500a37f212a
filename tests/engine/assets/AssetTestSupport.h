#pragma once
// Shared by the asset tests: a throw-away content root and a small typed asset with its loader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/log/Log.h"

class ContentDir {
 public:
  ContentDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "assets-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr) << "mkdtemp failed for " << pattern;
    base_ = pattern;
    root_ = base_ / "content";
    std::filesystem::create_directories(root_);
  }
  ~ContentDir() {
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }
  ContentDir(const ContentDir&) = delete;
  ContentDir& operator=(const ContentDir&) = delete;

  /// The content root (a folder "content" inside the temp folder, so there is an outside to escape to).
  const std::filesystem::path& root() const { return root_; }
  /// The temp folder holding the root.
  const std::filesystem::path& outside() const { return base_; }

  /// Writes a file below the root, making its folders.
  void Write(std::string_view address, std::string_view contents) const {
    WriteAt(root_ / address, contents);
  }
  static void WriteAt(const std::filesystem::path& file, std::string_view contents) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    ASSERT_TRUE(out.good()) << "could not write " << file;
  }
  void Remove(std::string_view address) const { std::filesystem::remove(root_ / address); }
  /// Makes `address` below the root a symlink to `target`.
  void Link(std::string_view address, const std::filesystem::path& target) const {
    std::filesystem::create_directories((root_ / address).parent_path());
    std::filesystem::create_symlink(target, root_ / address);
  }

 private:
  std::filesystem::path base_;
  std::filesystem::path root_;
};

/// A typed asset that remembers which loader made it and the file's text.
struct TaggedAsset : engine::Asset {
  TaggedAsset(std::string t, std::string c) : tag(std::move(t)), text(std::move(c)) {}
  std::string tag;
  std::string text;
};

/// A loader making TaggedAssets; counts its calls and fails when the file says "bad".
inline engine::Loader TaggedLoader(std::string tag, int* calls = nullptr) {
  return [tag, calls](const engine::LoadRequest& request) -> engine::Result<std::shared_ptr<engine::Asset>> {
    if (calls) ++*calls;
    std::ifstream in(request.file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text == "bad") return engine::Result<std::shared_ptr<engine::Asset>>::Fail("the file says bad");
    return std::shared_ptr<engine::Asset>(std::make_shared<TaggedAsset>(tag, text));
  };
}

/// Collects error lines while alive and keeps them off standard error (for errors provoked on purpose).
class ErrorCapture {
 public:
  ErrorCapture() {
    engine::Log::SetStderrEnabled(false);
    id_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) lines.emplace_back(line);
    });
  }
  ~ErrorCapture() {
    engine::Log::RemoveSink(id_);
    engine::Log::SetStderrEnabled(true);
  }
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

  std::vector<std::string> lines;

 private:
  int id_ = 0;
};

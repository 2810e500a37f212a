#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace Table {

/// The one folder all data files (tables and fur layouts) are packaged in.
class TableFolder {
 public:
  /// Largest data file read; a bigger one is refused before it is read.
  static constexpr std::uint64_t kMaxFileBytes = 64ull * 1024 * 1024;

  explicit TableFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}
  /// A folder with fallbacks: a file missing from `dir` is read from the first of `more` that has it.
  TableFolder(std::filesystem::path dir, std::vector<std::filesystem::path> more)
      : dir_(std::move(dir)), more_(std::move(more)) {}

  /// The bytes of `fileName`, read now. Names come partly from remote settings, so only a plain file
  /// name (letters, digits, '_', '-', '.', not starting with '.') is accepted; anything else fails.
  engine::Result<std::vector<std::uint8_t>> Read(const std::string& fileName) const;
  const std::filesystem::path& dir() const { return dir_; }
  /// Every folder's copy of `fileName`, in search order; the first folder's path when none has one.
  std::vector<std::filesystem::path> Copies(const std::string& fileName) const;
  /// The bytes of one file, read now (the size limit applies).
  static engine::Result<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path);

  /// Why `fileName` is not a plain data-file name, or empty when it is.
  static std::string CheckFileName(const std::string& fileName);

 private:
  std::filesystem::path dir_;
  std::vector<std::filesystem::path> more_;
};

}  // namespace Table

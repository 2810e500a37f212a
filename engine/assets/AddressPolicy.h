#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

/// Which addresses may name a file, and which file they name. An address is a relative,
/// '/'-separated path (spaces allowed) that must stay inside the content root, symlinks included.
class AddressPolicy {
 public:
  explicit AddressPolicy(std::filesystem::path contentRoot);

  /// Checks the text of an address alone (no file system access): not empty, relative, no empty,
  /// '.' or '..' segment, no backslash, no NUL or other control character.
  static Status CheckText(std::string_view address);

  /// The canonical file an address names. Fails with "asset address '<a>' refused: <reason>" for a
  /// bad address or one resolving outside the root, and "asset '<a>' not found under content root
  /// '<root>'" when no regular file is there.
  Result<std::filesystem::path> Resolve(std::string_view address) const;

  /// The content root as it was given.
  const std::filesystem::path& root() const { return root_; }
  /// The content root made absolute with symlinks resolved; every resolved file lies below it.
  const std::filesystem::path& canonicalRoot() const { return canonicalRoot_; }

  /// An address made printable for messages: control characters become \xNN.
  static std::string Printable(std::string_view address);

 private:
  std::filesystem::path root_;
  std::filesystem::path canonicalRoot_;
};

}  // namespace engine

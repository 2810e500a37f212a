#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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
  /// A file missing under the content root is looked for under the extra roots, in the order added, with
  /// the same rules (the build's generated files live there).
  Result<std::filesystem::path> Resolve(std::string_view address) const;

  /// Adds a root searched after the content root (and the roots added before it).
  void AddExtraRoot(const std::filesystem::path& root);
  /// The content root, then the extra roots, as given.
  std::vector<std::filesystem::path> roots() const;

  /// The content root as it was given.
  const std::filesystem::path& root() const { return root_; }
  /// The content root made absolute with symlinks resolved; every resolved file lies below it.
  const std::filesystem::path& canonicalRoot() const { return canonicalRoot_; }

  /// An address made printable for messages: control characters become \xNN.
  static std::string Printable(std::string_view address);

 private:
  struct Root {
    std::filesystem::path given;
    std::filesystem::path canonical;
  };
  static Root MakeRoot(const std::filesystem::path& root);
  /// The file under `root`, or why not; `missing` tells a missing file from a refused address.
  static Result<std::filesystem::path> ResolveUnder(const Root& root, std::string_view address,
                                                    bool& missing);

  std::filesystem::path root_;
  std::filesystem::path canonicalRoot_;
  std::vector<Root> extraRoots_;
};

}  // namespace engine

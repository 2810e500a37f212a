#pragma once
// Reading content files as JSON for the content checks: a file parsed (or a problem line saying why it
// is not), a component of a node, and the walk over a tree of objects.
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace furtables {

/// The component of `type` on `node`, or null.
const nlohmann::json* Component(const nlohmann::json& node, const std::string& type);
/// The component's "fields" (empty for none).
nlohmann::json Fields(const nlohmann::json* component);

/// Content files below a root, their problems collected in one list.
class ContentFiles {
 public:
  ContentFiles(std::filesystem::path root, std::vector<std::string>& problems)
      : root_(std::move(root)), problems_(problems) {}

  /// The file parsed, or nothing (with a problem naming `what`) when it is missing or not JSON.
  std::optional<nlohmann::json> Load(const std::string& address, const std::string& what);
  /// Adds "address: text".
  void Problem(const std::string& address, const std::string& text);
  /// Every node of a tree (a prefab's root or a scene object), depth first; with `placed`, the trees of
  /// the prefabs it places too (one that does not read is the prefab check's to report).
  void Walk(const nlohmann::json& node, const std::function<void(const nlohmann::json&)>& visit,
            bool placed = false, int depth = 0) const;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::vector<std::string>& problems_;
};

}  // namespace furtables

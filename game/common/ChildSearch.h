#pragma once
// Finding nodes below a transform by name, and listing its children.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

struct ChildSearch {
  /// The first node named `name` below `root`: a direct child (or a relative path holding "/") wins;
  /// otherwise each child's subtree in child order, searched the same way. Null when none (or no root).
  static engine::Transform* seekChildByName(const engine::Transform* root, std::string_view name);
  /// The T on the node seekChildByName finds, or null (no such node, or no T on it).
  template <class T>
  static T* seekComponentByName(const engine::Transform* root, std::string_view name) {
    engine::Transform* node = seekChildByName(root, name);
    return node ? node->gameObject().GetComponent<T>() : nullptr;
  }

  /// `root`'s direct children in order; none (not an empty list) when it has no children.
  static std::optional<std::vector<engine::Transform*>> getChilds(const engine::Transform* root);
  /// `root`'s direct children, then for each child in order its own GetAllChilds appended. For A(A1(X), A2),
  /// B(B1) that is A, B, A1, A2, X, B1. None when `root` has no children.
  static std::optional<std::vector<engine::Transform*>> GetAllChilds(const engine::Transform* root);
};

}  // namespace game

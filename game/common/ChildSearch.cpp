/*
 * Looks up a node by name through the engine's descendant search, and lists a node's children,
 * either direct or the whole subtree.
 */
#include "game/common/ChildSearch.h"

namespace game {

engine::Transform* ChildSearch::seekChildByName(const engine::Transform* root, std::string_view name) {
  if (!root) return nullptr;
  return root->FindInDescendants(std::string(name));
}

std::optional<std::vector<engine::Transform*>> ChildSearch::getChilds(const engine::Transform* root) {
  if (!root || root->childCount() == 0) return std::nullopt;
  return root->children();
}

std::optional<std::vector<engine::Transform*>> ChildSearch::GetAllChilds(const engine::Transform* root) {
  auto all = getChilds(root);
  if (!all) return std::nullopt;
  // Walk by index: the list grows while its first part is visited.
  std::size_t direct = all->size();
  // The bound is the count taken before anything is appended, so deeper nodes are not visited
  // again; the recursive call has already brought in each child's whole subtree.
  for (std::size_t i = 0; i < direct; ++i) {
    if (auto below = GetAllChilds((*all)[i])) all->insert(all->end(), below->begin(), below->end());
  }
  return all;
}

}  // namespace game

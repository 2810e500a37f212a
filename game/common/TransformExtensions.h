/*
 * Forwards a by-name child lookup to ChildSearch, so both entry points find the same node or give
 * null alike.
 */
#pragma once
#include <string_view>

#include "game/common/ChildSearch.h"

namespace game {

struct TransformExtensions {
  /// Same as ChildSearch::seekChildByName (Common::seekChildByName).
  static engine::Transform* GetChildByName(const engine::Transform* root, std::string_view name) {
    return ChildSearch::seekChildByName(root, name);
  }
};

}  // namespace game

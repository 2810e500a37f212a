/*
 * Forwards a named-child lookup to Common, so both entry points give the same result.
 */
#pragma once
#include <string_view>

#include "game/boot/Common.h"

namespace game {

struct TransformExtensions {
  /// Same as Common::seekChildByName.
  static engine::Transform* GetChildByName(const engine::Transform* root, std::string_view name) {
    return Common::seekChildByName(root, name);
  }
};

}  // namespace game

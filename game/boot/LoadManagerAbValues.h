#pragma once
// The table loaders read their A/B file choices through this: the start-up's A/B lookup.
#include <string>
#include <string_view>

#include "game/boot/LoadManager.h"
#include "game/boot/tables/AbValues.h"

namespace game {

class LoadManagerAbValues final : public Table::AbValues {
 public:
  std::string GetABTestValueByKey(std::string_view key, std::string_view def) const override {
    return LoadManager::GetABTestValueByKey(std::string(key), std::string(def));
  }
};

}  // namespace game

#pragma once
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/boot/tables/TableFolder.h"

namespace Table {

/// One level environment: sky, fog, backdrop, fences and material swaps.
struct EnvironmentCfg {
  int id = 0;
  std::string name;
  std::string skybox;
  std::string skycolor;
  std::string fogcolor;
  float fogdistancemin = 0;
  float fogdistancemax = 0;
  std::string scene;
  int wall = 0;
  int fence = 0;
  std::string levelicon;
  std::string replacesrcmats;
  std::string replacedestmats;

  /// Reads and decodes "EnvironmentCfg.bytes".
  static engine::Result<std::vector<EnvironmentCfg>> LoadBytes(const TableFolder& folder);

  bool operator==(const EnvironmentCfg&) const = default;
};

struct AllEnvironmentCfg {
  std::vector<EnvironmentCfg> EnvironmentCfgs;
};

}  // namespace Table

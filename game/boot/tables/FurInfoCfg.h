#pragma once
// Fur layouts: one file per character model, the strands and group nodes of its fur.
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/boot/tables/TableFolder.h"

/// One fur record: a pose relative to the node named `parent`, and its flag ('p' group node,
/// 'b' / 'q' strand of a "bei" / "qita" group, otherwise the third character of the strand's parent).
struct FurInfo {
  float posX = 0, posY = 0, posZ = 0;
  float rotateX = 0, rotateY = 0, rotateZ = 0, rotateW = 1;
  float scaleX = 1, scaleY = 1, scaleZ = 1;
  std::string parent;
  char16_t flag = 0;

  bool operator==(const FurInfo&) const = default;
};

struct FurInfoCfg {
  std::vector<FurInfo> furs;

  /// The records of "<fileName>.bytes" in the data folder.
  static engine::Result<std::vector<FurInfo>> LoadBytes(const Table::TableFolder& folder,
                                                        const std::string& fileName);
};

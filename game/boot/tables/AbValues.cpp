#include "game/boot/tables/AbValues.h"

namespace Table {

std::string LevelTableFile(const AbValues& ab) {
  return ab.GetABTestValueByKey("LevelCfg", kAbDefault) + ".bytes";
}

bool UsesNewFurLayouts(const AbValues& ab) {
  return ab.GetABTestValueByKey("LevelCfg", kAbDefault).find("_100") != std::string::npos;
}

std::string SkinTableFile(const AbValues& ab) {
  if (UsesNewFurLayouts(ab)) {
    std::string room = ab.GetABTestValueByKey("Room", kAbDefault);
    // A value shorter than three characters has no character 2, so the variant is off.
    bool roomVariant = room.size() > 2 && room[2] == 'O';
    return roomVariant ? "SkinInfoCfg_200.bytes" : "SkinInfoCfg_100.bytes";
  }
  return ab.GetABTestValueByKey("SkinCfg", kAbDefault) + ".bytes";
}

}  // namespace Table

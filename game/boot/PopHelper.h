#pragma once
// Small helpers of the reward pop-ups.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace game {

class PopHelper {
 public:
  /// World position of "GoldImage" (any depth) under the scene object "Canvas/UserPanel"; none when either
  /// is missing.
  static std::optional<engine::Vec3> goldPos();
  /// World position of "Image" (any depth) under "Canvas/MainPanel/BtnNode/SkinButton"; none when missing.
  static std::optional<engine::Vec3> weaponPos();

  /// The sprite at catalogue address "Textures/" + name (".png" added), loaded now; null (with an error
  /// line) when it is missing.
  static std::shared_ptr<engine::Sprite> GetWeaponByPath(const std::string& name);

  /// Adds `count` to the profile's gold.
  static void SaveGold(int count);
  /// Kept for the pop-ups that call it; weapons are not saved.
  static void SaveWeapon(int id);

  /// The current UTC time as whole seconds since 1970-01-01 00:00:00, rounded to the nearest second
  /// with halves to even, as decimal text.
  static std::string GetTimeStamp();
  /// The same for a given moment.
  static std::string GetTimeStamp(std::chrono::system_clock::time_point now);
};

}  // namespace game

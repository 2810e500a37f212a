#pragma once
// Coin-flight layouts: each coin's size factor and its offset from the flight's start point.
#include <array>

#include "engine/core/Math.h"

namespace game {

struct GoldInfo {
  float scale = 1;
  /// Offset from the start point, in the parent's local units.
  engine::Vec2 pos{0, 0};
};

/// The layout used when a flight gives none: 14 coins, in flight order.
inline const std::array<GoldInfo, 14> kDefaultGoldLayout = {{
    {0.6f, {-29.72f, 47.16f}},
    {0.59f, {65.72f, 37.16f}},
    {0.59f, {-45.72f, -37.16f}},
    {0.65f, {10.72f, 37.16f}},
    {0.54f, {49.58f, -20.36f}},
    {0.58f, {-42.56f, 26.73f}},
    {0.52f, {-23.57f, -24.5f}},
    {0.58f, {35.5f, 14.49f}},
    {0.55f, {-12.77f, -43.4f}},
    {0.55f, {-26.8f, -34.95f}},
    {0.52f, {11.36f, -37.58f}},
    {0.58f, {-29.0f, 39.62f}},
    {0.48f, {59.43f, -34.95f}},
    {0.59f, {-38.41f, -16.48f}},
}};

}  // namespace game

#pragma once
// Draws the project's UI art by code, so no image files are needed: anti-aliased shapes from signed
// distances (panels, buttons, circles, rings, coins, bars, stars, ticks, crosses, locks, hearts,
// arrows, a pointing hand, a man's and a woman's bust, and six hair-removal tools). An atlas recipe
// (".spriteatlas", JSON) lists the sprites:
//
//   {"name": "UI Sprite Atlas", "padding": 2, "sprites": [
//     {"name": "ui_dollar", "shape": "coin", "size": [96, 96], "color": "#FFC83D", "color2": "#C98A12"},
//     {"name": "btn_normal", "shape": "button", "size": [160, 72], "radius": 24, "color": "#5AA9F5"}]}
//
// Keys per sprite: name, shape, size [w, h]; optional color (fill), color2 (outline or detail),
// color3 and color4 (a bust's hair and round backdrop), radius (corners), thickness (rings and strokes),
// border (outline width; on a bust, a tick badge), pivot [x, y].
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

struct ShapeSpec {
  std::string shape = "rect";
  int width = 64;
  int height = 64;
  Color color{1, 1, 1, 1};
  Color color2{0, 0, 0, 1};
  Color color3{0.23f, 0.15f, 0.09f, 1};
  Color color4{0, 0, 0, 0};
  float radius = 0;
  float thickness = 8;
  float border = 0;
};

class SpriteGenerator {
 public:
  /// The shapes Draw knows.
  static const std::vector<std::string>& ShapeNames();
  /// Whether Draw can draw `spec`; the error names a bad size or an unknown shape.
  static Status Check(const ShapeSpec& spec);
  /// RGBA8 pixels, bottom row first, for the shape; an error names an unknown shape.
  static Result<std::vector<std::uint8_t>> Draw(const ShapeSpec& spec);
};

}  // namespace engine

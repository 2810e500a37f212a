/*
 * Fits a centred 9:16 column into wide windows.
 */
#include "engine/render/PlayArea.h"

#include <cmath>

namespace engine {

PlayArea PhonePlayArea(glm::ivec2 size) {
  constexpr int kWide = 9, kHigh = 16;
  if (size.x * kHigh <= size.y * kWide) return {{0, 0}, size};
  // 1920 x 1080 gives 607.5, rounded to 608, with origin x 656.
  int width = static_cast<int>(std::lround(static_cast<double>(size.y) * kWide / kHigh));
  return {{(size.x - width) / 2, 0}, {width, size.y}};
}

}  // namespace engine

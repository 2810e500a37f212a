#pragma once
#include <cstdint>

namespace engine {

/// The engine's random generator (Mersenne Twister, so a seed gives the same sequence everywhere). Each
/// world has its own, seeded 5489 when it starts, so every run of a world is the same.
class Random {
 public:
  /// Seeds the current world's generator.
  static void SetSeed(std::uint32_t seed);
  /// An integer from `min` up to but excluding `max` (`min` when max <= min).
  static int Range(int min, int max);
  /// A float from `min` to `max`, both included.
  static float Range(float min, float max);
  /// A float from 0 to 1, both included.
  static float value();
  /// The next raw 32-bit value.
  static std::uint32_t Next();
};

}  // namespace engine

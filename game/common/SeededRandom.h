#pragma once
// The game's own seeded whole-number generator, one state per world.

namespace game {

struct SeededRandom {
  static constexpr int RANDOM_MAX = 2147483647;

  /// Advances the seeded generator and returns a value from 0 to max - 1. `max` must be at least 1.
  static int GetRandomNum(int max);
  /// `max` when min == max; otherwise lo + GetRandomNum(hi - lo) for the smaller lo and larger hi,
  /// so a value from lo to hi - 1 whichever order the bounds come in.
  static int GetRandomNumEx(int min, int max);
  /// The generator state (drawn from the engine's generator, 1000000..9999998, on first use).
  static int Seed();
  /// Sets the generator state (replays and tests).
  static void SetSeed(int seed);
};

}  // namespace game

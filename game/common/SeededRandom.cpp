#include "game/common/SeededRandom.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Random.h"
#include "game/common/WorldState.h"

namespace game {
namespace {

// The generator state of one run (world), drawn from the engine's generator when first used.
struct SeedState {
  int state = engine::Random::Range(1000000, 9999999);
};
int& State() { return CurrentWorldState<SeedState>().state; }

}  // namespace

int SeededRandom::Seed() { return State(); }

void SeededRandom::SetSeed(int seed) { State() = seed; }

int SeededRandom::GetRandomNum(int max) {
  assert(max >= 1 && "GetRandomNum needs a max of at least 1");
  int& state = State();
  if (max < 1) return 0;
  // The minimal-standard step in its overflow-free form. A negative result is folded with its absolute
  // value, not by adding the modulus: the sequence is the game's own and must stay as it is.
  int next = 16807 * (state % 127773) - 2836 * (state / 127773);
  state = next < 0 ? -next : next;
  return state % max;
}

int SeededRandom::GetRandomNumEx(int min, int max) {
  if (min == max) return max;
  int lo = min < max ? min : max;
  int hi = min < max ? max : min;
  std::int64_t span = std::int64_t{hi} - lo;
  assert(span <= RANDOM_MAX && "GetRandomNumEx bounds too far apart");
  return lo + GetRandomNum(static_cast<int>(span));
}

}  // namespace game

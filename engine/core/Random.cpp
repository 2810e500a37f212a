#include "engine/core/Random.h"

#include <random>

#include "engine/core/ServiceRegistry.h"

namespace engine {
namespace {
struct Generator {
  std::mt19937 engine{5489u};
};

std::mt19937& Engine() {
  if (ServiceRegistry* services = ServiceRegistry::Current()) return services->Get<Generator>().engine;
  // Code outside any world (the tools) draws from a generator of its own.
  static std::mt19937 worldless(5489u);
  return worldless;
}
}  // namespace

void Random::SetSeed(std::uint32_t seed) { Engine().seed(seed); }

std::uint32_t Random::Next() { return static_cast<std::uint32_t>(Engine()()); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Rejection keeps every value equally likely; the span fits in 32 bits for any int pair.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
  std::uint64_t r;
  do {
    r = Next();
  } while (r >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::value() { return static_cast<float>(Next() / 4294967295.0); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace engine

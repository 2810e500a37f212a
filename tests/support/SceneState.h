#pragma once
// A state hash of a world's scenes: what a golden test compares so that a change in behaviour shows up.
#include <cstdint>
#include <string>

namespace engine {
class World;
}

namespace testing_support {

/// The loaded scenes as canonical text, one line per object in hierarchy order (roots in order, depth
/// first): its path, active flags, local pose, then each component's type, enabled flag and named
/// fields. Numbers are rounded to 3 decimals, so the text is the same across runs and machines.
std::string SceneStateText(engine::World& world);
/// 64-bit FNV-1a of SceneStateText.
std::uint64_t SceneStateHash(engine::World& world);
/// "0x" and 16 hex digits.
std::string HashText(std::uint64_t hash);

/// Compares the world's state hash with a golden value; on a difference it fails with the new value,
/// where the golden value lives and the path of the state text to look at.
void ExpectGoldenHash(const std::string& name, std::uint64_t golden, engine::World& world, const char* file,
                      int line);

}  // namespace testing_support

/// EXPECT_GOLDEN_HASH("boot", 0x0123456789abcdefull, world): see ExpectGoldenHash.
#define EXPECT_GOLDEN_HASH(name, golden, world) \
  ::testing_support::ExpectGoldenHash(name, golden, world, __FILE__, __LINE__)

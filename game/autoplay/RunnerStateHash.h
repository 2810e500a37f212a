#pragma once
// A short fingerprint of where a run stands: the runner's pose, state, fur score and fur counts.
// Two runs fed the same input end with the same text; any drift in play shows up in the hash.
#include <cstdint>
#include <string>

namespace game {
class Player;
}

namespace game::autoplay {

/// One line: pose (3 decimals), state, score and fur counts of `runner`.
std::string RunnerStateText(const Player& runner);
/// The line for the current world's runner, or "no runner".
std::string CurrentRunnerStateText();
/// 64-bit FNV-1a of a text.
std::uint64_t Fnv1a(const std::string& text);

}  // namespace game::autoplay

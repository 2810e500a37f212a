#pragma once
// A short fingerprint of where a run stands: the runner's pose, state, fur score and fur counts.
// Two runs fed the same input end with the same text; any drift in play shows up in the hash.
#include <cstdint>
#include <string>
#include <vector>

#include "game/autoplay/Autopilot.h"

namespace game {
class Player;
}

namespace game::autoplay {

/// One line: pose (3 decimals), state, score and fur counts of `runner`.
std::string RunnerStateText(const Player& runner);
/// The line for the current world's runner, or "no runner".
std::string CurrentRunnerStateText();
/// The current runner's line, then what the run did: the profile (level id, gold, selections,
/// unlocks) and, when any were played, a digest of the per-level records. After a multi-level run the
/// runner stands parked at the end, so two different runs differ only in these.
std::string CurrentRunStateText(const std::vector<LevelRecord>& levels);
/// 64-bit FNV-1a of a text.
std::uint64_t Fnv1a(const std::string& text);

}  // namespace game::autoplay

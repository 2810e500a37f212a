#pragma once
// The services read A/B values through the start-up's lookup, installed with the game's types, so the
// services never include the start-up.
#include <string>

namespace game {

/// The A/B value of `key`, or `def` when it has none.
using AbTestLookup = std::string (*)(const std::string& key, const std::string& def);

/// Makes `lookup` the game's A/B lookup (a function, not state: the values it reads belong to the world).
void SetAbTestLookup(AbTestLookup lookup);
/// The A/B value of `key` through the installed lookup; `def` when none is installed.
std::string AbTestValue(const std::string& key, const std::string& def);

}  // namespace game

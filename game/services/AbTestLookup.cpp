/*
 * Holds one function pointer for the whole process; while it is null, reads return the caller's
 * default.
 */
#include "game/services/AbTestLookup.h"

namespace game {

namespace {
AbTestLookup installed = nullptr;
}  // namespace

void SetAbTestLookup(AbTestLookup lookup) { installed = lookup; }

std::string AbTestValue(const std::string& key, const std::string& def) {
  return installed ? installed(key, def) : def;
}

}  // namespace game

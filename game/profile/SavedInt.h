#pragma once
// Reading a saved whole number that may have been damaged: written as text or a float, too wide for an
// int, out of its range, or empty. A readable value is recovered, clamped into range and reported; the
// default is only used when nothing can be read, and that is reported too.
#include <string_view>

namespace game {

struct SavedIntRange {
  int min;
  int max;
};

/// The int under `key`; `def` when the key is missing. Anything but a plain in-range int of the right
/// type gives one error line naming the key, what it held and what is used. Nothing is written back:
/// the damaged value stays until the profile next saves the key.
int ReadSavedInt(std::string_view key, int def, SavedIntRange range);

}  // namespace game

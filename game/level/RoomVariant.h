#pragma once
// The variants chosen by the "Room" A/B value, read by character position.
#include <string>

#include "game/boot/LoadManager.h"

namespace game {

struct RoomVariant {
  /// Character `index` of "Room" is 'O'.
  static bool IsOn(std::size_t index) {
    std::string room = LoadManager::GetABTestValueByKey("Room", "Default");
    return room.size() > index && room[index] == 'O';
  }
  /// Ad gates on the track (character 0).
  static bool AdGates() { return IsOn(0); }
  /// An interstitial after a win (character 1).
  static bool WinInterstitial() { return IsOn(1); }
  /// The skin room stands at the track's end (character 2).
  static bool SkinRoom() { return IsOn(2); }
};

}  // namespace game

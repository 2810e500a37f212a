#pragma once
// What the settlement panels need of the subsystems after them: each an interface a later folder's
// component implements, found below the panel.

namespace game {

/// The ranking board of a settlement panel.
class RankBoard {
 public:
  virtual ~RankBoard() = default;
  /// Rolls the board for the gold of this settlement.
  virtual void StartRoll(int reward) = 0;
};

}  // namespace game

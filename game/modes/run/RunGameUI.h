#pragma once
// The run scene's HUD: the main HUD's tips and coin flights, with a start of its own (the main
// level's caption, no start button, no pop-ups).
#include "game/level/GameUI.h"

namespace game {

class RunGameUI : public GameUI {
  ENGINE_COMPONENT(RunGameUI, GameUI)
 public:
  void Start() override;
};

}  // namespace game

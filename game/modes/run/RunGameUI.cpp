/*
 * Starts the HUD with the main level's caption and a hidden start button, without calling the base
 * class's start.
 */
#include "game/modes/run/RunGameUI.h"

#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "game/profile/UserModel.h"

namespace game {

ENGINE_DEFINE_COMPONENT(RunGameUI)

void RunGameUI::Start() {
  if (LevelText) LevelText->text = LevelCaption(UserModel::Instance(gameObject().world()).LevelId());
  if (startButton) startButton->gameObject().SetActive(false);
}

}  // namespace game

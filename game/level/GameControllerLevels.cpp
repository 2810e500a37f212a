// The level cycle: loading the next level, the prebuilt level swapped in, restarts and giving up.

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "game/boot/GMSettings.h"
#include "game/common/ComponentExtensions.h"
#include "game/effects/UISceneTransition.h"
#include "game/level/FindSeam.h"
#include "game/level/GameController.h"
#include "game/level/GameUI.h"
#include "game/level/Level.h"
#include "game/level/LevelBar.h"
#include "game/level/RoomVariant.h"
#include "game/profile/UserModel.h"
#include "game/services/GameAd.h"

namespace game {

// Replaces the level under the buildings node, either with a full trip through the Loading state
// (RestartGame) or by a bare swap (ResetLevel). Both depend on levelPreObj, which LoadingLevelPre
// fills and SwapInPrebuilt empties, and both must destroy the old levels before the swap. GiveUp
// is the losing way in: it reports the result, makes sure a prebuild for the profile's level
// exists and then restarts.
void GameController::LoadingLevelPre(int loadingLevelId) {
  GMSettings* settings = GMSettings::Instance();
  int id = settings ? settings->loadLevel : -1;
  // Zero and negative settings mean no override, as does a missing settings object, which yields
  // -1.
  if (id <= 0) id = Level::GetLevelId(loadingLevelId);
  if (levelPreObj.alive()) {
    Level* pre = levelPreObj->GetComponentInChildren<Level>(true);
    if (pre && pre->levelCfg && pre->levelCfg->id == id) return;
    // A prebuild of this row still assembling is kept too, rather than started over.
    if (!pre && levelPreId_ == id) return;
    // Only a prebuild that cannot be reused gets here. It is destroyed before the reference is
    // overwritten, since nothing else in this class would remember it.
    gameObject().world().Destroy(levelPreObj.get());
  }
  levelPreObj = Level::GenLevel(id, buildingsNode.get(), [] {});
  levelPreId_ = id;
}

void GameController::SwapInPrebuilt() {
  if (!levelPreObj.alive() || !buildingsNode) return;
  levelPreObj->transform().SetParent(buildingsNode.get());
  levelPreObj->SetActive(true);
  // Emptying the reference tells RestartGame that the prebuild is used up, so its next run builds
  // a new one if nobody else has.
  levelPreObj.reset();
}

void GameController::DestroyLevels() {
  if (!buildingsNode) return;
  std::vector<engine::Transform*> children = buildingsNode->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    gameObject().world().Destroy(&(*it)->gameObject());
}

void GameController::ResetLevel() {
  DestroyLevels();
  SwapInPrebuilt();
  // Looked up after the swap, so it finds the level just moved in, or null when there was no
  // prebuild.
  levelCur = FindCurrentLevel();
}

// Children already marked for destruction are passed over, because they can remain in the list
// after DestroyLevels.
Level* GameController::FindCurrentLevel() const {
  if (!buildingsNode) return nullptr;
  for (engine::Transform* child : buildingsNode->children()) {
    if (child->gameObject().isDestroying()) continue;
    if (Level* level = child->gameObject().GetComponentInChildren<Level>(true)) return level;
  }
  return nullptr;
}

void GameController::RestartGame(bool isWin, bool isCheckStory, bool isCheckEnterSkinRoom) {
  if (ExitButton) ExitButton->gameObject().SetActive(false);
  if (gameUI && gameUI->LevelText) gameUI->LevelText->gameObject().SetActive(false);
  engine::World& world = gameObject().world();
  if (isWin && isCheckEnterSkinRoom && RoomVariant::SkinRoom()) {
    // These are the same two conditions under which EnterSkinRoom does its work, so the flag and
    // the None state are set only when the runner really enters. Keep both checks in step.
    if (room() && runner()) {
      isExitSkinRoomToRestartGame = true;
      EnterSkinRoom(false);
      SetState(GameState::None);
      return;
    }
    // Waiting for a room that is not there would hold the player at the finish for good.
    engine::Log::Warning("GameController on '" + gameObject().name() +
                         "': no skin room to walk into after the win; the next level follows");
  }
  StoryFlow* story = isWin && isCheckStory ? FindSeam<StoryFlow>(world) : nullptr;
  if (story && story->CheckToExecuteStory()) {
    if (RoomVariant::SkinRoom()) SetState(GameState::End);
    // The story takes over from here; the old level and the prebuild are left untouched.
    return;
  }
  if (isWin) {
    // Must run before levelCur is reset below, as the error text that follows also reads the
    // level's row from it and prints 0 when there is none.
    std::string scene = RewardScene();
    engine::AssetCatalogue* catalogue = engine::AssetCatalogue::Of(world);
    if (!scene.empty() && catalogue && catalogue->Exists(engine::World::SceneAddress(scene))) {
      SetRunnerVisible(false);
      // The curtain that runs this lives in the same world.
      auto load = [scene, w = &world] {
        if (auto s = w->LoadScene(scene, engine::LoadSceneMode::Single); !s) engine::Log::Error(s.error());
      };
      if (UISceneTransition* curtain = UISceneTransition::ins(gameObject().world()))
        curtain->ShowTransitionEffect(load, {});
      else
        load();
      return;
    }
    // A side mode missing from the content is skipped: the main level (already advanced) follows here.
    if (!scene.empty()) {
      engine::Log::Error("side mode scene '" + scene + "' (the reward scene of level row " +
                         std::to_string(levelCur && levelCur->levelCfg ? levelCur->levelCfg->id : 0) +
                         ") is not in the content; the main scene goes on at level " +
                         std::to_string(UserModel::Instance(world).LevelId() + 1));
    }
  }
  SetState(GameState::Loading);
  // Stays empty when this method returns; the level swapped in below is not assigned here.
  levelCur.reset();
  DestroyLevels();
  SetBtnNode(true);
  if (PrivacyButton) PrivacyButton->gameObject().SetActive(true);
  if (gameUI && gameUI->LevelText) {
    gameUI->LevelText->text = GameUI::LevelCaption(UserModel::Instance(gameObject().world()).LevelId());
    gameUI->LevelText->gameObject().SetActive(true);
  }
  if (levelBar) levelBar->UpdateUI();
  if (auto* selector = FindSeam<ActionSelector>(world)) selector->ResetUI();
  if (LoadingText) LoadingText->gameObject().SetActive(true);
  // Without a prebuild (a path that made none) the level is built now rather than waited for.
  if (!levelPreObj.alive()) LoadingLevelPre(UserModel::Instance(gameObject().world()).LevelId());
  SwapInPrebuilt();
  if (LevelRunner* r = runner()) {
    r->ReInit();
    r->RunnerTransform().SetPosition({10000, 10000, 10000});
  }
  // Both conditions must hold: the profile is at level 1 and the "Sign" test value is "Open".
  if (UserModel::Instance(gameObject().world()).LevelId() == 1 &&
      LoadManager::GetABTestValueByKey("Sign", "Default") == "Open") {
    if (auto* popups = FindSeam<PopupFlow>(world)) popups->CheckPopView();
  }
}

void GameController::GiveUp() {
  // In any other state the button does nothing, so a second press after the restart has set
  // Loading reports no second result.
  if (m_state != GameState::Gaming) return;
  if (virtualCamera) {
    virtualCamera->lookAt.reset();
    virtualCamera->follow.reset();
  }
  if (GameAd* ad = GameAd::Instance(gameObject().world()))
    ad->OnGameFinished(false, UserModel::Instance(gameObject().world()).LevelId(), FinishScore());
  // A prebuild for another row is replaced here, so that the restart repeats the profile's current
  // level.
  LoadingLevelPre(UserModel::Instance(gameObject().world()).LevelId());
  RestartGame(false, true, false);
}

void GameController::AppearNpcs() {
  if (!npcAppearEffect) return;
  for (std::size_t i = 0; i < npcs.size(); ++i) {
    // Each callback holds its own reference and tests it again when it fires, because the NPC may
    // be gone after the wait.
    engine::Ref<engine::Component> npc = npcs[i];
    ComponentExtensions::Delay(*this, 0.2f * static_cast<float>(i), [this, npc] {
      if (!npc.alive() || !npcAppearEffect) return;
      engine::GameObject* fx = gameObject().world().Instantiate(*npcAppearEffect);
      fx->transform().SetPosition(npc->transform().position());
    });
  }
}

}  // namespace game

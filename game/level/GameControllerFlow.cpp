// The level cycle's transitions: restarts, the prebuilt level, skins and the skin room.
#include <algorithm>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/boot/Common.h"
#include "game/boot/GMSettings.h"
#include "game/boot/UserModel.h"
#include "game/common/ComponentExtensions.h"
#include "game/effects/UISceneTransition.h"
#include "game/level/FindSeam.h"
#include "game/level/GameController.h"
#include "game/level/GameUI.h"
#include "game/level/Guide.h"
#include "game/level/Level.h"
#include "game/level/LevelBar.h"
#include "game/level/RoomVariant.h"
#include "game/runner/FurLook.h"
#include "game/services/GameAd.h"

namespace game {

// Carries the main scene from one level to the next, and changes its look when a skin is chosen.
// LoadingLevelPre prepares a level in levelPreObj; RestartGame or ResetLevel later empties the
// buildings node and moves that level in through SwapInPrebuilt. RestartGame tries skin room,
// story, reward scene and next level in that order and stops at the first that applies. A win that
// passes through the skin room sets isExitSkinRoomToRestartGame, and ExitSkinRoom then calls
// RestartGame again to go on from there.
void GameController::LoadingLevelPre(int loadingLevelId) {
  GMSettings* settings = GMSettings::Instance();
  int id = settings ? settings->loadLevel : -1;
  // A positive loadLevel is taken as the row id itself and overrides the argument: with loadLevel
  // 12 and argument 3, row 12 is built. Otherwise GetLevelId turns the argument into a row id.
  if (id <= 0) id = Level::GetLevelId(loadingLevelId);
  if (levelPreObj.alive()) {
    Level* pre = levelPreObj->GetComponentInChildren<Level>(true);
    if (pre && pre->levelCfg && pre->levelCfg->id == id) return;
    // A prebuild of this row still assembling is kept too, rather than started over.
    if (!pre && levelPreId_ == id) return;
    gameObject().world().Destroy(levelPreObj.get());
  }
  levelPreObj = Level::GenLevel(id, buildingsNode.get(), [] {});
  // Kept beside the object because a prebuild that has no Level component yet cannot tell which
  // row it is for.
  levelPreId_ = id;
}

void GameController::SwapInPrebuilt() {
  if (!levelPreObj.alive() || !buildingsNode) return;
  levelPreObj->transform().SetParent(buildingsNode.get());
  levelPreObj->SetActive(true);
  // From here on the object is an ordinary child of the buildings node. If the reference were
  // kept, the next LoadingLevelPre for another row would destroy the level in play.
  levelPreObj.reset();
}

void GameController::DestroyLevels() {
  if (!buildingsNode) return;
  // The loop walks a copy of the child list, so changes to the node's own list cannot upset the
  // iterators.
  std::vector<engine::Transform*> children = buildingsNode->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    gameObject().world().Destroy(&(*it)->gameObject());
}

// Clears first and swaps in second; the other way round the new level would be destroyed with the
// old one. With no prebuild alive, nothing is put in and levelCur ends up empty.
void GameController::ResetLevel() {
  DestroyLevels();
  SwapInPrebuilt();
  levelCur.reset();
  if (!buildingsNode) return;
  for (engine::Transform* child : buildingsNode->children()) {
    // A level destroyed a moment ago may still be listed as a child, and levelCur must not point
    // to it.
    if (child->gameObject().isDestroying()) continue;
    if (Level* level = child->gameObject().GetComponentInChildren<Level>(true)) {
      levelCur = level;
      break;
    }
  }
}

void GameController::RestartGame(bool isWin, bool isCheckStory, bool isCheckEnterSkinRoom) {
  if (ExitButton) ExitButton->gameObject().SetActive(false);
  if (gameUI && gameUI->LevelText) gameUI->LevelText->gameObject().SetActive(false);
  engine::World& world = gameObject().world();
  // ExitSkinRoom comes back with isCheckEnterSkinRoom false, which keeps the second pass from
  // entering the room again.
  if (isWin && isCheckEnterSkinRoom && RoomVariant::SkinRoom()) {
    isExitSkinRoomToRestartGame = true;
    EnterSkinRoom(false);
    SetState(GameState::None);
    return;
  }
  // A loss never asks for a story. When CheckToExecuteStory returns true the method ends here,
  // with the current level still standing and no Loading state set.
  StoryFlow* story = isWin && isCheckStory ? FindSeam<StoryFlow>(world) : nullptr;
  if (story && story->CheckToExecuteStory()) {
    if (RoomVariant::SkinRoom()) SetState(GameState::End);
    return;
  }
  if (isWin) {
    // Asks for the row of the level before the profile's current one: with the profile at 6, the
    // reward scene of level 5 decides.
    std::string scene =
        Level::GetLevelCfg(Level::GetLevelId(UserModel::Instance().LevelId() - 1)).rewardScene;
    engine::AssetCatalogue* catalogue = engine::AssetCatalogue::Of(world);
    if (!scene.empty() && catalogue && catalogue->Exists(engine::World::SceneAddress(scene))) {
      SetRunnerVisible(false);
      // The curtain that runs this lives in the same world.
      auto load = [scene, w = &world] {
        if (auto s = w->LoadScene(scene, engine::LoadSceneMode::Single); !s) engine::Log::Error(s.error());
      };
      if (UISceneTransition* curtain = UISceneTransition::ins())
        curtain->ShowTransitionEffect(load, {});
      else
        load();
      return;
    }
    // A side mode that is not in this build is skipped: the next level follows.
    if (!scene.empty())
      engine::Log::Error("level reward scene '" + scene + "' not found; next level instead");
  }
  // Losses and wins without another destination arrive here.
  SetState(GameState::Loading);
  levelCur.reset();
  DestroyLevels();
  SetBtnNode(true);
  if (PrivacyButton) PrivacyButton->gameObject().SetActive(true);
  if (gameUI && gameUI->LevelText) {
    gameUI->LevelText->text = GameUI::LevelCaption(UserModel::Instance().LevelId());
    gameUI->LevelText->gameObject().SetActive(true);
  }
  if (levelBar) levelBar->UpdateUI();
  if (auto* selector = FindSeam<ActionSelector>(world)) selector->ResetUI();
  if (LoadingText) LoadingText->gameObject().SetActive(true);
  // Without a prebuild (a path that made none) the level is built now rather than waited for.
  if (!levelPreObj.alive()) LoadingLevelPre(UserModel::Instance().LevelId());
  SwapInPrebuilt();
  if (LevelRunner* r = runner()) {
    r->ReInit();
    // Parks the runner far away from the level. The move comes after ReInit, so this is the
    // position that stands.
    r->RunnerTransform().SetPosition({10000, 10000, 10000});
  }
  if (UserModel::Instance().LevelId() == 1 && LoadManager::GetABTestValueByKey("Sign", "Default") == "Open") {
    if (auto* popups = FindSeam<PopupFlow>(world)) popups->CheckPopView();
  }
}

void GameController::GiveUp() {
  if (m_state != GameState::Gaming) return;
  // The camera lets go of the runner before RestartGame parks it at 10000 on each axis, or it
  // would chase it there.
  if (virtualCamera) {
    virtualCamera->lookAt.reset();
    virtualCamera->follow.reset();
  }
  // The score is read before RestartGame re-initialises the runner.
  if (GameAd* ad = GameAd::Instance())
    ad->OnGameFinished(false, UserModel::Instance().LevelId(), FinishScore());
  LoadingLevelPre(UserModel::Instance().LevelId());
  // With isWin false the story flag has no effect, so this goes straight to the Loading branch.
  RestartGame(false, true, false);
}

void GameController::ShowSkinUI(int scrollToSkinIdValue) {
  if (RoomVariant::SkinRoom()) {
    if (m_state != GameState::Loading) EnterSkinRoom(true);
    return;
  }
  if (virtualCamera) virtualCamera->SetEnabled(false);
  if (mainCamera) {
    // Only the pitch is changed, to 30 degrees; yaw and roll keep their current values.
    engine::Vec3 e = mainCamera->transform().localEulerAngles();
    engine::tween::LocalRotate(mainCamera->transform(), {30, e.y, e.z}, 0.2f);
  }
  if (UnlockScreen* s = Screen(unlockSkin)) {
    s->Show();
    if (scrollToSkinIdValue != -1) {
      s->ScrollTo(scrollToSkinIdValue, true);
      s->SetUnlockSelectId(scrollToSkinIdValue);
    }
  }
  Requests(gameObject().world()).isOpenSkinUI = false;
}

// Without a room or a runner nothing is changed. Standing in the room places the runner at the
// stand; otherwise the door opens and the runner stays where it is.
void GameController::EnterSkinRoom(bool isStandInRoom) {
  SkinRoomLink* link = room();
  LevelRunner* r = runner();
  if (!link || !r) return;
  engine::Transform& rt = r->RunnerTransform();
  if (isStandInRoom) {
    if (engine::Transform* stand = link->RoleStand()) {
      rt.SetForward(stand->forward());
      rt.SetPosition(stand->position() + link->StandOffset());
    }
  } else {
    link->OpenDoor();
  }
  link->SetRoomCameraActive(true, &rt);
  if (virtualCamera) virtualCamera->SetEnabled(false);
  SetBtnNode(false);
  if (exitSkinRoomBtn) exitSkinRoomBtn->gameObject().SetActive(true);
  r->SetMoveOperateType(1);
  if (cameraBrain) cameraBrain->defaultBlendTime = 0;
  r->StandIdle();
  link->ToCheckShowTips();
  link->NpcLandmasksToUpdateUI();
  r->SetFriction(true);
  link->SetAlphaState(true);
}

// Room and runner are checked separately, so a missing one does not stop the rest of the exit.
void GameController::ExitSkinRoom() {
  SkinRoomLink* link = room();
  LevelRunner* r = runner();
  if (link) {
    link->CloseDoor();
    link->SetRoomCameraActive(false, nullptr);
  }
  if (virtualCamera) virtualCamera->SetEnabled(true);
  if (r) {
    r->SetMoveOperateType(0);
    r->SetFriction(false);
  }
  if (exitSkinRoomBtn) exitSkinRoomBtn->gameObject().SetActive(false);
  if (isExitSkinRoomToRestartGame) {
    // Cleared before the call, so that a later, ordinary exit does not restart the game again.
    isExitSkinRoomToRestartGame = false;
    RestartGame(true, true, false);
  } else {
    SetBtnNode(true);
    if (r) {
      r->ReInit();
      r->RunnerTransform().SetPosition({0, 1, 0});
    }
  }
  if (link) {
    link->ToCheckShowTips();
    link->SetAlphaState(false);
  }
}

// Does nothing at all unless the guide, the button column and the level bar are all set. The
// column slides between x -182 (shown) and 50 (hidden) in 0.1 s, while the rest switches at once.
void GameController::SetBtnNode(bool isVisible) {
  if (!guideComp || !btnNodeTf || !levelBar) return;
  levelBar->gameObject().SetActive(isVisible);
  guideComp->SetFingerVisiable(isVisible);
  if (TernCrossPromoObj) TernCrossPromoObj->SetActive(isVisible);
  if (auto* rt = btnNodeTf->gameObject().GetComponent<engine::RectTransform>()) {
    engine::tween::AnchorPosX(*rt, isVisible ? -182.0f : 50.0f, 0.1f);
  }
}

void GameController::UpdateSkin(int skinId) {
  if (skinId < 0 || skinId >= static_cast<int>(skinInfoCfgs.size())) {
    // The size is cast to int before 1 is taken off, so an empty table prints -1 as its upper end
    // instead of a huge unsigned number.
    engine::Log::Error("skin " + std::to_string(skinId) + " is not a row of the skin table (0.." +
                       std::to_string(static_cast<int>(skinInfoCfgs.size()) - 1) + ")");
    return;
  }
  const Table::SkinInfoCfg& row = skinInfoCfgs[static_cast<std::size_t>(skinId)];
  const std::string* names[6] = {&row.handFurRemoveEffectPrefab, &row.footFurRemoveEffectPrefab,
                                 &row.backFurRemoveEffectPrefab, &row.handFurAddEffectPrefab,
                                 &row.footFurAddEffectPrefab,    &row.backFurAddEffectPrefab};
  for (std::size_t i = 0; i < 6; ++i) {
    furEffects[i] = Common::LoadFromCatalogue<engine::PrefabAsset>("Effects/game/" + *names[i]);
  }
  furHeapMat = Common::LoadFromCatalogue<engine::Material>("Materials/" + row.furHeap);
  furMaterialIndex = row.furMaterialIndex;
  // Must follow the loading above, because it hands over the effects as they are at that moment.
  ShareFurLook();
  if (LevelRunner* r = runner()) r->SetSkin(row);
  Level* level = buildingsNode ? buildingsNode->gameObject().GetComponentInChildren<Level>() : nullptr;
  if (level) {
    level->UpdateEndingModelPoseAndNpc();
    level->UpdateFurPropsSkin();
  }
}

void GameController::ShareFurLook() {
  FurLook& look = FurLook::Of(gameObject().world());
  // The look outlives this scene's controller; a later controller takes it over.
  engine::Ref<GameController> self(this);
  // Asked at the time of use, so a later change of furMaterialIndex is picked up without setting
  // this again.
  look.furMaterialSource = [self]() -> std::shared_ptr<engine::Material> {
    return self ? self->GetFurMaterial() : nullptr;
  };
  look.foamInSkyMat = foamInSkyMat;
  // Same order as furEffects: removal hand, foot, back, then growth.
  const FurEffectKind kinds[3] = {FurEffectKind::Hand, FurEffectKind::Foot, FurEffectKind::Back};
  // For i = 4, kinds[1] is Foot and i >= 3 marks growth, which matches furEffects[4], the foot
  // growth effect.
  for (std::size_t i = 0; i < 6; ++i) look.SetEffect(kinds[i % 3], i >= 3, furEffects[i]);
}

std::shared_ptr<engine::Material> GameController::GetFurMaterial() const {
  int index = std::max(furMaterialIndex, 0);
  if (index >= 8) index = Common::GetRandomNumEx(0, 7);
  return furMat[static_cast<std::size_t>(index)];
}

std::optional<Table::SkinInfoCfg> GameController::GetNextLevelUnlockSkin() const {
  int levelId = UserModel::Instance().LevelId();
  const Table::SkinInfoCfg* best = nullptr;
  for (const auto& row : skinInfoCfgs) {
    if (row.unlockType != 1 || UserModel::Instance().IsUnlockSkin(row.id - 1)) continue;
    // An unlock level of 25 qualifies from level 15 to level 24.
    if (row.unlockCondition - 10 > levelId || levelId >= row.unlockCondition) continue;
    // Of several matches the highest unlock level wins: at level 20, 28 beats 22. On a tie the
    // earlier row stays.
    if (!best || row.unlockCondition > best->unlockCondition) best = &row;
  }
  if (!best) return std::nullopt;
  return *best;
}

void GameController::AppearNpcs() {
  if (!npcAppearEffect) return;
  for (std::size_t i = 0; i < npcs.size(); ++i) {
    engine::Ref<engine::Component> npc = npcs[i];
    // The delays are 0, 0.2, 0.4 s and so on. The position is read when the delay ends, so the
    // effect appears where the NPC stands by then.
    ComponentExtensions::Delay(*this, 0.2f * static_cast<float>(i), [this, npc] {
      if (!npc.alive() || !npcAppearEffect) return;
      engine::GameObject* fx = gameObject().world().Instantiate(*npcAppearEffect);
      fx->transform().SetPosition(npc->transform().position());
    });
  }
}

}  // namespace game

// Skins and the skin room: the unlock screen, entering and leaving the room, the selected skin's fur look.
#include <algorithm>

#include "engine/log/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/common/Common.h"
#include "game/level/FurLook.h"
#include "game/level/GameController.h"
#include "game/level/Guide.h"
#include "game/level/Level.h"
#include "game/level/LevelBar.h"
#include "game/level/RoomVariant.h"
#include "game/profile/UserModel.h"

namespace game {

// Switches the player's view between the run, the skin screen and the skin room, and applies a
// chosen skin. Entering the room changes camera, menu, movement type and friction, and
// ExitSkinRoom turns them back, so a change to one usually needs its counterpart in the other.
// UpdateSkin stores the row's heap material and material index in the controller, then
// ShareFurLook passes them to the world's fur look, from which the request for a fur material
// comes back to GetFurMaterial.
void GameController::ShowSkinUI(int scrollToSkinIdValue) {
  if (RoomVariant::SkinRoom()) {
    // A request during Loading is dropped. The skin to scroll to plays no part in the room
    // variant.
    if (m_state != GameState::Loading) EnterSkinRoom(true);
    return;
  }
  // Cleared before the screen is looked up, so a missing screen does not leave the request
  // pending.
  Requests(gameObject().world()).isOpenSkinUI = false;
  UnlockScreen* s = Screen(unlockSkin);
  if (!s) {
    // The camera turns to the screen only when there is one: else the runner would run on unfollowed.
    engine::Log::Warning("GameController on '" + gameObject().name() +
                         "': no skin screen ('UnlockSkin' below the HUD's parent) to show; the camera stays");
    return;
  }
  if (virtualCamera) virtualCamera->SetEnabled(false);
  if (mainCamera) {
    engine::Vec3 e = mainCamera->transform().localEulerAngles();
    engine::tween::LocalRotate(mainCamera->transform(), {30, e.y, e.z}, 0.2f);
  }
  s->Show();
  if (scrollToSkinIdValue != -1) {
    s->ScrollTo(scrollToSkinIdValue, true);
    s->SetUnlockSelectId(scrollToSkinIdValue);
  }
}

void GameController::EnterSkinRoom(bool isStandInRoom) {
  SkinRoomLink* link = room();
  LevelRunner* r = runner();
  // Nothing may be changed before this check: RestartGame relies on the room being entered fully
  // or not at all.
  if (!link || !r) return;
  engine::Transform& rt = r->RunnerTransform();
  if (isStandInRoom) {
    // Without a stand the runner keeps its place, but the room's camera and controls still take
    // over.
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
  // A blend time of 0 makes camera changes cut at once instead of gliding.
  if (cameraBrain) cameraBrain->defaultBlendTime = 0;
  r->StandIdle();
  link->ToCheckShowTips();
  link->NpcLandmasksToUpdateUI();
  r->SetFriction(true);
  link->SetAlphaState(true);
}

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
    isExitSkinRoomToRestartGame = false;
    // Continues the win that led into the room. The story and reward scene are still considered,
    // but the final false keeps the room from opening again.
    RestartGame(true, true, false);
  } else {
    SetBtnNode(true);
    if (r) {
      r->ReInit();
      r->RunnerTransform().SetPosition({0, 1, 0});
    }
  }
  // The runner was moved out of the room: the follow camera starts behind it rather than flying back.
  if (virtualCamera) virtualCamera->ForceSnap();
  if (link) {
    link->ToCheckShowTips();
    link->SetAlphaState(false);
  }
}

void GameController::SetBtnNode(bool isVisible) {
  // All three are needed; if one is missing, the promo object is left as it is too.
  if (!guideComp || !btnNodeTf || !levelBar) return;
  levelBar->gameObject().SetActive(isVisible);
  guideComp->SetFingerVisiable(isVisible);
  if (TernCrossPromoObj) TernCrossPromoObj->SetActive(isVisible);
  if (auto* rt = btnNodeTf->gameObject().GetComponent<engine::RectTransform>()) {
    engine::tween::AnchorPosX(*rt, isVisible ? -182.0f : 50.0f, 0.1f);
  }
}

void GameController::UpdateSkin(int skinId) {
  // skinId is a position in the table counted from 0: with 12 rows, 0 to 11 are accepted.
  if (skinId < 0 || skinId >= static_cast<int>(skinInfoCfgs.size())) {
    engine::Log::Error("skin " + std::to_string(skinId) + " is not a row of the skin table (0.." +
                       std::to_string(static_cast<int>(skinInfoCfgs.size()) - 1) + ")");
    return;
  }
  const Table::SkinInfoCfg& row = skinInfoCfgs[static_cast<std::size_t>(skinId)];
  FurLook::Of(gameObject().world()).LoadSkinEffects(row);
  furHeapMat = Common::LoadFromCatalogue<engine::Material>("Materials/" + row.furHeap);
  furMaterialIndex = row.furMaterialIndex;
  // Comes after furHeapMat is set, because the look receives that pointer as it is now, and before
  // the runner refreshes its fur material.
  ShareFurLook();
  if (LevelRunner* r = runner()) {
    r->SetSkin(row);
    r->UpdateFurMaterial();
  }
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
  // The fur material is fetched on each call rather than stored, while the two materials below are
  // handed over once and need a new ShareFurLook to change.
  look.furMaterialSource = [self]() -> std::shared_ptr<engine::Material> {
    return self ? self->GetFurMaterial() : nullptr;
  };
  look.foamInSkyMat = foamInSkyMat;
  look.furHeapMat = furHeapMat;
}

std::shared_ptr<engine::Material> GameController::GetFurMaterial() const {
  // A negative index counts as 0. An index past the loaded materials draws anew on each call, so
  // two calls may return different materials.
  int index = std::max(furMaterialIndex, 0);
  if (index >= static_cast<int>(furMat.size())) index = Common::GetRandomNumEx(0, 7);
  return furMat[static_cast<std::size_t>(index)];
}

std::optional<Table::SkinInfoCfg> GameController::GetNextLevelUnlockSkin() const {
  int levelId = UserModel::Instance(gameObject().world()).LevelId();
  const Table::SkinInfoCfg* best = nullptr;
  for (const auto& row : skinInfoCfgs) {
    // Only rows of unlock type 1 count. IsUnlockSkin is asked with the row id less 1, so id 5 is
    // looked up as 4.
    if (row.unlockType != 1 || UserModel::Instance(gameObject().world()).IsUnlockSkin(row.id - 1)) continue;
    // Keeps rows that are 1 to 10 levels ahead: at level 20, unlock levels 21 to 30 pass, while 20
    // and 31 do not.
    if (row.unlockCondition - 10 > levelId || levelId >= row.unlockCondition) continue;
    // The farthest unlock level in that window is kept, and the first row wins a tie.
    if (!best || row.unlockCondition > best->unlockCondition) best = &row;
  }
  if (!best) return std::nullopt;
  return *best;
}

}  // namespace game

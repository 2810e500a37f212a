/*
 * Places the skin room at the level's end, switches its doorways, door, camera and transparency,
 * and flies pooled gold pieces. Update calls UpdateRoom(false) each frame, which refreshes only
 * skinDoorway1_2; UpdateRoom(true) also works out the entered room and forces SetEnterRoomId,
 * which switches the other two doorways and then calls PlaceAtLevelEnd. What is built comes from
 * the static progress methods of the same class, so nothing here keeps its own copy of it.
 */
#include "game/skins/SkinRoom.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/common/Common.h"
#include "game/common/RenderingMode.h"
#include "game/common/WorldInstance.h"
#include "game/level/GameController.h"
#include "game/level/Level.h"
#include "game/profile/UserModel.h"
#include "game/skins/Landmask.h"
#include "game/skins/UnlockSkinNpc.h"

namespace game {

ENGINE_DEFINE_COMPONENT(SkinRoom)
namespace {

// isUnlockAll needs at least this level id; EnteredRoomFor drops its every-tenth-level rule above
// it.
constexpr int kComingSoonLevelId = 50;
// A tip's half width on the 720-wide reference canvas.
constexpr float kTipHalfWidth = 150;
constexpr float kTipReferenceWidth = 720;

// Null without a controller or a current level, so callers test the result before placing the
// room.
Level* CurrentLevel() {
  GameController* c = GameController::ins();
  return c && c->levelCur ? c->levelCur.get() : nullptr;
}

}  // namespace

SkinRoom* SkinRoom::ins() { return WorldInstance<SkinRoom>::Current(); }

void SkinRoom::Awake() {
  WorldInstance<SkinRoom>::Set(*this);
  if (virtualCamera) {
    // Authored for the room facing +z; the room turns to wherever the level ends.
    cameraOffset_ = virtualCamera->transposer.followOffset;
    // The room camera stays off until SetRoomCameraActive(true).
    virtualCamera->SetEnabled(false);
  }
}

void SkinRoom::OnDestroy() { WorldInstance<SkinRoom>::Forget(*this); }

// SkinRoomArea clones its tips from this panel, so an area without a clone shows none until this
// has been called.
void SkinRoom::SetTipPanels(engine::Transform* tips, engine::Transform* adGoldTip) {
  tipsTf = tips;
  if (videoDiamondLandmask) videoDiamondLandmask->tipsTf = adGoldTip;
}

// World vector from doorway 1 to doorway 2, given only while room 1 is complete but the level's
// end still leads into room 1; otherwise zero.
engine::Vec3 SkinRoom::StandOffset() {
  if (!IsUnlockAllByRoomId(1) || enterRoomId != 1) return engine::Vec3(0);
  if (!skinDoorway1.doorPointTf || !skinDoorway2.doorPointTf) return engine::Vec3(0);
  return skinDoorway2.doorPointTf->position() - skinDoorway1.doorPointTf->position();
}

// The two colliders swap together, here and in CloseDoor, so that one blocks while the other is
// off.
void SkinRoom::OpenDoor() {
  if (doorAnimator) doorAnimator->SetTrigger("open");
  if (closeDoorCollider) closeDoorCollider->SetEnabled(false);
  if (openDoorCollider) openDoorCollider->SetEnabled(true);
}

void SkinRoom::CloseDoor() {
  if (doorAnimator) doorAnimator->SetTrigger("close");
  if (closeDoorCollider) closeDoorCollider->SetEnabled(true);
  if (openDoorCollider) openDoorCollider->SetEnabled(false);
}

void SkinRoom::SetRoomCameraActive(bool on, engine::Transform* follow) {
  if (!virtualCamera) return;
  if (on) {
    virtualCamera->follow = follow;
    virtualCamera->lookAt = follow;
    // Turned from the stored offset, not from the current followOffset, so repeated calls do not
    // add up their rotations. The rotation is read now; if the room turns later, this must be
    // called again.
    virtualCamera->transposer.followOffset = transform().rotation() * cameraOffset_;
  }
  virtualCamera->SetEnabled(on);
}

void SkinRoom::ToCheckShowTips() {
  // The string must match the message name a receiver registers in Reflect, as SkinRoomArea does.
  gameObject().BroadcastMessage("CheckShowTips", nullptr, engine::SendMessageOptions::DontRequireReceiver);
}

void SkinRoom::UpdateSelectSkins() {
  gameObject().BroadcastMessage("UpdateSelectSkin", nullptr, engine::SendMessageOptions::DontRequireReceiver);
}

void SkinRoom::NpcLandmasksToUpdateUI() {
  for (const auto& pad : npcLandmasks) {
    if (pad) pad->UpdateUI();
  }
}

void SkinRoom::SetAlphaState(bool isAlpha) {
  for (const auto& r : alphaRenderers) {
    if (!r) continue;
    for (const auto& m : r->materials()) {
      if (!m) continue;
      // Blend mode and alpha change as a pair: Fade with 0.5, Opaque with 1. Red, green and blue
      // are written back as read.
      RenderingModeSwitch::SetRenderingMode(*m, isAlpha ? RenderingMode::Fade : RenderingMode::Opaque);
      engine::Color c = m->GetColor("_Color");
      c.a = isAlpha ? 0.5f : 1.0f;
      m->SetColor("_Color", c);
    }
  }
}

void SkinRoom::PlayCostDiamondEffect(engine::Vec3 start, engine::Vec3 end, engine::Vec3 /*dir*/) {
  engine::GameObject* piece = nullptr;
  // Idle pieces are taken from the back; references that have become null are dropped on the way.
  // A piece in flight is not in the pool, so overlapping calls cannot share it.
  while (!diamondObjects.empty() && !piece) {
    piece = diamondObjects.back().get();
    diamondObjects.pop_back();
  }
  if (!piece) {
    if (!diamondPrefab) return;
    piece = gameObject().world().Instantiate(*diamondPrefab, &transform());
  }
  piece->SetActive(true);
  piece->transform().SetPosition(start);
  // The flight lasts half a second, in which the room or the piece may go away; the callback
  // therefore holds references and tests both before it returns the piece to the pool.
  engine::Ref<engine::GameObject> held(piece);
  engine::Ref<SkinRoom> self(this);
  engine::tween::Move(piece->transform(), end, 0.5f).SetTarget(piece).OnComplete([self, held] {
    if (!self || !held) return;
    held->SetActive(false);
    self->diamondObjects.push_back(held);
  });
}

void SkinRoom::PlaceTip(engine::Transform& tip, engine::Vec3 world) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const engine::Vec3 screen = camera->WorldToScreenPoint(world);
  const float w = static_cast<float>(engine::Screen::width());
  // Scales the half width to the real screen: at 1080 wide it is 150 * 1080 / 720 = 225, so x
  // stays within 225 to 855. The cap at w / 2 keeps the lower clamp bound from passing the upper
  // one should the constants grow.
  const float half = std::min(kTipHalfWidth * w / kTipReferenceWidth, w / 2);
  // Only a point on screen pulls its tip in; one out of view keeps it out of view.
  const bool inView = screen.x >= 0 && screen.x <= w;
  tip.SetPosition({inView ? std::clamp(screen.x, half, w - half) : screen.x, screen.y, 0});
}

void SkinRoom::SetFloorVisible(bool visible) {
  if (engine::Transform* floor = transform().Find("floor")) floor->gameObject().SetActive(visible);
}

bool SkinRoom::isUnlockAll() const {
  if (UserModel::Instance(gameObject().world()).LevelId() < kComingSoonLevelId) return false;
  for (const auto& [areaId, levels] : GetSkinRoomCfgs()) {
    // The record count stands for the top level, which relies on an area's levels being numbered
    // from 1 without gaps.
    if (GetUnlockAreaLevel(areaId) < static_cast<int>(levels.size())) return false;
  }
  return true;
}

void SkinRoom::UpdateRoom(bool isCheckEnterRoom) {
  if (!GameController::ins() || !CurrentLevel()) return;
  const bool room1Done = IsUnlockAllByRoomId(1);
  skinDoorway1_2.SetDoorwayOpenState(room1Done);
  if (!isCheckEnterRoom) return;
  // Forced, because a new level has another end point even when the entered room is the same.
  SetEnterRoomId(EnteredRoomFor(UserModel::Instance(gameObject().world()).LevelId(), room1Done), true);
}

int SkinRoom::EnteredRoomFor(int levelId, bool room1Complete) {
  // With room 1 complete, level id 49 gives 50 % 10 == 0 and so room 1; id 50 gives 51 % 10 == 1
  // and so room 2; id 59 is above the limit and gives room 2 as well.
  return room1Complete && (levelId > kComingSoonLevelId || (levelId + 1) % 10 != 0) ? 2 : 1;
}

void SkinRoom::SetEnterRoomId(int roomId, bool isForce) {
  if (!isForce && roomId == enterRoomId) return;
  // Must be set before PlaceAtLevelEnd, which reads it to pick the doorway.
  enterRoomId = roomId;
  skinDoorway1.SetDoorwayOpenState(roomId == 1);
  skinDoorway2.SetDoorwayOpenState(roomId == 2);
  if (Level* level = CurrentLevel()) PlaceAtLevelEnd(*level);
}

void SkinRoom::PlaceAtLevelEnd(const Level& level) {
  engine::Vec3 dir = level.endPointDirection;
  dir.y = 0;
  // A direction with almost no horizontal part cannot be normalized, so the room then keeps its
  // rotation.
  if (glm::dot(dir, dir) > 1e-6f)
    transform().SetRotation(engine::math::LookRotation(engine::math::Normalize(dir)));
  engine::Vec3 at = level.endPointPosition;
  const SkinDoorway& door = enterRoomId == 2 ? skinDoorway2 : skinDoorway1;
  // Shifts the room sideways so that doorway 2 takes the place doorway 1 would have. With local x
  // of 1 and 13, dx is 12 and the room moves 12 to its left. The rotation must be set first, since
  // right() depends on it.
  if (enterRoomId == 2 && skinDoorway1.doorPointTf && skinDoorway2.doorPointTf) {
    const float dx =
        skinDoorway2.doorPointTf->localPosition().x - skinDoorway1.doorPointTf->localPosition().x;
    at -= transform().right() * dx;
  }
  transform().SetPosition(at);
  if (finishLineTf && door.doorPointTf) finishLineTf->SetLocalPosition(door.doorPointTf->localPosition());
  const bool addFloor = level.levelCfg && level.levelCfg->environment == 2;
  if (engine::Transform* floor = transform().Find("addfloor")) floor->gameObject().SetActive(addFloor);
}

void SkinRoom::Update() {
  if (comingsoonTf) comingsoonTf->gameObject().SetActive(isUnlockAll());
  UpdateNewSkinMarker();
  UpdateRoom(false);
}

// Looks from the last pad down to index 1; pad 0 gets no marker. Pad i counts from level id 10 *
// i, so at id 25 pads 3 and 4 are too early and pad 2 is the first candidate.
void SkinRoom::UpdateNewSkinMarker() {
  if (!newTipsTf) return;
  const int levelId = UserModel::Instance(gameObject().world()).LevelId();
  const UserModel& user = UserModel::Instance(gameObject().world());
  for (int i = static_cast<int>(npcLandmasks.size()) - 1; i >= 1; --i) {
    Landmask* pad = npcLandmasks[static_cast<std::size_t>(i)].get();
    UnlockSkinNpc* npc = pad ? pad->unlockSkinNpc.get() : nullptr;
    if (!npc) continue;
    // skinId is 1-based, the profile's index 0-based. The first owned skin ends the search, so
    // locked skins below it are not marked.
    if (user.IsUnlockSkin(npc->skinId - 1)) break;
    if (npc->gameObject().activeInHierarchy() && levelId >= 10 * i) {
      if (newTipsTf->parent() != &npc->transform()) newTipsTf->SetParent(&npc->transform(), false);
      newTipsTf->SetLocalPosition({0, 2, 0});
      newTipsTf->gameObject().SetActive(true);
      return;
    }
  }
  newTipsTf->gameObject().SetActive(false);
}

}  // namespace game

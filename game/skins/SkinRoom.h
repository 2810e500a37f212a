#pragma once
// The skin room of the skin-room variant: two rooms at the track's end, built up area by area with
// gold, where the runner walks onto pads to buy decorations and to unlock and wear skins. It holds the
// saved progress (areas built, gold still owed), places itself where the level ends, keeps the tips on
// screen and marks the newest skin.
#include <map>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetRef.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/boot/tables/SkinInfoCfg.h"
#include "game/boot/tables/skinroom.h"
#include "game/level/LevelSeams.h"
#include "game/skins/SkinDoorway.h"

namespace game {

class Landmask;
class Level;

class SkinRoom : public engine::Component, public SkinRoomLink {
  ENGINE_COMPONENT(SkinRoom, engine::Component)
 public:
  /// Area id → build level → its record.
  using RoomCfgs = std::map<int, std::map<int, Table::skinroom>>;

  engine::Ref<engine::Transform> roleStandTf;
  engine::Ref<engine::VirtualCamera> virtualCamera;
  float selectSkinTime = 2;
  float costWaitingTime = 0.5f;
  engine::Ref<engine::GameObject> diamondPrefab;
  engine::Ref<engine::Animator> doorAnimator;
  engine::Ref<engine::BoxCollider> closeDoorCollider;
  engine::Ref<engine::BoxCollider> openDoorCollider;
  engine::Ref<engine::Transform> tipsTf;
  engine::AssetRef<engine::SpriteAtlas> iconAtlas;
  std::vector<engine::Ref<Landmask>> npcLandmasks;
  engine::Ref<engine::Transform> comingsoonTf;
  engine::Ref<engine::Transform> newTipsTf;
  engine::Ref<Landmask> videoDiamondLandmask;
  engine::Ref<engine::Transform> finishLineTf;
  std::vector<engine::Ref<engine::GameObject>> diamondObjects;
  SkinDoorway skinDoorway1;
  SkinDoorway skinDoorway2;
  SkinDoorway skinDoorway1_2;
  int enterRoomId = 0;
  std::vector<engine::Ref<engine::Renderer>> alphaRenderers;

  // Saved progress and the tables, cached per world on first use.
  /// The skin rows: the game controller's, or the skin table's when there is no controller.
  static const std::vector<Table::SkinInfoCfg>& GetSkinInfoCfgs();
  static const RoomCfgs& GetSkinRoomCfgs();
  /// The record of `level` of `areaId`, or null.
  static const Table::skinroom* GetSkinRoomCfg(int areaId, int level);
  /// Gold still owed for the skin with 1-based `skinId` (0 when it is not bought with gold here).
  static int GetUnlockSkinNeedDiamond(int skinId);
  static void SetUnlockSkinNeedDiamond(int skinId, int count, bool isSaveData);
  /// Gold still owed for the next level of `areaId` (0 for an area not in the table).
  static int GetUnlockAreaNeedDiamond(int areaId);
  static void SetUnlockAreaNeedDiamond(int areaId, int count, bool isSaveData);
  static int GetUnlockAreaLevel(int areaId);
  static void SetUnlockAreaLevel(int areaId, int level, bool isSaveData);
  /// Whether the room's pads take gold for this skin: gold skins, and the room's own skins.
  static bool IsBoughtWithGold(const Table::SkinInfoCfg& skin);
  /// Store keys of the saved progress.
  static std::string AreaLevelKey(int areaId);
  static std::string AreaDiamondKey(int areaId);
  static std::string SkinDiamondKey(int skinId);

  /// The room of the current world, or null.
  static SkinRoom* ins();

  // SkinRoomLink.
  void SetTipPanels(engine::Transform* tips, engine::Transform* adGoldTip) override;
  engine::Transform* RoleStand() override { return roleStandTf.get(); }
  engine::Vec3 StandOffset() override;
  void OpenDoor() override;
  void CloseDoor() override;
  void SetRoomCameraActive(bool on, engine::Transform* follow) override;
  void ToCheckShowTips() override;
  void NpcLandmasksToUpdateUI() override;
  void SetAlphaState(bool isAlpha) override;
  void UpdateRoom(bool isCheckEnterRoom) override;
  void UpdateSelectSkins() override;

  /// A gold piece flies from `start` to `end` in 0.5 s (pooled).
  void PlayCostDiamondEffect(engine::Vec3 start, engine::Vec3 end, engine::Vec3 dir);
  void SetFloorVisible(bool visible);
  /// Every area built, from level id 50 on.
  bool isUnlockAll() const;
  /// Every area of `roomId` built (true for a room without areas).
  static bool IsUnlockAllByRoomId(int roomId);
  void SetEnterRoomId(int roomId, bool isForce);
  /// Turns the room to the level's end direction and puts the entered room's doorway at its end point.
  void PlaceAtLevelEnd(const Level& level);
  /// Puts a screen tip over a point of the room, kept whole on screen at the sides.
  static void PlaceTip(engine::Transform& tip, engine::Vec3 world);
  /// The room a level's end leads into: room 2 once room 1 is built, except before every tenth level
  /// up to level id 50.
  static int EnteredRoomFor(int levelId, bool room1Complete);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("roleStandTf", &SkinRoom::roleStandTf);
    f.Add("virtualCamera", &SkinRoom::virtualCamera);
    f.Add("selectSkinTime", &SkinRoom::selectSkinTime);
    f.Add("costWaitingTime", &SkinRoom::costWaitingTime);
    f.Add("diamondPrefab", &SkinRoom::diamondPrefab);
    f.Add("doorAnimator", &SkinRoom::doorAnimator);
    f.Add("closeDoorCollider", &SkinRoom::closeDoorCollider);
    f.Add("openDoorCollider", &SkinRoom::openDoorCollider);
    f.Add("iconAtlas", &SkinRoom::iconAtlas);
    f.Add("npcLandmasks", &SkinRoom::npcLandmasks);
    f.Add("comingsoonTf", &SkinRoom::comingsoonTf);
    f.Add("newTipsTf", &SkinRoom::newTipsTf);
    f.Add("videoDiamondLandmask", &SkinRoom::videoDiamondLandmask);
    f.Add("finishLineTf", &SkinRoom::finishLineTf);
    f.Add("skinDoorway1", &SkinRoom::skinDoorway1);
    f.Add("skinDoorway2", &SkinRoom::skinDoorway2);
    f.Add("skinDoorway1_2", &SkinRoom::skinDoorway1_2);
    f.Add("enterRoomId", &SkinRoom::enterRoomId);
    f.Add("alphaRenderers", &SkinRoom::alphaRenderers);
  }

 private:
  void UpdateNewSkinMarker();
  engine::Vec3 cameraOffset_{0, 8, -6};
};

}  // namespace game

#pragma once
// A display NPC of the skin room: a runner model in one skin with a sparse coat of fur (every r-th
// strand of its "new_" layout), idling at its station, or dancing at its special spot once its area
// is built far enough and the skin is unlocked.
#include <optional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "game/boot/tables/FurInfoCfg.h"
#include "game/boot/tables/SkinInfoCfg.h"
#include "game/runner/Actor.h"

namespace game {

class SkinRoomArea;

class UnlockSkinNpc : public engine::Component {
  ENGINE_COMPONENT(UnlockSkinNpc, engine::Component)
 public:
  /// 1-based id of the skin shown.
  int skinId = 0;
  std::optional<Table::SkinInfoCfg> skinInfoCfg;
  /// One fur strand.
  engine::Ref<engine::GameObject> furPrefab;
  /// Share of the layout's strands that are built.
  float initFurPer = 0.1f;
  engine::Ref<SkinRoomArea> area;
  int specialAnimNeedAreaLevel = 0;
  /// The stations' animations ("idle", "special"); the model keeps its own without one.
  engine::AssetRef<engine::AnimatorController> animatorController;
  std::vector<engine::Ref<engine::Transform>> othersFur;
  std::vector<engine::Ref<engine::Transform>> backsFur;
  int othersFurCount = 0;
  int backsFurCount = 0;
  engine::Ref<engine::Animator> animator;
  Actor::State state = Actor::State::None;

  /// Running: the "special" animation at the sibling "specialpoint"; Idle: "idle" at "idlepoint".
  void SetState(Actor::State toState, bool isForce);
  void UpdateState();
  /// The skin's fur material, or a random one of the first seven when its index is out of range.
  std::shared_ptr<engine::Material> GetFurMaterial() const;
  /// Builds every r-th strand of `records` (r = ceil(1 / initFurPer)), and the group nodes.
  void BuildFur(const std::vector<FurInfo>& records, float furScale);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("skinId", &UnlockSkinNpc::skinId);
    f.Add("furPrefab", &UnlockSkinNpc::furPrefab);
    f.Add("initFurPer", &UnlockSkinNpc::initFurPer);
    f.Add("area", &UnlockSkinNpc::area);
    f.Add("specialAnimNeedAreaLevel", &UnlockSkinNpc::specialAnimNeedAreaLevel);
    f.Add("animatorController", &UnlockSkinNpc::animatorController);
  }

 private:
  void DressModel();
};

}  // namespace game

#pragma once
// A hairy NPC of the vacuum mode: it wears half the strands of a fur layout, shows itself only once
// the runner is within its look range, may walk towards the runner, and when the cleaner touches it
// gives all its fur to the cleaner, pays the level's pending gold, holds the runner for a second and
// runs off bald.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/boot/tables/FurInfoCfg.h"
#include "game/runner/Actor.h"

namespace game {

class VCNpc : public engine::Component {
  ENGINE_COMPONENT(VCNpc, engine::Component)
 public:
  using TransformList = std::vector<engine::Ref<engine::Transform>>;

  // Authored.
  engine::Ref<engine::GameObject> furPrefab;
  /// Name of the fur-layout file the NPC's strands come from.
  std::string furDataFile;
  /// Walking speed, units per second; 0 stands still.
  float speed = 0;
  /// Fur and gold scale: the closer `level` is to `levelMax`, the less fur and gold.
  int levelMax = 70;
  int level = 50;
  /// Shares of the back and of the limbs in a whole body; one piece's share after creation.
  float backPer = 0.42f;
  float otherPer = 0.58f;
  /// Gold per level step.
  int levelToDiamondParams = 4;

  // Built on creation.
  TransformList othersFur, backsFur;
  int othersFurCount = 0, backsFurCount = 0;
  int armLegFurIndex = 0, backFurIndex = 0;
  float initFurCountRandomMin = 0, initFurCountRandomMax = 0;
  engine::Ref<engine::Animator> animator;
  Actor::State state = Actor::State::None;
  bool isRemovedFur = false;

  /// Fires the state's trigger ("run", "idle") and stores it; nothing when unchanged unless `isForce`,
  /// or without an animator.
  void SetState(Actor::State toState, bool isForce);
  /// Hides every piece, then shows the share `furCount` (a negative one: the authored initial share).
  void InitRandomFurCount(float furCount);
  /// Hides the share `per`: back pieces first, from the last shown down, then the limbs.
  void RemoveFur(float per, bool isRandom, bool isPlayEffect);
  /// Shows the share `per`: limb pieces first, then the back, rounded up to whole pieces.
  void AddFur(float per, bool isPlayEffect);
  /// Hands every shown piece (back first, last shown first) to `furAction` after its own random delay of
  /// up to 0.5 s and counts them all as gone. Returns the share of the body handed over.
  float RemoveFur(const std::function<void(engine::Transform*)>& furAction);
  /// Shown while the runner is within its look range ahead of the NPC, hidden beyond it.
  void CheckToVisible();

  /// The records of a layout that get a piece: every other limb or back record, from the first.
  static std::vector<const FurInfo*> HalfTheStrands(const std::vector<FurInfo>& records);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("furPrefab", &VCNpc::furPrefab);
    f.Add("furDataFile", &VCNpc::furDataFile);
    f.Add("speed", &VCNpc::speed);
    f.Add("levelMax", &VCNpc::levelMax);
    f.Add("level", &VCNpc::level);
    f.Add("backPer", &VCNpc::backPer);
    f.Add("otherPer", &VCNpc::otherPer);
  }

 private:
  void BuildFur();
  void RunOff();
  bool ModelShown() const;
};

}  // namespace game

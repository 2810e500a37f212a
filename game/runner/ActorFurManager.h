#pragma once
// A character's body fur: two ordered lists of fur pieces (limbs and back) of which a prefix is shown,
// the foam of the foam door, the skin overlays per fur level and the fur effects.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "game/boot/tables/FurInfoCfg.h"
#include "game/level/FurLook.h"

namespace game {

class ActorFurManager : public engine::Component {
  ENGINE_COMPONENT(ActorFurManager, engine::Component)
 public:
  using TransformList = std::vector<engine::Ref<engine::Transform>>;

  // Authored.
  /// Containers whose children are limb / back fur pieces (models without a layout file).
  TransformList armLegFur;
  TransformList backFur;
  float initFurCountRandomMax = 0;
  float initFurCountRandomMin = 0;
  TransformList skinTf1, skinTf2, skinTf3, skinTf4, skinTf5;
  /// The five effect anchors (left thigh, right thigh, left upper arm, right upper arm, spine).
  TransformList furEffectTfs;
  engine::Ref<engine::GameObject> foamPrefab;
  engine::Ref<engine::GameObject> furPrefab;
  /// Height above the model's origin where the runner's bar is drawn.
  float height = 1.95f;
  bool isRemoveByGroup = false;
  float waitForSeconds = 0.1f;
  /// Share of the back / limbs in the whole fur; after set-up, the share of one piece (or group).
  float backPer = 0.42f;
  float otherPer = 0.58f;
  /// Set before it wakes on a copy of a runner model outside a runner (a finale NPC): that model's
  /// name, whose layout file it then wears.
  std::string layoutModel;

  // Built on creation.
  int armLegFurIndex = 0;
  int backFurIndex = 0;
  std::shared_ptr<engine::Mesh> furMesh;
  TransformList othersFur;
  TransformList backsFur;
  int othersFurCount = 0;
  int backsFurCount = 0;
  std::array<TransformList, 5> skinTfs;
  std::vector<engine::Ref<engine::GameObject>> foamObjs;
  std::array<std::vector<engine::Ref<engine::GameObject>>, 5> clothFoamObjs;
  int genFoamsSkinId = 0;
  int curSkinId = -1;

  void Awake() override;
  void Start() override;

  /// Resets the fur to the fraction `furCount`, or to a random one in the authored range if negative;
  /// stops the foam routines and hides all foam.
  void InitRandomFurCount(float furCount);
  /// Grows the fraction `per`: limbs first, then the back.
  void AddFur(float per, bool isPlayEffect);
  /// Grows `count` groups (group mode).
  void AddFur(int count, bool isPlayEffect);
  /// Removes the fraction `per`: back first, then the limbs; at least one piece while any is shown.
  void RemoveFur(float per, bool isRandom, bool isPlayEffect);
  /// Removes `count` groups (group mode).
  void RemoveFur(int count, bool isPlayEffect);
  /// Removes the shown pieces whose position lies in `bounds`; every second hit per list (first,
  /// third...) gets a loose copy handed to `furAction`. Returns the fraction removed.
  float RemoveFur(const engine::Bounds& bounds, const std::function<void(engine::Transform*)>& furAction);

  /// The fur fraction shown, 0 (bare) to 1.
  float GetFurPer() const;
  bool IsHaveFur() const;
  bool IsFurFull() const;

  /// Shows skin overlay group `skinId` (0..4) and hides the one shown before.
  void SetSkin(int skinId);
  void SetSkinVisible(int skinId, bool isVisible);

  /// Effect types: 0 all five anchors, 1 the back (spine) anchor, 2 the four limb anchors.
  void PlayAddEffect(int type);
  void PlayRemoveEffect(int type);

  /// Foam covers the body over `time` seconds / is washed off (the foam door).
  void PlayAddFoamEffect(float time);
  void PlayRemoveFoamEffect(float time);

  /// Puts the current fur material on every piece.
  void UpdateMat();
  /// Collects authored pieces of the `backFur` and `armLegFur` containers.
  void RotateFur();

  /// The layout file a runner model reads: its name, "new_"-prefixed for the "_100" level tables.
  static std::string LayoutFileName(const std::string& modelName, const std::string& levelCfgAb);
  /// The anchor bones, in anchor order.
  static const std::array<const char*, 5> kEffectBones;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("armLegFur", &ActorFurManager::armLegFur);
    f.Add("backFur", &ActorFurManager::backFur);
    f.Add("initFurCountRandomMax", &ActorFurManager::initFurCountRandomMax);
    f.Add("initFurCountRandomMin", &ActorFurManager::initFurCountRandomMin);
    f.Add("skinTf1", &ActorFurManager::skinTf1);
    f.Add("skinTf2", &ActorFurManager::skinTf2);
    f.Add("skinTf3", &ActorFurManager::skinTf3);
    f.Add("skinTf4", &ActorFurManager::skinTf4);
    f.Add("skinTf5", &ActorFurManager::skinTf5);
    f.Add("furEffectTfs", &ActorFurManager::furEffectTfs);
    f.Add("foamPrefab", &ActorFurManager::foamPrefab);
    f.Add("furPrefab", &ActorFurManager::furPrefab);
    f.Add("height", &ActorFurManager::height);
    f.Add("backPer", &ActorFurManager::backPer);
    f.Add("otherPer", &ActorFurManager::otherPer);
  }

 private:
  struct LayoutBuild;
  bool IsRunnerModel() const;
  void CollectSkinGroups();
  void BuildFromLayout();
  void BuildFromLayoutRecords(const std::vector<FurInfo>& records, const std::string& file);
  void SetUpShares();
  void CreateEffectAnchors();
  void ShuffleFoam();
  void PlayEffect(int type, bool add);
  void HideAllFoam();
  engine::Routine ShowFoam(std::vector<engine::Ref<engine::GameObject>>* list, float time);
  engine::Routine WashFoam(std::vector<engine::Ref<engine::GameObject>>* list, float time);
  void LaunchFlyingFoam(engine::GameObject& blob);

  bool listsBuilt_ = false;  // the piece lists exist (built from a layout or by RotateFur)
};

}  // namespace game

#pragma once
// One area of the skin room, built level by level: built levels show their decoration, the next level
// shows its pad, later levels stay hidden, and a finished area shows its "wait for more" sign.
#include <map>

#include "engine/core/Component.h"
#include "game/boot/tables/skinroom.h"

namespace game {

class Landmask;
class UnlockDecoration;

class SkinRoomArea : public engine::Component {
  ENGINE_COMPONENT(SkinRoomArea, engine::Component)
 public:
  /// 0: not managed.
  int areaId = 0;
  std::map<int, Table::skinroom> areaCfg;
  engine::Ref<engine::Transform> comingsoonTf;
  engine::Ref<engine::Transform> tipsTf;
  engine::Ref<engine::Transform> tipsFollowTf;

  void UpdateArea();
  /// Builds the next level (its gold has been paid).
  void UpgradeArea();
  /// The record of the next level to build, or null.
  const Table::skinroom* GetCurLevelCfg() const;
  void ShowTips(const Table::skinroom& cfg, engine::Transform* tf);
  void HideTips();
  void CheckShowTips();

  /// The pad and decoration of level `lv` (inactive ones included); either may be null.
  Landmask* PadOf(int lv) const;
  UnlockDecoration* DecorationOf(int lv) const;

  void Awake() override;
  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("areaId", &SkinRoomArea::areaId);
    f.Message("CheckShowTips", &SkinRoomArea::OnCheckShowTips);
  }

 private:
  void OnCheckShowTips(const std::any&) { CheckShowTips(); }
  engine::Transform* LevelNode(int lv) const;
};

}  // namespace game

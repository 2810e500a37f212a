#pragma once
// A pad in the skin room. Standing on it fills or drains its rings: a skin pad (with a display NPC)
// sells, unlocks by ad or puts on its skin; the ad-gold pad grants gold for a rewarded ad; a
// decoration pad buys the next build level of its area. Gold is taken a little at a time and saved
// as it goes, so stepping off keeps what was paid.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/TextMesh.h"
#include "game/boot/tables/SkinInfoCfg.h"

namespace game {

class SkinRoom;
class SkinRoomArea;
class UnlockDecoration;
class UnlockSkinNpc;

/// What a skin pad shows for its skin (see Landmask::UpdateUI).
struct SkinPadLook {
  bool hidden = false;  // the pad and its NPC are hidden
  bool green = true;
  bool blue = false;  // the blue ring and "BEUSING"
  bool use = false;
  bool purple = false;
  bool count = false;
  bool keepCountText = false;  // the label keeps its authored text
  std::string countText;
  bool video = false;
  float greenAngle = 0;

  /// The look of a pad for `skin`, given what the player has; `owed` is the gold still owed.
  static SkinPadLook For(const Table::SkinInfoCfg& skin, bool worn, bool unlocked, int levelId, int owed);
};

/// A ring's fill for `owed` of `price`, 0..360.
float PaidRingAngle(int owed, int price);

class Landmask : public engine::Component {
  ENGINE_COMPONENT(Landmask, engine::Component)
 public:
  engine::Ref<UnlockSkinNpc> unlockSkinNpc;
  engine::Ref<UnlockDecoration> unlockDecoration;
  int getDiamondsByAds = 0;
  engine::Ref<engine::SpriteRenderer> whiteRingSp;
  engine::Ref<engine::SpriteRenderer> blueRingSp;
  engine::Ref<engine::SpriteRenderer> greenRingSp;
  engine::Ref<engine::SpriteRenderer> videoSp;
  engine::Ref<engine::SpriteRenderer> purpleSp;
  engine::Ref<engine::TextMesh> countText;
  engine::Ref<engine::TextMesh> useText;
  engine::Ref<engine::TextMesh> beUsingText;
  engine::Ref<engine::Transform> tipsTf;
  engine::Vec3 tipsOffset{0, 0, 0};
  bool isCanBuilding = false;
  engine::Sequence costAction;
  engine::Tween selectAction;

  /// Fills the blue ring in the room's selectSkinTime, then runs `callback`.
  void EnterSelecting(std::function<void()> callback);
  /// Puts the pad's skin on the runner and saves it as the selected skin.
  void SelectSkin();
  /// Hides the NPC while the runner wears its skin, then refreshes the look.
  void UpdateSelectSkin();
  void UpdateUI();
  /// Grows in (area upgrade).
  void Appear();
  /// Shrinks away (area upgrade).
  void DisAppear();
  void CheckShowTips();

  /// The skin record of a skin pad, or none.
  const Table::SkinInfoCfg* Skin() const;
  /// The area of a decoration pad, or null.
  SkinRoomArea* Area() const;
  /// A ring's "_Angle" (0 when it has none).
  static float RingAngle(const engine::SpriteRenderer* ring);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("unlockSkinNpc", &Landmask::unlockSkinNpc);
    f.Add("unlockDecoration", &Landmask::unlockDecoration);
    f.Add("getDiamondsByAds", &Landmask::getDiamondsByAds);
    f.Add("whiteRingSp", &Landmask::whiteRingSp);
    f.Add("blueRingSp", &Landmask::blueRingSp);
    f.Add("greenRingSp", &Landmask::greenRingSp);
    f.Add("videoSp", &Landmask::videoSp);
    f.Add("purpleSp", &Landmask::purpleSp);
    f.Add("countText", &Landmask::countText);
    f.Add("useText", &Landmask::useText);
    f.Add("beUsingText", &Landmask::beUsingText);
    f.Add("tipsTf", &Landmask::tipsTf);
    f.Add("tipsOffset", &Landmask::tipsOffset);
    f.Message("UpdateSelectSkin", &Landmask::OnUpdateSelectSkin);
    f.Message("CheckShowTips", &Landmask::OnCheckShowTips);
  }

 private:
  void OnUpdateSelectSkin(const std::any&) { UpdateSelectSkin(); }
  void OnCheckShowTips(const std::any&) { CheckShowTips(); }
  void ApplySkinLook(const SkinPadLook& look);
  void ApplyDecorationLook(SkinRoomArea& area);
  /// Takes gold towards what is owed; `skinPad` tells a skin's price from an area's.
  void Pay(bool skinPad);
  void OnCostStep(int cost, bool skinPad);
  /// What is owed was paid: a skin unlocks and is put on after the ring, an area levels up.
  void OnPaidUp(bool skinPad);
  /// Fills the ring, then shows a rewarded ad that runs `onReward`; nothing without an ad.
  void FillThenAd(std::function<void()> onReward);
  void FlyAdGold();
  bool IsRunner(const engine::Collider* other) const;

  int cost_ = 0;
  int old_ = 0;
  float pieceTimer_ = 0;
  bool armed_ = false;      // the 0.1 s wait before contacts count has been started
  bool upgrading_ = false;  // the area's next level is due (0.2 s after the last payment)
};

}  // namespace game

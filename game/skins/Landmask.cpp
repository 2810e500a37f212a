/*
 * Turns the runner's contact with a floor pad into a purchase, an unlock, a skin change or an ad
 * reward. OnTriggerEnter picks the path from what the pad carries: a skin record first, then an
 * ad-gold amount, then a decoration. Gold purchases run from Pay through a tween into OnCostStep
 * and end in OnPaidUp, while skin choices and ads wait for the blue ring in EnterSelecting.
 * OnTriggerExit kills both tweens and redraws. The gold and the amount owed live in UserModel and
 * SkinRoom, so the pad holds only the counters of the running drain and UpdateUI can rebuild the
 * look at any time.
 */
#include "game/skins/Landmask.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/common/Common.h"
#include "game/effects/UISceneTransition.h"
#include "game/level/GameController.h"
#include "game/profile/UserModel.h"
#include "game/runner/Player.h"
#include "game/services/GameAd.h"
#include "game/services/GameHaptics.h"
#include "game/services/PlacementName.h"
#include "game/skins/SkinRoom.h"
#include "game/skins/SkinRoomArea.h"
#include "game/skins/UnlockDecoration.h"
#include "game/skins/UnlockSkinNpc.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Landmask)
namespace {

// The drain takes this long whatever the amount, so larger sums go in larger steps: 1000 gold
// leaves at an average of 500 a second.
constexpr float kDrainSeconds = 2.0f;
constexpr float kPieceInterval = 0.1f;
constexpr float kUpgradeDelay = 0.2f;
// The one coin number on which FlyAdGold's callback pays. Calls for other coins are ignored, so
// the whole reward is granted on a single coin rather than once per coin.
constexpr int kCreditCoin = 1;

void ShowPart(const engine::Component* c, bool on) {
  if (c) c->gameObject().SetActive(on);
}

// Does nothing when the ring or its material is missing, so a pad may be built without some of its
// rings.
void SetRing(engine::SpriteRenderer* ring, float angle) {
  if (!ring) return;
  if (auto m = ring->material()) m->SetFloat("_Angle", std::clamp(angle, 0.0f, 360.0f));
}

template <class T>
engine::Ref<T> ChildComponent(engine::Transform& t, const char* name) {
  engine::Transform* child = Common::seekChildByName(&t, name);
  return engine::Ref<T>(child ? child->gameObject().GetComponent<T>() : nullptr);
}

}  // namespace

// The ring shows the share already paid: with a price of 200 and 50 still owed it is 360 - 50 *
// 360 / 200 = 270 degrees. A price of zero or less would break the division, so the ring is then
// empty while something is owed and full otherwise.
float PaidRingAngle(int owed, int price) {
  if (price <= 0) return owed > 0 ? 0.0f : 360.0f;
  return std::clamp(360.0f - static_cast<float>(owed) * 360.0f / static_cast<float>(price), 0.0f, 360.0f);
}

// The order of the cases matters: a worn skin is also an unlocked one, so it must be tested first
// to get the blue ring instead of "USE". The unlock rules count only for a skin the player does
// not have yet.
SkinPadLook SkinPadLook::For(const Table::SkinInfoCfg& s, bool worn, bool unlocked, int levelId, int owed) {
  SkinPadLook look;
  const int cond = s.unlockCondition;
  if (worn) {
    look.blue = true;
  } else if (unlocked) {
    look.use = true;
    look.greenAngle = 360;
  } else if (s.unlockType == 1) {
    // Level skins come into view ten levels early. With a condition of 30, levels below 20 hide
    // the pad, level 20 shows "lv.30" with the ring at 20 / 30 * 360 = 240 degrees, and level 30
    // offers the video.
    if (levelId < cond - 10) {
      look.hidden = true;
    } else if (levelId < cond) {
      look.count = true;
      look.countText = "lv." + std::to_string(cond);
      look.greenAngle = cond > 0 ? static_cast<float>(levelId) / static_cast<float>(cond) * 360.0f : 360.0f;
    } else {
      look.video = true;
      look.greenAngle = 360;
    }
  } else if (SkinRoom::IsBoughtWithGold(s)) {
    look.purple = true;
    look.count = true;
    look.countText = std::to_string(owed);
    look.greenAngle = PaidRingAngle(owed, cond);
  } else {
    look.count = true;
    look.keepCountText = true;
  }
  look.greenAngle = std::clamp(look.greenAngle, 0.0f, 360.0f);
  return look;
}

float Landmask::RingAngle(const engine::SpriteRenderer* ring) {
  if (!ring) return 0;
  auto m = ring->sharedMaterial();
  return m ? m->GetFloat("_Angle") : 0;
}

// Only references left unset are looked up, so those assigned in the prefab win. The names must
// match the child objects letter for letter, "wihte" included, or the part stays null and is
// skipped when drawing. tipsTf has no such lookup and may stay null.
void Landmask::Awake() {
  engine::Transform& t = transform();
  if (!unlockSkinNpc) unlockSkinNpc = gameObject().GetComponentInChildren<UnlockSkinNpc>(true);
  if (!unlockDecoration) unlockDecoration = gameObject().GetComponentInChildren<UnlockDecoration>(true);
  if (!whiteRingSp) whiteRingSp = ChildComponent<engine::SpriteRenderer>(t, "wihte");
  if (!blueRingSp) blueRingSp = ChildComponent<engine::SpriteRenderer>(t, "blue");
  if (!greenRingSp) greenRingSp = ChildComponent<engine::SpriteRenderer>(t, "green");
  if (!videoSp) videoSp = ChildComponent<engine::SpriteRenderer>(t, "ui_video");
  if (!purpleSp) purpleSp = ChildComponent<engine::SpriteRenderer>(t, "ui_Purple");
  if (!countText) countText = ChildComponent<engine::TextMesh>(t, "Text (TMP)");
  if (!useText) useText = ChildComponent<engine::TextMesh>(t, "USE");
  if (!beUsingText) beUsingText = ChildComponent<engine::TextMesh>(t, "BEUSING");
}

// Contacts are ignored for the first 0.1 s, so a runner already standing on a new pad does not set
// it off at once. armed_ is not cleared again, so hiding and showing the pad does not restart the
// wait.
void Landmask::OnEnable() {
  if (armed_) return;
  armed_ = true;
  engine::Ref<Landmask> self(this);
  Invoke(
      [self] {
        if (self) self->isCanBuilding = true;
      },
      0.1f);
}

void Landmask::Start() {
  engine::Ref<Landmask> self(this);
  Invoke(
      [self] {
        if (!self) return;
        self->UpdateUI();
        self->UpdateSelectSkin();
      },
      0);
}

// The offset is in the pad's local space, so it turns and scales with the pad. It is worked out
// anew each frame while the tip is visible.
void Landmask::Update() {
  if (!tipsTf || !tipsTf->gameObject().activeSelf()) return;
  SkinRoom::PlaceTip(*tipsTf, transform().TransformPoint(tipsOffset));
}

// The pointer leads into the record held by the NPC. Code that runs after a delay, such as an ad
// reward, calls this again instead of keeping the pointer.
const Table::SkinInfoCfg* Landmask::Skin() const {
  if (!unlockSkinNpc) return nullptr;
  return unlockSkinNpc->skinInfoCfg ? &*unlockSkinNpc->skinInfoCfg : nullptr;
}

// unlockDecoration marks the pad as a decoration pad; the area itself is found among the parents.
SkinRoomArea* Landmask::Area() const {
  if (!unlockDecoration) return nullptr;
  return gameObject().GetComponentInParent<SkinRoomArea>();
}

// Tests the pad's kinds in the same order as OnTriggerEnter, so the look matches what a contact
// will do. Skin ids start at 1 while UserModel counts from 0, hence the id - 1 here and elsewhere:
// the skin with id 5 is index 4.
void Landmask::UpdateUI() {
  if (const Table::SkinInfoCfg* s = Skin()) {
    const UserModel& user = UserModel::Instance(gameObject().world());
    const bool worn = user.SelectSkinId() == s->id - 1;
    ApplySkinLook(SkinPadLook::For(*s, worn, user.IsUnlockSkin(s->id - 1), user.LevelId(),
                                   SkinRoom::GetUnlockSkinNeedDiamond(s->id)));
  } else if (getDiamondsByAds > 0) {
    if (countText) countText->text = "+" + std::to_string(getDiamondsByAds);
    ShowPart(blueRingSp.get(), false);
  } else if (SkinRoomArea* area = Area()) {
    ApplyDecorationLook(*area);
  }
}

void Landmask::ApplySkinLook(const SkinPadLook& look) {
  // A hidden pad returns before its parts are touched; they are set when a later look shows it
  // again.
  if (look.hidden) {
    gameObject().SetActive(false);
    if (unlockSkinNpc) unlockSkinNpc->gameObject().SetActive(false);
    return;
  }
  if (!gameObject().activeSelf()) {
    // A level skin that comes within reach shows again, with its NPC (unless the runner wears it).
    gameObject().SetActive(true);
    if (unlockSkinNpc) unlockSkinNpc->gameObject().SetActive(!look.blue);
  }
  ShowPart(greenRingSp.get(), look.green);
  ShowPart(blueRingSp.get(), look.blue);
  ShowPart(beUsingText.get(), look.blue);
  ShowPart(useText.get(), look.use);
  ShowPart(purpleSp.get(), look.purple);
  ShowPart(countText.get(), look.count);
  ShowPart(videoSp.get(), look.video);
  if (countText && !look.keepCountText) countText->text = look.countText;
  SetRing(greenRingSp.get(), look.greenAngle);
}

void Landmask::ApplyDecorationLook(SkinRoomArea& area) {
  ShowPart(greenRingSp.get(), true);
  const int owed = SkinRoom::GetUnlockAreaNeedDiamond(area.areaId);
  const Table::skinroom* cfg = SkinRoom::GetSkinRoomCfg(area.areaId, unlockDecoration->lv);
  if (countText) countText->text = std::to_string(owed);
  // Without a price record the price counts as 0, which PaidRingAngle draws as empty while gold is
  // owed and full when none is.
  SetRing(greenRingSp.get(), PaidRingAngle(owed, cfg ? cfg->price : 0));
}

// UpdateUI has to come last: for a level skin still out of reach it hides the NPC that was just
// switched on here.
void Landmask::UpdateSelectSkin() {
  if (const Table::SkinInfoCfg* s = Skin()) {
    const bool worn = UserModel::Instance(gameObject().world()).SelectSkinId() == s->id - 1;
    unlockSkinNpc->gameObject().SetActive(!worn);
  }
  UpdateUI();
}

// A new fill replaces a running one, so two callbacks cannot be pending on the same pad. Leaving
// the pad kills the tween, so the callback is reached only by staying until the ring is full.
void Landmask::EnterSelecting(std::function<void()> callback) {
  selectAction.Kill();
  ShowPart(blueRingSp.get(), true);
  SetRing(blueRingSp.get(), 0);
  SkinRoom* room = SkinRoom::ins();
  const float seconds = room ? room->selectSkinTime : 2.0f;
  engine::Ref<Landmask> self(this);
  selectAction = engine::tween::Value(0, 360, seconds,
                                      [self](int v) {
                                        if (self) SetRing(self->blueRingSp.get(), static_cast<float>(v));
                                      })
                     .SetEase(engine::Ease::Linear)
                     .SetTarget(this)
                     .OnComplete([self, callback = std::move(callback)] {
                       // The pad is checked here before the callback runs, which is why the
                       // callbacks passed in use their own reference to it without a check.
                       if (self && callback) callback();
                     });
}

void Landmask::SelectSkin() {
  const Table::SkinInfoCfg* s = Skin();
  if (!s) return;
  const int index = s->id - 1;
  // The choice is stored before the pads are refreshed, because UpdateSelectSkin reads it back to
  // decide which NPC to hide.
  UserModel::Instance(gameObject().world()).SetSelectSkinId(index);
  if (GameController* c = GameController::ins(gameObject().world())) c->UpdateSkin(index);
  if (SkinRoom* room = SkinRoom::ins()) room->UpdateSelectSkins();
  if (Player* p = Player::ins(gameObject().world())) p->PlayRotateAction();
  GameHaptics::LightImpact();
}

void Landmask::CheckShowTips() {
  if (!tipsTf) return;
  Player* p = Player::ins(gameObject().world());
  tipsTf->gameObject().SetActive(p && p->moveOperateType == 1);
}

// The current scale is taken as the goal before the pad is flattened, so the pad must be at full
// size when this is called. Height stays as it is; only x and z grow.
void Landmask::Appear() {
  gameObject().SetActive(true);
  const engine::Vec3 scale = transform().localScale();
  transform().SetLocalScale({0, scale.y, 0});
  engine::tween::Scale(transform(), scale, 0.2f);
}

// Only the scale changes: the object stays active at zero width.
void Landmask::DisAppear() {
  const engine::Vec3 scale = transform().localScale();
  engine::tween::Scale(transform(), engine::Vec3(0, scale.y, 0), 0.2f);
}

bool Landmask::IsRunner(const engine::Collider* other) const {
  return isCanBuilding && other && other->gameObject().CompareTag("Player");
}

// An unlocked skin is put on unless already worn, a level skin whose level is reached is unlocked
// by an ad, and a gold skin is paid for. A skin that fits none of these does nothing.
void Landmask::OnTriggerEnter(engine::Collider* other) {
  if (!IsRunner(other)) return;
  if (const Table::SkinInfoCfg* s = Skin()) {
    const UserModel& user = UserModel::Instance(gameObject().world());
    engine::Ref<Landmask> self(this);
    if (user.IsUnlockSkin(s->id - 1)) {
      if (user.SelectSkinId() != s->id - 1) EnterSelecting([self] { self->SelectSkin(); });
    } else if (s->unlockType == 1 && user.LevelId() >= s->unlockCondition) {
      FillThenAd([self] {
        // An ad has run since the contact, so the record is fetched again. The skin is unlocked
        // before the second ring starts, so stepping off during that ring still leaves it owned.
        const Table::SkinInfoCfg* skin = self->Skin();
        if (!skin) return;
        UserModel::Instance(self->gameObject().world()).UnlockSkin(skin->id - 1);
        self->UpdateUI();
        self->EnterSelecting([self] { self->SelectSkin(); });
      });
    } else if (SkinRoom::IsBoughtWithGold(*s)) {
      Pay(true);
    }
  } else if (getDiamondsByAds > 0) {
    engine::Ref<Landmask> self(this);
    FillThenAd([self] { self->FlyAdGold(); });
  } else if (unlockDecoration && Area()) {
    Pay(false);
  }
}

// Does not ask isCanBuilding, so leaving stops a drain or a fill in every case. The redraw then
// returns the rings to the saved state, for example hiding a half-filled blue ring on a skin not
// worn.
void Landmask::OnTriggerExit(engine::Collider* other) {
  if (!other || !other->gameObject().CompareTag("Player")) return;
  costAction.Kill();
  selectAction.Kill();
  UpdateUI();
}

// The ad is looked for only once the ring is full; when none is ready the fill simply ends without
// a reward. As in EnterSelecting, the pad is checked before onReward, which relies on that.
void Landmask::FillThenAd(std::function<void()> onReward) {
  engine::Ref<Landmask> self(this);
  EnterSelecting([self, onReward = std::move(onReward)] {
    GameAd* ad = GameAd::Instance(self->gameObject().world());
    if (!ad || !ad->isRewardedAdReady()) return;
    ad->OnShowRewardsAd(PlacementName::Unlock_Skin, [self, onReward] {
      if (self) onReward();
    });
  });
}

void Landmask::FlyAdGold() {
  const int amount = getDiamondsByAds;
  engine::World& world = gameObject().world();
  // The amount is copied and the pad is not captured, so the payment does not depend on the pad
  // still existing when the coin arrives.
  auto credit = [amount](int coin) {
    if (coin != kCreditCoin) return;
    UserModel::Instance().AddGold(amount);
    GameHaptics::LightImpact();
  };
  GameController* c = GameController::ins(world);
  engine::Transform* panel = c ? Common::seekChildByName(c->canvas.get(), "UserPanel") : nullptr;
  engine::Transform* goldImage = Common::seekChildByName(panel, "GoldImage");
  UISceneTransition* curtain = UISceneTransition::ins(world);
  engine::Camera* camera = engine::Camera::main();
  if (!goldImage || !curtain || !camera || !purpleSp) {
    // No screen to fly the coins across: the reward is still paid.
    credit(kCreditCoin);
    return;
  }
  engine::Vec3 from = camera->WorldToScreenPoint(purpleSp->transform().position());
  auto* image = goldImage->gameObject().GetComponent<engine::Image>();
  std::string sprite = image && image->sprite() ? image->sprite()->name() : "ui_dollar";
  curtain->PlayGoldFlyEffect({from.x, from.y, 0}, goldImage->position(), sprite, credit,
                             sprite == "ui_dollar" ? 1.4f : 0.28f, nullptr, true, 0);
}

void Landmask::Pay(bool skinPad) {
  const Table::SkinInfoCfg* s = skinPad ? Skin() : nullptr;
  SkinRoomArea* area = skinPad ? nullptr : Area();
  if (skinPad ? !s : !area) return;
  const int owed =
      s ? SkinRoom::GetUnlockSkinNeedDiamond(s->id) : SkinRoom::GetUnlockAreaNeedDiamond(area->areaId);
  if (owed <= 0) {
    // Paid up on an earlier visit but stopped before the unlock (a game killed in between).
    OnPaidUp(skinPad);
    return;
  }
  // Takes no more than the player has: with 300 owed and 120 gold, 120 is drained and 180 stays
  // owed for another visit.
  const int amount = std::min(owed, UserModel::Instance(gameObject().world()).Gold());
  if (amount <= 0) return;
  // Both counters start at the full amount, so a first tween value equal to it charges nothing.
  cost_ = old_ = amount;
  pieceTimer_ = 0;
  SkinRoom* room = SkinRoom::ins();
  engine::Ref<Landmask> self(this);
  // An earlier drain must stop first, or both would charge the player through the same counters.
  costAction.Kill();
  costAction = engine::tween::NewSequence(this)
                   .AppendInterval(room ? room->costWaitingTime : 0.5f)
                   .Append(engine::tween::Value(amount, 0, kDrainSeconds, [self, skinPad](int v) {
                             if (self) self->OnCostStep(v, skinPad);
                           }).SetEase(engine::Ease::OutSine));
}

// `cost` is what is left of this drain, not the price. Each call charges only the difference from
// the last value handled, so uneven frames still add up to exactly the planned amount.
void Landmask::OnCostStep(int cost, bool skinPad) {
  pieceTimer_ += engine::Time::deltaTime();
  cost_ = cost;
  // The tween can give the same whole number on several frames; these add to the effect timer but
  // charge nothing.
  if (cost_ == old_) return;
  // The step is negative, so adding it lowers both sums: from 120 to 113 it is -7, which takes 7
  // gold and brings 300 owed down to 293.
  const int step = cost_ - old_;
  UserModel& user = UserModel::Instance(gameObject().world());
  const Table::SkinInfoCfg* s = skinPad ? Skin() : nullptr;
  SkinRoomArea* area = skinPad ? nullptr : Area();
  if (skinPad ? !s : !area) return;
  int owed = 0;
  // The gold and what is still owed move together, in one write.
  engine::Prefs::Transaction([&] {
    user.AddGold(step);
    if (s) {
      owed = SkinRoom::GetUnlockSkinNeedDiamond(s->id) + step;
      SkinRoom::SetUnlockSkinNeedDiamond(s->id, owed, true);
    } else {
      owed = SkinRoom::GetUnlockAreaNeedDiamond(area->areaId) + step;
      SkinRoom::SetUnlockAreaNeedDiamond(area->areaId, owed, true);
    }
  });
  // Both tests are needed: a drain that reaches 0 with something still owed means the player's
  // gold ran out, so the pad is only redrawn.
  if (cost_ == 0 && owed == 0) {
    OnPaidUp(skinPad);
  } else {
    UpdateUI();
  }
  Player* p = Player::ins(gameObject().world());
  if (p) p->PlaySound(RunnerSound::Blip);
  old_ = cost_;
  // The flying piece and the haptic tap come at most once per interval, while the blip plays on
  // each step that charges.
  if (pieceTimer_ > kPieceInterval) {
    pieceTimer_ = 0;
    SkinRoom* room = SkinRoom::ins();
    if (room && p && whiteRingSp) {
      room->PlayCostDiamondEffect(p->transform().position() + engine::math::kUp,
                                  whiteRingSp->transform().position(), engine::Vec3(0));
    }
    GameHaptics::LightImpact();
  }
}

// A skin is unlocked at once and worn only after the ring, so leaving early keeps it for a later
// visit, when OnTriggerEnter takes the unlocked path.
void Landmask::OnPaidUp(bool skinPad) {
  engine::Ref<Landmask> self(this);
  if (skinPad) {
    const Table::SkinInfoCfg* s = Skin();
    if (!s) return;
    UserModel::Instance(gameObject().world()).UnlockSkin(s->id - 1);
    UpdateUI();
    EnterSelecting([self] { self->SelectSkin(); });
    return;
  }
  // Until the area levels up nothing is owed, so stepping off and on again within the delay leads
  // from Pay back here. The flag keeps that from raising the area twice for one payment.
  if (upgrading_) return;
  upgrading_ = true;
  engine::Ref<SkinRoomArea> area(Area());
  Invoke(
      [self, area] {
        if (self) self->upgrading_ = false;
        if (area) area->UpgradeArea();
      },
      kUpgradeDelay);
  UpdateUI();
}

}  // namespace game

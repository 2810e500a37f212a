/*
 * Runs the win panel from its opening to the next level. Show works out the gold, saves it as a
 * held reward, wires the buttons, fills the unlock bar and starts the entrance. The next button,
 * the multiplied ad reward and the declined ad then lead to a coin flight whose callbacks first
 * credit the gold and later continue the game. Three one-way flags, paying_, credited_ and
 * continued_, keep each stage from happening twice. Fail builds on the same helpers with its own
 * Show.
 */
#include "game/results/Settle.h"

#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/boot/LoadManager.h"
#include "game/common/BigNumber.h"
#include "game/common/Common.h"
#include "game/effects/UISceneTransition.h"
#include "game/level/FindSeam.h"
#include "game/level/GameController.h"
#include "game/level/GameUI.h"
#include "game/profile/DataManager.h"
#include "game/profile/UserModel.h"
#include "game/results/ADBtnGroup.h"
#include "game/results/ResultsSeams.h"
#include "game/results/SettleMath.h"
#include "game/results/UnlockBarPlan.h"
#include "game/services/GameAd.h"
#include "game/services/PlacementName.h"
#include "game/skins/UIUnlockPropBar.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Settle)

namespace {

// A missing image or sprite falls back to the dollar sprite, which CoinScale then gives its own
// size.
std::string SpriteName(const engine::Image* image) {
  return image && image->sprite() ? image->sprite()->name() : "ui_dollar";
}

float CoinScale(const std::string& sprite, float otherScale) {
  return sprite == "ui_dollar" ? 1.4f : otherScale;
}

}  // namespace

// Show is virtual, so a derived panel such as Fail replaces the whole setup here.
void Settle::Start() { Show(); }

void Settle::Show() {
  UserModel& user = UserModel::Instance(gameObject().world());
  // Read before AdvanceLevel below, so the caption names the level just played.
  int levelId = user.LevelId();
  cur_totalGold = SettleMath::WinTotal(DataManager::LevelGainGold(), DataManager::LevelWaitToGainGold(),
                                       DataManager::GoldMult());
  // The level advances as the panel opens, the gold when the coins land; the reward is saved with the
  // advance so that a game stopped in between pays it on the next start.
  if (!nextButtonListener) {
    user.AdvanceLevel(cur_totalGold);
    if (GameController* c = GameController::ins(gameObject().world())) {
      if (auto* room = dynamic_cast<SkinRoomLink*>(c->skinRoom.get())) room->UpdateSelectSkins();
    }
  } else {
    // With a listener set the level is not advanced here; the reward is only held, and Continue
    // later hands control to the listener.
    user.HoldReward(cur_totalGold);
  }
  if (levelText) levelText->text = GameUI::LevelCaption(levelId);
  if (goldText) goldText->text = std::to_string(DataManager::LevelGainGold());
  bool hasAdGroup = ShowWaysOut();
  RankBoard* rank = SeamBelow<RankBoard>(&gameObject());
  float rollWait = 0;
  FillUnlockBar(rank, rollWait);
  FadeIn();
  StartEntrance(rank, rollWait, hasAdGroup);
}

// Wires both exits and tells the caller whether an ad group exists, which decides if the entrance
// shows the next button by itself.
bool Settle::ShowWaysOut() {
  if (totalGoldText) totalGoldText->text = BigNumber(cur_totalGold, 0, 1000).ToString();
  ADBtnGroup* group = FindAdGroup("ADMultBtnGrounp");
  if (group) {
    group->ptName = PlacementName::Level_Win;
    group->SetCountBase(cur_totalGold);
    group->sureButtonListener = [this, group] { OnMultiplied(*group); };
    group->cancelButtonListener = [this, group] { OnDeclined(*group); };
  }
  if (nextButton) {
    engine::Transform* coin = Common::seekChildByName(&nextButton->transform(), "GoldImage");
    engine::Transform* font = Common::seekChildByName(&nextButton->transform(), "Font");
    // The button shows either the gold or the plain text: at 0 the coin's parent is hidden, and
    // above 0 the "Font" object is.
    if (cur_totalGold <= 0 && coin && coin->parent()) coin->parent()->gameObject().SetActive(false);
    if (cur_totalGold > 0 && font) font->gameObject().SetActive(false);
    nextButton->onClick.Connect(this, [this] { OnNext(); });
  }
  return group != nullptr;
}

// Shows progress towards the next unlock. A visible bar delays the board's roll by 0.2 s through
// rollWait; without one the board moves to the panel's origin instead.
void Settle::FillUnlockBar(RankBoard* rank, float& rollWait) {
  engine::Transform* barTf = Common::seekChildByName(&transform(), "UnlockPropBar");
  UIUnlockPropBar* bar = barTf ? barTf->gameObject().GetComponent<UIUnlockPropBar>() : nullptr;
  UnlockBarPlan plan;
  if (bar) {
    UnlockBarPlan::Inputs in;
    in.unlockType = LoadManager::GetABTestValueByKey("UnlockType", "Default");
    // Show has already advanced the level unless a listener is set, so this is normally the level
    // about to be played.
    in.levelId = UserModel::Instance(gameObject().world()).LevelId();
    in.firstUnlockP = LoadManager::GetABTestValueByKey("FirstUnlockP", "Default");
    if (GameController* c = GameController::ins(gameObject().world())) {
      for (const auto& p : c->unlockPropCfg) in.props.push_back({p.unlockLevel, p.logo});
      if (in.unlockType == "Skin") in.nextSkin = c->GetNextLevelUnlockSkin();
    }
    plan = UnlockBarPlan::For(in);
  }
  if (plan.show) {
    // A default plan must leave show false, because barTf and bar are used here unchecked and may
    // be null when no plan was worked out.
    barTf->gameObject().SetActive(true);
    bar->SetPer(plan.start, plan.end, plan.icon);
    rollWait = 0.2f;
  } else if (auto* board = dynamic_cast<engine::Component*>(rank)) {
    board->transform().SetLocalPosition({0, 0, 0});
  }
  GameController::ScreenRequest& request = GameController::Requests(gameObject().world());
  if (plan.openPropUI) request.isOpenPropUI = true;
  // Id 0 is a valid skin; a negative id means there is none. The skin is unlocked right away,
  // while opening its screen is only left as a request for later.
  if (plan.unlockSkinId >= 0) {
    UserModel::Instance(gameObject().world()).UnlockSkin(plan.unlockSkinId);
    request.isOpenSkinUI = true;
    request.scrollToSkinId = plan.unlockSkinId;
  }
}

// Remembers the image's own alpha and fades back to it, so a half-transparent backdrop stays half
// transparent.
void Settle::FadeIn() {
  if (auto* image = GetComponent<engine::Image>()) {
    engine::Color c = image->color;
    float alpha = c.a;
    c.a = 0;
    image->color = c;
    engine::tween::Fade(*image, alpha, 0.1f);
  }
}

// The title takes 0.5 s, then comes rollWait, then the roll. Without an ad group the button
// follows 0.4 s later and the flag starts pulsing 0.4 s after that: with a bar, roll at 0.7 s,
// button at 1.1 s and pulse at 1.5 s.
void Settle::StartEntrance(RankBoard* rank, float rollWait, bool hasAdGroup) {
  seq = engine::tween::NewSequence(this);
  if (engine::Transform* title = Common::seekChildByName(&transform(), "TitleBg")) {
    seq.Append(engine::tween::AnchorPosY(engine::RectTransform::Of(title->gameObject()), 0, 0.5f)
                   .SetEase(engine::Ease::OutBounce));
  }
  seq.AppendInterval(rollWait);
  // RankBoard itself cannot tell whether it is still alive, so the component behind it is held as
  // a reference and checked before the raw pointer is used.
  engine::Ref<engine::Component> board(dynamic_cast<engine::Component*>(rank));
  int total = cur_totalGold;
  seq.AppendCallback([board, rank, total] {
    if (board) rank->StartRoll(total);
  });
  if (hasAdGroup) return;
  seq.AppendInterval(0.4f).AppendCallback([this] { ShowNextButton(); }).AppendInterval(0.4f);
  seq.AppendCallback([this] {
    // Lets go of the finished sequence; from here on seq2 holds the running one, an endless pulse
    // of 3.2 s a cycle.
    seq = {};
    if (!flagImage) return;
    engine::Transform& flag = flagImage->transform();
    seq2 = engine::tween::NewSequence(this)
               .Append(engine::tween::Scale(flag, 1.1f, 1.5f).SetEase(engine::Ease::Linear))
               .AppendInterval(0.1f)
               .Append(engine::tween::Scale(flag, 1, 1.5f).SetEase(engine::Ease::Linear))
               .AppendInterval(0.1f)
               .SetLoops(-1);
  });
}

void Settle::ShowNextButton() {
  if (!nextButton) return;
  engine::Transform& t = nextButton->transform();
  nextButton->gameObject().SetActive(true);
  engine::Vec3 p = t.localPosition();
  // Only x is changed, so the button keeps its height while it pops up from a fifth of its size.
  t.SetLocalPosition({0, p.y, p.z});
  t.SetLocalScale(engine::Vec3(0.2f));
  engine::tween::Scale(t, 1, 0.15f).SetEase(engine::Ease::OutCirc);
}

// A null name takes an ad group from anywhere below the panel, as Fail does; a given name needs
// the component on that very object.
ADBtnGroup* Settle::FindAdGroup(const char* name) const {
  if (!name) return gameObject().GetComponentInChildren<ADBtnGroup>(true);
  engine::Transform* t = Common::seekChildByName(&transform(), name);
  return t ? t->gameObject().GetComponent<ADBtnGroup>() : nullptr;
}

// The first caller gets true and later ones false, so two exits tapped in quick succession cannot
// both run.
bool Settle::BeginPaying() {
  if (paying_) return false;
  paying_ = true;
  return true;
}

void Settle::OnNext() {
  if (!BeginPaying()) return;
  if (nextButton) nextButton->SetInteractable(false);
  if (ADBtnGroup* group = FindAdGroup("ADMultBtnGrounp")) group->DisableAllButtons();
  if (cur_totalGold <= 0 || !goldImage) {
    Continue();
    return;
  }
  PlayGoldFlyEffect(*goldImage);
}

void Settle::PlayGoldFlyEffect(engine::Image& image) {
  engine::Transform* parent = image.transform().parent();
  engine::Transform* counter = CounterImage();
  engine::Vec3 to = counter ? counter->position() : image.transform().position();
  // The coins start from a local position, so the goal has to be brought into the same parent's
  // space. Without a counter they aim at the image's own place.
  if (parent) to = parent->InverseTransformPoint(to);
  std::string sprite = SpriteName(&image);
  Common::playGoldFlyEffect(image.transform().localPosition(), to, sprite, parent,
                            CreditOnArrival(cur_totalGold), CoinScale(sprite, 0.35f), nullptr, true,
                            image.transform().localEulerAngles().z, ContinueOnLanding());
}

void Settle::OnMultiplied(ADBtnGroup& group) {
  if (!BeginPaying()) return;
  group.DisableAllButtons();
  // Uses the group's settled multiplier when it is above 0, otherwise the value it stands at now.
  int total = SettleMath::Multiply(cur_totalGold, group.mult > 0 ? group.mult : group.MultNow());
  // Saved before the coins fly, so a game stopped during the flight still owes the multiplied
  // amount and not the plain one held by Show.
  UserModel::Instance(gameObject().world()).HoldReward(total);
  engine::Transform* icon = group.sureButton ? group.sureButton->transform().Find("ImageIcon") : nullptr;
  FlyFromWorld(icon, icon ? icon->gameObject().GetComponent<engine::Image>() : nullptr, total, 0.2f);
}

void Settle::OnDeclined(ADBtnGroup& group) {
  if (!BeginPaying()) return;
  group.DisableAllButtons();
  engine::Transform* icon = Common::seekChildByName(&group.transform(), "ImageIconBase");
  // No new HoldReward is needed, since Show already saved this amount.
  FlyFromWorld(icon, icon ? icon->gameObject().GetComponent<engine::Image>() : nullptr, cur_totalGold, 0.2f);
  std::string room = LoadManager::GetABTestValueByKey("Room", "Default");
  // The second letter of the room name decides: a value like "AC" shows the interstitial, while
  // "Default" has an "e" there and does not. The size check keeps one-letter values from being
  // read past their end.
  if (room.size() > 1 && room[1] == 'C') {
    if (GameAd* ad = GameAd::Instance(gameObject().world()))
      ad->OnShowInterstitialAd(UserModel::Instance(gameObject().world()).LevelId());
  }
}

void Settle::FlyFromWorld(engine::Transform* from, const engine::Image* look, int total, float otherScale) {
  engine::Transform* counter = CounterImage();
  if (total <= 0 || !from || !counter) {
    // Nothing to fly (or nowhere to fly it): pay at once so no gold is lost.
    Credit(total);
    Continue();
    return;
  }
  std::string sprite = SpriteName(look);
  float scale = CoinScale(sprite, otherScale);
  if (UISceneTransition* curtain = UISceneTransition::ins(gameObject().world())) {
    // The curtain is given world positions; the fallback below converts them, because there the
    // panel itself is the parent of the coins.
    curtain->PlayGoldFlyEffect(from->position(), counter->position(), sprite, CreditOnArrival(total), scale,
                               nullptr, true, 0, ContinueOnLanding());
    return;
  }
  Common::playGoldFlyEffect(transform().InverseTransformPoint(from->position()),
                            transform().InverseTransformPoint(counter->position()), sprite, &transform(),
                            CreditOnArrival(total), scale, nullptr, true, 0, ContinueOnLanding());
}

// The callback gets the number of the arriving coin, and the full total is paid on kCreditCoin
// alone rather than in shares. The reference guards against the panel being gone by then.
std::function<void(int)> Settle::CreditOnArrival(int total) {
  engine::Ref<Settle> self(this);
  return [self, total](int arrival) {
    if (self && arrival == kCreditCoin) self->Credit(total);
  };
}

std::function<void()> Settle::ContinueOnLanding() {
  engine::Ref<Settle> self(this);
  return [self] {
    if (self) self->Continue();
  };
}

void Settle::Credit(int total) {
  if (credited_) return;
  // Set even for a total of 0, so no later arrival can pay.
  credited_ = true;
  if (total > 0) UserModel::Instance(gameObject().world()).PayReward(total);
}

// With a listener the panel stays open and the listener decides what follows; otherwise the panel
// closes and the game restarts.
void Settle::Continue() {
  if (continued_) return;
  continued_ = true;
  if (nextButtonListener) {
    nextButtonListener();
    return;
  }
  DestroyPanel();
  if (GameController* c = GameController::ins(gameObject().world())) c->RestartGame(true, true, true);
}

// Searches this panel's own "UserPanel", so a counter elsewhere in the scene is not used.
engine::Transform* Settle::CounterImage() const {
  engine::Transform* panel = Common::seekChildByName(&transform(), "UserPanel");
  return panel ? Common::seekChildByName(panel, "GoldImage") : nullptr;
}

void Settle::DestroyPanel() { gameObject().world().Destroy(&gameObject()); }

// Both sequences hold callbacks or tweens on this panel, and the flag's pulse would not end by
// itself.
void Settle::OnDestroy() {
  seq.Kill(false);
  seq2.Kill(false);
}

}  // namespace game

/*
 * Runs a list of skin toggles in which one index serves as table row, toggle position and the user
 * model's skin number. Awake finds the parts, wires the buttons and builds the list; OnEnable
 * refreshes each item's look and then highlights the worn skin. Taps, purchases and the skin ad's
 * reward go through SelectToggle, which moves the highlight and re-skins the level. unlockSelectId
 * holds the locked skin being tried on: it decides which buttons show, and OnDisable uses it to
 * know that the worn skin must be put back.
 */
#include "game/skins/UIUnlockSkin.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Common.h"
#include "game/common/ComponentExtensions.h"
#include "game/effects/UISceneTransition.h"
#include "game/level/FindSeam.h"
#include "game/level/GameController.h"
#include "game/profile/UserModel.h"
#include "game/services/PlacementName.h"
#include "game/skins/ShopScreen.h"

namespace game {

ENGINE_DEFINE_COMPONENT(UIUnlockSkin)

namespace {

// Gives null when the child is absent or has no Button, so callers test the result before using
// it.
engine::Button* ButtonBelow(engine::Transform& root, const char* name) {
  engine::Transform* t = Common::seekChildByName(&root, name);
  return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
}

// The controller if it lives and is not going away with its scene.
GameController* LiveController(engine::World& world) {
  GameController* c = GameController::ins(world);
  return c && !c->gameObject().isDestroying() ? c : nullptr;
}

}  // namespace

const std::vector<Table::SkinInfoCfg>& UIUnlockSkin::Skins() const {
  // Static because the method returns a reference, which must stay valid when there is no
  // controller to supply a table.
  static const std::vector<Table::SkinInfoCfg> none;
  GameController* c = GameController::ins(gameObject().world());
  return c ? c->skinInfoCfgs : none;
}

void UIUnlockSkin::Awake() {
  // Comes before BuildList, which needs iconAtlas to set the item pictures.
  FindParts();
  if (unlockButton) ShopScreen::SetButtonText(*unlockButton, std::to_string(UNLOCKGOLD));
  BuildList();
  int selected = UserModel::Instance(gameObject().world()).SelectSkinId();
  // At four skins a row, indices 0 to 11 fill the first three rows, so 12 opens the fourth.
  if (selected >= kScrollToSelectedFrom)
    ComponentExtensions::Delay(*this, 0, [this, selected] { ScrollTo(selected, false); });
}

void UIUnlockSkin::FindParts() {
  engine::Transform& root = transform();
  GameController* c = GameController::ins(gameObject().world());
  // Authored references win; each lookup here fills in only what is still empty.
  if (!atlas && c) atlas = c->atlas;
  if (!iconAtlas && c) iconAtlas = c->iconAtlas;
  if (!unlockButton) unlockButton = ButtonBelow(root, "UnlockButton");
  if (!adGetSkinButton) adGetSkinButton = ButtonBelow(root, "ADGetSkinButton");
  if (!adGetGoldButton) adGetGoldButton = ButtonBelow(root, "ADGetGoldButton");
  if (!scrollbar) scrollbar = gameObject().GetComponentInChildren<engine::Scrollbar>(true);
  if (!contentTf) contentTf = Common::seekChildByName(&root, "Content");
  // The first callback pays the reward. The second is empty, so it leaves a try-on as it is.
  if (AdButtonPair* skinAd = adGetSkinButton ? SeamOn<AdButtonPair>(&adGetSkinButton->gameObject()) : nullptr)
    skinAd->Offer(PlacementName::Unlock_Skin, [this] { OnAdUnlockSkin(); }, {});
  if (AdButtonPair* goldAd = adGetGoldButton ? SeamOn<AdButtonPair>(&adGetGoldButton->gameObject()) : nullptr)
    goldAd->Offer(PlacementName::Unlock_Skin, [this] { OnAdGetGold(); }, {});
  if (engine::Button* exit = ButtonBelow(root, "ExitButton")) exit->onClick.Connect(this, [this] { Hide(); });
  if (unlockButton) unlockButton->onClick.Connect(this, [this] { OnUnlockButton(); });
}

void UIUnlockSkin::BuildList() {
  const auto& skins = Skins();
  toggles_ = ShopScreen::LayOut(transform(), "SkinToggle", static_cast<int>(skins.size()),
                                {kColumns, kPitchX, kPitchY}, contentHeight_);
  for (std::size_t i = 0; i < toggles_.size(); ++i) {
    // An entry can be null, and it keeps its place so that later toggles still match their table
    // rows.
    if (!toggles_[i]) continue;
    engine::Transform& item = toggles_[i]->transform();
    ShopScreen::SetIcon(item, "icon", iconAtlas, skins[i].icon);
    ShopScreen::SetIcon(item, "Checkmark", iconAtlas, skins[i].selectIcon);
  }
}

void UIUnlockSkin::Show() { gameObject().SetActive(true); }

void UIUnlockSkin::Hide() { gameObject().SetActive(false); }

void UIUnlockSkin::OnEnable() {
  engine::World& world = gameObject().world();
  if (GameController* c = LiveController(world)) c->SetBtnNode(false);
  const auto& skins = Skins();
  UserModel& user = UserModel::Instance(world);
  for (std::size_t i = 0; i < toggles_.size() && i < skins.size(); ++i) {
    int index = static_cast<int>(i);
    // The handlers are connected on the first enable only; connecting again at each showing would
    // make one tap run OnToggle several times.
    if (!listening_ && toggles_[i])
      toggles_[i]->onValueChanged.Connect(this, [this, index](bool on) { OnToggle(index, on); });
    ApplyLook(index, UnlockRules::LookOf(skins[i], index, user.LevelId(),
                                         [&user](int k) { return user.IsUnlockSkin(k); }));
  }
  listening_ = true;
  // Deferred, and run after the looks are applied, because ApplyLook hides the check mark that
  // SelectToggle shows. Passing false keeps an unlockSelectId set in the meantime by
  // SetUnlockSelectId.
  ComponentExtensions::Delay(*this, 0, [this] {
    SelectToggle(UserModel::Instance(gameObject().world()).SelectSkinId(), false);
    UpdateUnlockButton();
  });
}

void UIUnlockSkin::OnDisable() {
  engine::World& world = gameObject().world();
  GameController* c = LiveController(world);
  // A try-on changed the level's skin without saving it, so the saved selection is applied again.
  // This has to be tested before unlockSelectId is reset.
  if (unlockSelectId != -1 && c) c->UpdateSkin(UserModel::Instance(world).SelectSkinId());
  unlockSelectId = -1;
  if (!c) return;
  c->SetBtnNode(true);
  if (c->virtualCamera) c->virtualCamera->SetEnabled(true);
}

// An unlocked skin is tappable and shows its icon; a try-on skin adds the ad flag; a locked one
// shows the lock and cannot be tapped. The index must be within toggles_. The check mark is always
// cleared, so call SelectToggle afterwards if the item is to be highlighted.
void UIUnlockSkin::ApplyLook(int index, UnlockRules::SkinLook look) {
  engine::Toggle* toggle = toggles_[static_cast<std::size_t>(index)].get();
  if (!toggle) return;
  engine::Transform& item = toggle->transform();
  const bool enabled = look != UnlockRules::SkinLook::Locked;
  const bool adFlag = look == UnlockRules::SkinLook::TryOn;
  toggle->SetInteractable(enabled);
  ShopScreen::ShowChild(item, "icon", enabled || adFlag);
  ShopScreen::ShowChild(item, "check", false);
  ShopScreen::ShowChild(item, "lock", !enabled && !adFlag);
  ShopScreen::ShowChild(item, "unlockADFlag", adFlag);
  ShopScreen::ShowChild(item, "adBg", !enabled && adFlag);
}

void UIUnlockSkin::OnToggle(int index, bool on) {
  engine::Toggle* toggle = toggles_[static_cast<std::size_t>(index)].get();
  if (on) {
    SelectToggle(index, true);
  } else if (toggle && toggle == selctToggleCur.get()) {
    toggle->SetIsOnWithoutNotify(true);  // tapping the highlighted skin again keeps it highlighted
  }
}

// An index out of range or without a toggle is ignored. Toggle states are set without
// notification, as a notifying change would come back through OnToggle.
void UIUnlockSkin::SelectToggle(int index, bool isResetUnlockSelectId) {
  if (index < 0 || index >= static_cast<int>(toggles_.size()) || !toggles_[static_cast<std::size_t>(index)])
    return;
  engine::Toggle* next = toggles_[static_cast<std::size_t>(index)].get();
  engine::Toggle* prev = selctToggleCur.get();
  if (prev && prev != next) {
    ShopScreen::SetBackground(prev->transform(), atlas, "btn_normal");
    ShopScreen::ShowChild(prev->transform(), "check", false);
    prev->SetIsOnWithoutNotify(false);
  }
  // Done even when the toggle is already current, because ApplyLook may have hidden its check mark
  // since.
  ShopScreen::SetBackground(next->transform(), atlas, "btn_select");
  ShopScreen::ShowChild(next->transform(), "check", true);
  next->SetIsOnWithoutNotify(true);
  // Only a change of toggle saves a selection or starts a try-on. Selecting the current one again
  // just redraws it, so a caller that has unlocked it must save it itself.
  if (prev != next) {
    engine::World& world = gameObject().world();
    UserModel& user = UserModel::Instance(world);
    if (user.IsUnlockSkin(index)) {
      user.SetSelectSkinId(index);
      if (isResetUnlockSelectId) unlockSelectId = -1;
    } else {
      unlockSelectId = index;
    }
    // UpdateSkin re-skins the level's fur props too.
    if (GameController* c = LiveController(world)) c->UpdateSkin(index);
  }
  // Replaced only now, since the steps above compare against the previous toggle.
  selctToggleCur = next;
  UpdateUnlockButton();
}

int UIUnlockSkin::GetNextDiamonUnlockSkinInfo() const {
  const UserModel& user = UserModel::Instance(gameObject().world());
  return UnlockRules::NextGoldSkin(Skins(), [&user](int k) { return user.IsUnlockSkin(k); });
}

// During a try-on only the skin ad button shows. Otherwise the unlock and gold ad buttons show
// together while a gold skin is left to buy. Call it after any change to unlockSelectId or to what
// is unlocked.
void UIUnlockSkin::UpdateUnlockButton() {
  int next = GetNextDiamonUnlockSkinInfo();
  const bool trying = unlockSelectId != -1;
  if (adGetSkinButton) adGetSkinButton->gameObject().SetActive(trying);
  if (unlockButton) {
    unlockButton->gameObject().SetActive(!trying && next != -1);
    if (next != -1)
      ShopScreen::SetButtonText(*unlockButton,
                                std::to_string(Skins()[static_cast<std::size_t>(next)].unlockCondition));
  }
  if (adGetGoldButton) adGetGoldButton->gameObject().SetActive(!trying && next != -1);
}

void UIUnlockSkin::SetUnlockSelectId(int skinId) {
  if (UserModel::Instance(gameObject().world()).IsUnlockSkin(skinId)) return;
  // Set at once so that the button refresh below already sees the try-on; the highlight follows in
  // the deferred call. Skins already unlocked never get this far.
  unlockSelectId = skinId;
  ComponentExtensions::Delay(*this, 0, [this, skinId] { SelectToggle(skinId, true); });
  UpdateUnlockButton();
}

void UIUnlockSkin::OnUnlockButton() {
  int next = GetNextDiamonUnlockSkinInfo();
  if (next == -1) return;
  const int price = Skins()[static_cast<std::size_t>(next)].unlockCondition;
  // The skin must be unlocked by the time SelectToggle runs below, or it would be treated as a
  // try-on instead of being worn.
  if (!ShopScreen::Buy(*this, unlockButton.get(), price, [next](UserModel& user) { user.UnlockSkin(next); }))
    return;
  ApplyLook(next, UnlockRules::SkinLook::Unlocked);
  SelectToggle(next, true);
  UpdateUnlockButton();
  ScrollTo(next, true);
}

void UIUnlockSkin::OnAdUnlockSkin() {
  int index = unlockSelectId;
  // Rejects -1, which is what the id holds if the try-on ended before the reward came.
  if (index < 0 || index >= static_cast<int>(toggles_.size())) return;
  unlockSelectId = -1;
  UserModel& user = UserModel::Instance(gameObject().world());
  user.UnlockSkin(index);
  ApplyLook(index, UnlockRules::SkinLook::Unlocked);
  SelectToggle(index, true);
  UpdateUnlockButton();
  // Needed because the tried-on skin is normally the current toggle already, and SelectToggle then
  // saves nothing.
  user.SetSelectSkinId(index);
}

void UIUnlockSkin::OnAdGetGold() {
  engine::World& world = gameObject().world();
  auto credit = [&world](int arrival) {
    // The whole sum is paid on arrival number 1 and nothing on the others, so several coins do not
    // multiply it.
    if (arrival == 1) UserModel::Instance(world).AddGold(kAdGold);
  };
  engine::Transform* from =
      adGetGoldButton ? Common::seekChildByName(&adGetGoldButton->transform(), "Image (1)") : nullptr;
  engine::Transform* panel = Common::seekChildByName(transform().parent(), "UserPanel");
  engine::Transform* to = Common::seekChildByName(panel, "GoldImage");
  engine::Image* look = to ? to->gameObject().GetComponent<engine::Image>() : nullptr;
  UISceneTransition* curtain = UISceneTransition::ins(world);
  if (!from || !to || !curtain) {
    UserModel::Instance(world).AddGold(kAdGold);  // nowhere to fly: the reward is paid all the same
    return;
  }
  std::string sprite = look && look->sprite() ? look->sprite()->name() : "ui_dollar";
  curtain->PlayGoldFlyEffect(from->position(), to->position(), sprite, credit,
                             sprite == "ui_dollar" ? 1.4f : 2.0f, nullptr, true, to->localEulerAngles().z);
}

void UIUnlockSkin::ScrollTo(int skinId, bool isShowNewText) {
  if (skinId < 0 || skinId >= static_cast<int>(toggles_.size()) ||
      !toggles_[static_cast<std::size_t>(skinId)])
    return;
  engine::Transform& item = toggles_[static_cast<std::size_t>(skinId)]->transform();
  float y = engine::RectTransform::Of(item.gameObject()).anchoredPosition().y;
  // The bar's value is 1 at the top: an item at y -570 in a list 1900 high gives 1 - 0.3 = 0.7.
  // The height test avoids dividing by zero.
  if (scrollbar && contentHeight_ > 0) scrollbar->SetValue(1 - std::fabs(y) / contentHeight_);
  if (!isShowNewText) return;
  // Every item is visited so that the mark moves to this skin and leaves any earlier one.
  for (std::size_t i = 0; i < toggles_.size(); ++i) {
    if (toggles_[i])
      ShopScreen::ShowChild(toggles_[i]->transform(), "newText", static_cast<int>(i) == skinId);
  }
}

}  // namespace game

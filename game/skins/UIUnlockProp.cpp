/*
 * Runs the prop screen, where the player picks a prop and buys the next one for sale. Awake finds
 * the children and lays out one toggle per prop; OnEnable refreshes them from the profile whenever
 * the screen opens. Opening, tapping and buying all choose through SelectToggle, which keeps one
 * toggle on and stores the choice. One index serves for the toggle, the prop row and the profile's
 * prop id, so the order of the rows matters.
 */
#include "game/skins/UIUnlockProp.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/common/Common.h"
#include "game/level/GameController.h"
#include "game/level/Level.h"
#include "game/profile/UserModel.h"
#include "game/runner/track/PropModel.h"
#include "game/skins/ShopScreen.h"
#include "game/skins/UnlockRules.h"

namespace game {

ENGINE_DEFINE_COMPONENT(UIUnlockProp)

const std::vector<Table::PropCfg>& UIUnlockProp::Props() const {
  // Static, so that a reference to an empty list can be returned when there is no controller.
  static const std::vector<Table::PropCfg> none;
  GameController* c = GameController::ins(gameObject().world());
  return c ? c->propCfgs : none;
}

void UIUnlockProp::Awake() {
  engine::Transform& root = transform();
  GameController* c = GameController::ins(gameObject().world());
  // References already set are kept; only the missing ones are filled in, here and below.
  if (!atlas && c) atlas = c->atlas;
  if (!iconAtlas && c) iconAtlas = c->iconAtlas;
  if (!contentTf) contentTf = Common::seekChildByName(&root, "Content");
  if (!unlockButton) {
    engine::Transform* t = Common::seekChildByName(&root, "UnlockButton");
    unlockButton = t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
  }
  if (engine::Transform* exit = Common::seekChildByName(&root, "ExitButton")) {
    if (auto* b = exit->gameObject().GetComponent<engine::Button>())
      b->onClick.Connect(this, [this] { Hide(); });
  }
  if (unlockButton) unlockButton->onClick.Connect(this, [this] { OnUnlockButton(); });
  UpdateUnlockButton();
  const auto& props = Props();
  float height = 0;
  toggles_ = ShopScreen::LayOut(root, "Toggle", static_cast<int>(props.size()), {kColumns, kPitchX, kPitchY},
                                height);
  for (std::size_t i = 0; i < toggles_.size(); ++i) {
    if (!toggles_[i]) continue;
    engine::Transform& item = toggles_[i]->transform();
    // The item looks like the model the prop puts on the track (the first two trade looks by variant).
    auto lookRow = static_cast<std::size_t>(PropModel::LookOf(static_cast<int>(i)));
    // Only the icon and the tip text come from the look's row; with no such row the prop uses its
    // own.
    const Table::PropCfg& look = props[lookRow < props.size() ? lookRow : i];
    ShopScreen::SetIcon(item, "icon", iconAtlas, look.icon);
    engine::Transform* tips = Common::seekChildByName(&item, "TextTips");
    if (auto* text = tips ? tips->gameObject().GetComponent<engine::Text>() : nullptr;
        text && !look.tips.empty())
      text->text = look.tips;
    // Read from the prop's own row, not from the look's. OnEnable passes over the same props, so
    // it leaves them disabled and without a lock.
    if (!props[i].development) toggles_[i]->SetInteractable(false);
    ShopScreen::ShowChild(item, "lock", false);
  }
}

void UIUnlockProp::Show() { gameObject().SetActive(true); }

void UIUnlockProp::Hide() { gameObject().SetActive(false); }

void UIUnlockProp::OnEnable() {
  engine::World& world = gameObject().world();
  GameController* c = GameController::ins(world);
  if (c) c->SetBtnNode(false);
  const auto& props = Props();
  UserModel& user = UserModel::Instance(world);
  for (std::size_t i = 0; i < toggles_.size() && i < props.size(); ++i) {
    if (!props[i].development || !toggles_[i]) continue;
    int index = static_cast<int>(i);
    // Handlers are connected on the first opening only. Without this flag each further opening
    // would add another set, and one tap would run several times.
    if (!listening_) {
      toggles_[i]->onValueChanged.Connect(this, [this, index](bool on) {
        if (on) {
          SelectToggle(index);
        } else if (toggles_[static_cast<std::size_t>(index)].get() == selctToggleCur.get()) {
          selctToggleCur->SetIsOnWithoutNotify(true);  // tapping the chosen prop again keeps it chosen
        }
      });
    }
    ApplyLook(index, user.IsUnlockProp(index));
  }
  listening_ = true;
  // Passes the saved id, so SelectToggle only restores the highlight and returns before storing
  // anything.
  SelectToggle(user.SelectPropId());
}

void UIUnlockProp::OnDisable() {
  GameController* c = GameController::ins(gameObject().world());
  // Brings back the button node that OnEnable hid, unless the controller is itself being
  // destroyed, as when the scene closes.
  if (c && !c->gameObject().isDestroying()) c->SetBtnNode(true);
}

// Switches a prop between its locked and unlocked look; a locked one cannot be tapped and shows
// its lock and text in place of the icon.
void UIUnlockProp::ApplyLook(int index, bool unlocked) {
  engine::Toggle* toggle = toggles_[static_cast<std::size_t>(index)].get();
  if (!toggle) return;
  engine::Transform& item = toggle->transform();
  toggle->SetInteractable(unlocked);
  ShopScreen::ShowChild(item, "icon", unlocked);
  ShopScreen::ShowChild(item, "UnlockText", !unlocked);
  ShopScreen::ShowChild(item, "lock", !unlocked);
}

void UIUnlockProp::SelectToggle(int index) {
  if (index < 0 || index >= static_cast<int>(toggles_.size()) || !toggles_[static_cast<std::size_t>(index)])
    return;
  engine::Toggle* next = toggles_[static_cast<std::size_t>(index)].get();
  engine::Toggle* prev = selctToggleCur.get();
  if (prev && prev != next) {
    ShopScreen::SetBackground(prev->transform(), atlas, "btn_normal");
    // Both toggles are changed without notifying, since a notification would run the
    // onValueChanged handler and come back into SelectToggle.
    prev->SetIsOnWithoutNotify(false);
  }
  ShopScreen::SetBackground(next->transform(), atlas, "btn_select");
  next->SetIsOnWithoutNotify(true);
  selctToggleCur = next;
  engine::World& world = gameObject().world();
  UserModel& user = UserModel::Instance(world);
  // Everything above is display and may be repeated freely; storing the choice and updating the
  // level's props happen only when the choice really changes.
  if (index == user.SelectPropId()) return;
  user.SetSelectPropId(index);
  GameController* c = GameController::ins(world);
  // With no level loaded the choice is still stored; only the update of the track is skipped.
  if (Level* level =
          c && c->buildingsNode ? c->buildingsNode->gameObject().GetComponentInChildren<Level>() : nullptr)
    level->UpdateProps();
}

// Gives an index into Props(), or -1 when there is nothing to sell; both callers test for -1
// before indexing.
int UIUnlockProp::GetCanUnlockPropIndex() const {
  const UserModel& user = UserModel::Instance(gameObject().world());
  return UnlockRules::NextPropForSale(Props(), [&user](int k) { return user.IsUnlockProp(k); });
}

void UIUnlockProp::UpdateUnlockButton() {
  if (!unlockButton) return;
  int next = GetCanUnlockPropIndex();
  unlockButton->gameObject().SetActive(next != -1);
  if (next != -1)
    ShopScreen::SetButtonText(*unlockButton,
                              std::to_string(Props()[static_cast<std::size_t>(next)].diamondCost));
}

void UIUnlockProp::OnUnlockButton() {
  // Worked out anew at the tap, not remembered from when the button was last drawn.
  int next = GetCanUnlockPropIndex();
  if (next == -1) return;
  const int cost = Props()[static_cast<std::size_t>(next)].diamondCost;
  // The unlock is handed over as a callback; when Buy returns false, the toggles, the choice and
  // the button stay as they were.
  if (!ShopScreen::Buy(*this, unlockButton.get(), cost, [next](UserModel& user) { user.UnlockProp(next); }))
    return;
  ApplyLook(next, true);
  SelectToggle(next);
  // Comes last, because the purchase changes which prop is next and so the price on the button, or
  // hides it when none is left.
  UpdateUnlockButton();
}

}  // namespace game

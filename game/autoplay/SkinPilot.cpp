/*
 * Plays the shop screens at a level's start by turning the state of the game into single taps.
 * Poll first finishes a press begun on the call before, then asks NextTap for a point and puts the
 * finger down there. NextTap looks at the prop screen, then the skin screen, and only with neither
 * up considers opening the skin screen itself. Both screens share one frame count, which every tap
 * resets, so each further tap waits for a new look.
 */
#include "game/autoplay/SkinPilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/autoplay/PanelTapper.h"
#include "game/common/Common.h"
#include "game/level/GameController.h"
#include "game/level/RoomVariant.h"
#include "game/profile/UserModel.h"
#include "game/skins/UIUnlockProp.h"
#include "game/skins/UIUnlockSkin.h"
#include "game/skins/UnlockRules.h"

namespace game::autoplay {
namespace {

constexpr int kScreenLookFrames = 12;  // a person looks at a screen a moment before each tap

// Gives the screen's component only while its object exists and is active; a hidden screen counts
// as none.
template <class T>
T* ShownScreen(const engine::Ref<engine::GameObject>& object) {
  if (!object.alive() || !object->activeInHierarchy()) return nullptr;
  return object->GetComponent<T>();
}

std::optional<engine::Vec2> ExitPoint(engine::Component& screen) {
  engine::Transform* exit = Common::seekChildByName(&screen.transform(), "ExitButton");
  auto* button = exit ? exit->gameObject().GetComponent<engine::Button>() : nullptr;
  return button ? TapPoint(*button) : std::nullopt;
}

// A price of 0 or less means nothing is for sale. With a price of 500, 499 gold gives no tap and
// 500 does.
std::optional<engine::Vec2> AffordableBuy(const engine::Button* button, int price, int gold) {
  if (!button || price <= 0 || gold < price) return std::nullopt;
  return TapPoint(*button);
}

}  // namespace

bool SkinPilot::Poll(engine::World& world, std::vector<engine::RawTouch>& out) {
  if (tapping_) {
    tapping_ = false;
    out.push_back({.finger = 0, .phase = engine::RawTouch::Up, .position = finger_});
    return true;
  }
  bool screenUp = false;
  std::optional<engine::Vec2> tap = NextTap(world, screenUp);
  // A screen with nothing to tap yet still reports busy, which keeps the runner untouched while it
  // is being read.
  if (!tap) return screenUp;
  finger_ = *tap;
  readFrames_ = 0;
  tapping_ = true;
  out.push_back({.finger = 0, .phase = engine::RawTouch::Down, .position = finger_});
  return true;
}

std::optional<engine::Vec2> SkinPilot::NextTap(engine::World& world, bool& screenUp) {
  GameController* gc = GameController::ins(world);
  if (!gc) return std::nullopt;
  UserModel& user = UserModel::Instance(world);
  // The prop screen first: when both are up (the tenth level flags both) it is drawn over the other.
  if (auto* props = ShownScreen<UIUnlockProp>(gc->unlockProp)) {
    screenUp = true;
    if (++readFrames_ < kScreenLookFrames) return std::nullopt;
    int next = props->GetCanUnlockPropIndex();
    // No prop left (-1) becomes cost 0, which AffordableBuy refuses, so the pilot goes on to the
    // exit.
    int cost = next == -1 ? 0 : gc->propCfgs[static_cast<std::size_t>(next)].diamondCost;
    if (auto buy = AffordableBuy(props->unlockButton.get(), cost, user.Gold())) return buy;
    return ExitPoint(*props);
  }
  if (auto* skins = ShownScreen<UIUnlockSkin>(gc->unlockSkin)) {
    screenUp = true;
    if (++readFrames_ < kScreenLookFrames) return std::nullopt;
    int next = skins->GetNextDiamonUnlockSkinInfo();
    int price = next == -1 ? 0 : gc->skinInfoCfgs[static_cast<std::size_t>(next)].unlockCondition;
    if (auto buy = AffordableBuy(skins->unlockButton.get(), price, user.Gold())) {
      // Counted when the tap is chosen, before the finger has lifted. The screen stays up, so
      // later looks buy again while the gold lasts.
      ++bought_;
      return buy;
    }
    const auto& toggles = skins->toggles();
    // The index is used in both lists, so the shorter one ends the loop. One try-on sets the flag,
    // and the next look then skips the loop and leaves.
    for (std::size_t i = 0; !triedThisVisit_ && i < toggles.size() && i < gc->skinInfoCfgs.size(); ++i) {
      int index = static_cast<int>(i);
      auto look = UnlockRules::LookOf(gc->skinInfoCfgs[i], index, user.LevelId(),
                                      [&user](int k) { return user.IsUnlockSkin(k); });
      if (look != UnlockRules::SkinLook::TryOn || index == skins->unlockSelectId || !toggles[i]) continue;
      if (auto point = TapPoint(*toggles[i])) {
        triedThisVisit_ = true;
        ++triedOn_;
        return point;
      }
    }
    // Cleared on the way out, so the next visit may try a skin on again.
    triedThisVisit_ = false;
    return ExitPoint(*skins);
  }
  readFrames_ = 0;
  // The skin button, once a level, when the next gold skin is within reach (the room variant's button
  // leads into the room instead).
  if (visitedThisLevel_ || RoomVariant::SkinRoom() || gc->GetState() != GameController::GameState::None)
    return std::nullopt;
  // Set before the gold is checked, so the chance is used up for this level even when the skin
  // costs too much.
  visitedThisLevel_ = true;
  int next = UnlockRules::NextGoldSkin(gc->skinInfoCfgs, [&user](int k) { return user.IsUnlockSkin(k); });
  if (next == -1 || user.Gold() < gc->skinInfoCfgs[static_cast<std::size_t>(next)].unlockCondition)
    return std::nullopt;
  engine::Transform* button = Common::seekChildByName(gc->btnNodeTf.get(), "SkinButton");
  auto* skinButton = button ? button->gameObject().GetComponent<engine::Button>() : nullptr;
  return skinButton ? TapPoint(*skinButton) : std::nullopt;
}

}  // namespace game::autoplay

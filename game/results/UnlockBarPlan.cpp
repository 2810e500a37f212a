/*
 * Turns the level id and the unlock settings into a bar that moves by one level's share, from
 * start to end. For picks one of three planners by unlockType; a planner with nothing to offer
 * returns the default plan, which keeps the bar hidden.
 */
#include "game/results/UnlockBarPlan.h"

namespace game {
namespace {

// Finds the first prop still ahead and measures from the one before it. With unlock levels 5 and
// 12 and level id 7, the bar goes from 2/7 to 3/7; at id 11 it reaches 1.
UnlockBarPlan PropPlan(const UnlockBarPlan::Inputs& in) {
  UnlockBarPlan plan;
  int prev = 1;
  for (const auto& step : in.props) {
    if (step.unlockLevel - 1 >= in.levelId) {
      float span = static_cast<float>(step.unlockLevel - prev);
      // A list out of order can leave no stretch to fill; the bar stays hidden then.
      if (span <= 0) return plan;
      plan.show = true;
      plan.start = static_cast<float>(in.levelId - prev) / span;
      plan.end = static_cast<float>(in.levelId + 1 - prev) / span;
      plan.icon = step.logo;
      return plan;
    }
    prev = step.unlockLevel;
  }
  return plan;
}

UnlockBarPlan SkinPlan(const UnlockBarPlan::Inputs& in) {
  UnlockBarPlan plan;
  if (!in.nextSkin) return plan;
  // Floor modulo, so a level id of 0 (no advance) still lands in 0..9.
  int step = ((in.levelId - 1) % 10 + 10) % 10;
  plan.show = true;
  plan.start = static_cast<float>(step) / 10;
  plan.end = static_cast<float>(step + 1) / 10;
  plan.icon = in.nextSkin->logo;
  // Level id 20 fills the bar from 0.9 to 1 and unlocks the skin; the table's id is lowered by one
  // to become 0-based.
  if (in.levelId % 10 == 0) plan.unlockSkinId = in.nextSkin->id - 1;
  return plan;
}

UnlockBarPlan FirstPropsPlan(const UnlockBarPlan::Inputs& in) {
  UnlockBarPlan plan;
  if (in.levelId > 20) return plan;
  bool wax = in.firstUnlockP == "Wax";
  plan.show = true;
  if (in.levelId <= 10) {
    plan.icon = wax ? "logo_prop2" : "logo_prop3";
    plan.start = static_cast<float>(in.levelId - 1) / 10;
    plan.end = static_cast<float>(in.levelId) / 10;
  } else {
    plan.icon = wax ? "logo_prop3" : "logo_prop2";
    plan.start = static_cast<float>(in.levelId - 11) / 10;
    plan.end = static_cast<float>(in.levelId - 10) / 10;
  }
  plan.openPropUI = in.levelId == 10 || in.levelId == 20;
  return plan;
}

}  // namespace

UnlockBarPlan UnlockBarPlan::For(const Inputs& in) {
  if (in.unlockType == "Prop") return PropPlan(in);
  if (in.unlockType == "Skin") return SkinPlan(in);
  return FirstPropsPlan(in);
}

}  // namespace game

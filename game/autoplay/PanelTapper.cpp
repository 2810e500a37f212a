#include "game/autoplay/PanelTapper.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Common.h"
#include "game/results/Fail.h"
#include "game/results/Settle.h"
#include "game/skins/UIUnlockPropBar.h"

namespace game::autoplay {
namespace {

constexpr float kAdChance = 0.3f;  // how often a decent player watches for the multiplier

PanelTap AnyLive(const LiveButtons& live, float roll) {
  std::vector<PanelTap> options;
  if (live.next) options.push_back(PanelTap::Next);
  if (live.sure) options.push_back(PanelTap::Sure);
  if (live.cancel) options.push_back(PanelTap::Cancel);
  if (options.empty()) return PanelTap::None;
  auto pick = static_cast<std::size_t>(roll * static_cast<float>(options.size()));
  return options[std::min(pick, options.size() - 1)];
}

engine::Button* ButtonBelow(const engine::Transform* root, const char* name) {
  engine::Transform* t = root ? Common::seekChildByName(root, name) : nullptr;
  return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
}

void See(const engine::Button* button, bool& live, engine::Vec2& at) {
  std::optional<engine::Vec2> point = button ? TapPoint(*button) : std::nullopt;
  live = point.has_value();
  if (point) at = *point;
}

}  // namespace

PanelTap ChooseTap(PanelKind kind, const LiveButtons& live, const TapMind& mind) {
  if (mind.sloppy) return AnyLive(live, mind.roll);
  if (kind == PanelKind::Fail) {
    // Without an ad to watch (greyed), it gives up once the cross unlocks.
    if (!mind.revivedThisLevel && live.sure) return PanelTap::Sure;
    return live.cancel ? PanelTap::Cancel : PanelTap::None;
  }
  // The settlement shows either the ad pair or the plain next button.
  if (mind.roll < kAdChance && live.sure) return PanelTap::Sure;
  if (live.cancel) return PanelTap::Cancel;
  return live.next ? PanelTap::Next : PanelTap::None;
}

std::optional<engine::Vec2> TapPoint(const engine::Selectable& button) {
  const engine::GameObject& go = button.gameObject();
  if (!go.activeInHierarchy() || !button.IsInteractable()) return std::nullopt;
  const auto* rect = go.GetComponent<engine::RectTransform>();
  const engine::EventSystem* events = engine::EventSystem::current();
  if (!rect || !events) return std::nullopt;
  auto corners = rect->GetWorldCorners();
  engine::Vec2 lo(corners[0].x, corners[0].y), hi(corners[2].x, corners[2].y);
  if (hi.x - lo.x < 4 || hi.y - lo.y < 4) return std::nullopt;  // still growing in, or shrunk away
  engine::Vec2 centre = (lo + hi) * 0.5f;
  auto hits = events->RaycastAll(centre);
  if (hits.empty() || !hits.front().gameObject) return std::nullopt;
  // The topmost hit must be the button or a part of it, else something covers it.
  if (!hits.front().gameObject->transform().IsChildOf(button.transform())) return std::nullopt;
  return centre;
}

// The unlock bar alone on screen (not the one inside the settlement), offering its skin.
std::optional<PanelSight> LookAtUnlockOffer(engine::World& world) {
  for (UIUnlockPropBar* bar : world.FindObjectsOfType<UIUnlockPropBar>()) {
    if (bar->gameObject().GetComponentInParent<Settle>()) continue;
    engine::Transform* group = Common::seekChildByName(&bar->transform(), "ADBtnGroup");
    if (!group || !group->gameObject().activeInHierarchy()) continue;
    PanelSight sight;
    sight.kind = PanelKind::Unlock;
    See(ButtonBelow(group, "SureButton"), sight.live.sure, sight.sure);
    See(ButtonBelow(group, "CancelButton"), sight.live.cancel, sight.cancel);
    return sight;
  }
  return std::nullopt;
}

std::optional<PanelSight> LookAtPanels(engine::World& world) {
  auto panels = world.FindObjectsOfType<Settle>();
  if (panels.empty()) return LookAtUnlockOffer(world);
  Settle* panel = panels.back();  // the last opened draws on top
  PanelSight sight;
  sight.kind = dynamic_cast<Fail*>(panel) ? PanelKind::Fail : PanelKind::Settle;
  sight.total = panel->TotalGold();
  const engine::Transform* root = &panel->transform();
  engine::Transform* group = Common::seekChildByName(root, "ADMultBtnGrounp");
  if (!group) group = Common::seekChildByName(root, "ADBtnGroup");
  See(ButtonBelow(root, "NextButton"), sight.live.next, sight.next);
  See(ButtonBelow(group, "SureButton"), sight.live.sure, sight.sure);
  See(ButtonBelow(group, "CancelButton"), sight.live.cancel, sight.cancel);
  return sight;
}

}  // namespace game::autoplay

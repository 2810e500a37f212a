/*
 * Handles the sign-in panel with one finger whose press spans two calls: Tap sends the Down and
 * keeps the point, and the next Poll sends the Up there before it looks at the panel again. Calls
 * with the panel up are counted between taps, and a tap or a vanished panel starts the count over.
 */
#include "game/autoplay/SignPilot.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/autoplay/PanelTapper.h"
#include "game/profile/UserModel.h"
#include "game/retention/SignUI.h"

namespace game::autoplay {
namespace {
constexpr int kSignReadFrames = 20;  // a person looks at the calendar a moment before tapping
}

void SignPilot::Tap(engine::Vec2 at, std::vector<engine::RawTouch>& out) {
  at_ = at;
  out.push_back({.finger = 0, .phase = engine::RawTouch::Down, .position = at_});
  down_ = true;
  readFrames_ = 0;
}

bool SignPilot::Poll(engine::World& world, std::vector<engine::RawTouch>& out) {
  // Comes before the panel check, so the finger still lifts when the press made the panel go away.
  if (down_) {
    out.push_back({.finger = 0, .phase = engine::RawTouch::Up, .position = at_});
    down_ = false;
    return true;
  }
  SignUI* panel = world.FindObjectOfType<SignUI>();
  if (!panel || panel->isDestroying()) {
    readFrames_ = 0;
    return false;
  }
  // The first 19 calls only wait; the 20th may tap.
  if (++readFrames_ < kSignReadFrames) return true;
  if (auto get = panel->btnGet ? TapPoint(*panel->btnGet) : std::nullopt) {
    ++claims_;
    engine::Log::Info("autoplay: sign-in day " + std::to_string(panel->signCount + 1) + " claimed at level " +
                      std::to_string(UserModel::Instance(world).LevelId() + 1) + " with " +
                      std::to_string(UserModel::Instance(world).Gold()) + " gold");
    Tap(*get, out);
  } else if (auto close = panel->btnClose ? TapPoint(*panel->btnClose) : std::nullopt) {
    ++closes_;
    engine::Log::Info("autoplay: sign-in closed with nothing to claim");
    Tap(*close, out);
  }
  // Neither: the reward is flying and the panel closes by itself.
  return true;
}

}  // namespace game::autoplay

/*
 * Plays a skin room visit as a small state machine that emits one finger's touches, at most one
 * per frame. The first Poll in the room plans a route to the chosen pad; later calls walk it, wait
 * on the pad, then press and release the exit button over two frames. The flags down_ and tapping_
 * carry the finger's state between frames, so a new press waits until the last one is released.
 * Giving up uses the same exit, which is where the visit gets recorded.
 */
#include "game/autoplay/RoomPilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "game/autoplay/PanelTapper.h"
#include "game/level/GameController.h"
#include "game/profile/UserModel.h"
#include "game/runner/Player.h"
#include "game/skins/Landmask.h"
#include "game/skins/SkinRoom.h"
#include "game/skins/SkinRoomArea.h"
#include "game/skins/UnlockDecoration.h"

namespace game::autoplay {
namespace {

constexpr int kFps = 60;
constexpr int kMaxVisitFrames = 40 * kFps;  // a visit that gets nowhere ends here
constexpr int kMaxPayFrames = 4 * kFps;     // the wait, the 2 s drain and the ring
constexpr float kRoomHalfWidth = 6.0f;

engine::Vec3 FlatOnGround(engine::Vec3 v) { return {v.x, 0, v.z}; }

// An area pad passes with any gold as long as something is still owed, while a skin pad must be
// affordable in full. With 50 gold, an area that needs 300 is accepted and a skin that needs 60 is
// not.
bool PaysHere(const Landmask& pad, int gold) {
  if (!pad.gameObject().activeInHierarchy() || gold <= 0) return false;
  if (const Table::SkinInfoCfg* s = pad.Skin()) {
    const UserModel& user = UserModel::Instance();
    if (user.IsUnlockSkin(s->id - 1) || !SkinRoom::IsBoughtWithGold(*s)) return false;
    // A skin is only worth the walk when it can be finished.
    return SkinRoom::GetUnlockSkinNeedDiamond(s->id) <= gold;
  }
  SkinRoomArea* area = pad.Area();
  return area && SkinRoom::GetUnlockAreaNeedDiamond(area->areaId) > 0;
}

}  // namespace

bool RoomPilot::InRoom(const GameController& gc, const Player& runner) {
  return runner.moveOperateType == 1 && gc.exitSkinRoomBtn &&
         gc.exitSkinRoomBtn->gameObject().activeInHierarchy();
}

// Leave sets left_, and it holds only while the game state is None and the runner is inactive. The
// first check outside the room that finds otherwise clears it until another visit ends.
bool RoomPilot::Active(const GameController& gc, const Player& runner) {
  if (InRoom(gc, runner)) return true;
  left_ = left_ && gc.GetState() == GameController::GameState::None && !runner.gameObject().activeSelf();
  return left_;
}

Landmask* RoomPilot::ChoosePad(const Player& runner) const {
  SkinRoom* room = SkinRoom::ins();
  if (!room) return nullptr;
  const SkinDoorway& door = room->enterRoomId == 2 ? room->skinDoorway2 : room->skinDoorway1;
  if (!door.doorPointTf) return nullptr;
  const float doorX = door.doorPointTf->localPosition().x;
  const int gold = UserModel::Instance().Gold();
  Landmask* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Landmask* pad : room->gameObject().GetComponentsInChildren<Landmask>()) {
    // Pads of the room the doorway leads into; areas first, then skins, nearest first.
    const engine::Vec3 local = room->transform().InverseTransformPoint(pad->transform().position());
    if (std::abs(local.x - doorX) > kRoomHalfWidth || !PaysHere(*pad, gold)) continue;
    float score = glm::length(FlatOnGround(pad->transform().position() - runner.transform().position()));
    // The penalty outweighs ordinary distances: an area 8 units away scores 8 and beats a skin 1
    // unit away, which scores 101.
    if (pad->Skin()) score += 100;
    if (score < bestScore) bestScore = score, best = pad;
  }
  return best;
}

void RoomPilot::Begin(GameController& /*gc*/, Player& runner) {
  step_ = Step::Enter;
  frames_ = payFrames_ = 0;
  visit_ = {};
  visit_.levelId = UserModel::Instance().LevelId();
  visit_.goldBefore = UserModel::Instance().Gold();
  route_.clear();
  SkinRoom* room = SkinRoom::ins();
  Landmask* pad = ChoosePad(runner);
  // The level and starting gold are already stored, so a visit without a pad still gives a full
  // record, with an empty pad name.
  if (!room || !pad) {
    step_ = Step::Leave;
    return;
  }
  const SkinDoorway& door = room->enterRoomId == 2 ? room->skinDoorway2 : room->skinDoorway1;
  // ChoosePad returns a pad only if this doorway's point is set, so it is not checked again. Both
  // methods must pick the doorway by the same rule.
  const engine::Vec3 p = door.doorPointTf->position();
  const engine::Vec3 in = room->transform().forward();
  // Through the doorway unless already inside (stood in from the skin button).
  if (glm::dot(runner.transform().position() - p, in) < 0) {
    // One point before the opening and one beyond it line the runner up with the doorway before it
    // turns to the pad.
    route_.push_back(p - in * 1.0f);
    route_.push_back(p + in * 1.5f);
  }
  route_.push_back(pad->transform().position());
  visit_.pad =
      pad->transform().parent() ? pad->transform().parent()->gameObject().name() : pad->gameObject().name();
}

void RoomPilot::Poll(GameController& gc, Player& runner, std::vector<engine::RawTouch>& out) {
  if (!InRoom(gc, runner)) return;
  if (step_ == Step::Gone) Begin(gc, runner);
  ++frames_;
  // Leave is exempt from the limit, as it may have to wait until the exit button can be tapped.
  if (frames_ > kMaxVisitFrames && step_ != Step::Leave) step_ = Step::Leave;
  switch (step_) {
    case Step::Enter:
    case Step::Walk: {
      step_ = Step::Walk;
      if (route_.empty()) {
        step_ = Step::Pay;
        return;
      }
      const bool last = route_.size() == 1;
      // Doorway points may be passed loosely, but the pad needs a closer stop. WalkTo lifts the
      // finger on each arrival, so the next point starts with a fresh press.
      if (WalkTo(runner, route_.front(), last ? 0.3f : 0.6f, out)) route_.erase(route_.begin());
      return;
    }
    case Step::Pay:
      // Standing still on the pad: the gold drains, then the area builds or the skin goes on.
      Lift(out);
      // The wait is a fixed 240 frames and does not look at whether the payment has finished.
      if (++payFrames_ >= kMaxPayFrames) step_ = Step::Leave;
      return;
    case Step::Leave:
      Leave(gc, out);
      return;
    case Step::Gone:
      return;
  }
}

bool RoomPilot::WalkTo(Player& runner, engine::Vec3 to, float near, std::vector<engine::RawTouch>& out) {
  engine::Vec3 d = FlatOnGround(to - runner.transform().position());
  if (glm::length(d) < near) {
    Lift(out);
    return true;
  }
  // The first frame only presses; drags start on the next call and are measured from this point.
  if (!down_) {
    start_ = {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.45f};
    out.push_back({.finger = 0, .phase = engine::RawTouch::Down, .position = start_});
    down_ = true;
    return false;
  }
  // The joystick turns the drag by the camera's heading; undo that to drag towards `to`.
  float yaw = 0;
  if (engine::Camera* cam = engine::Camera::main()) yaw = cam->transform().eulerAngles().y;
  // The distance is at least near here, so the vector to normalize is not zero. World x and z then
  // become screen x and y.
  engine::Vec3 v = engine::math::AngleAxis(-yaw, engine::math::kUp) * engine::math::Normalize(d);
  // Slower near the end so as not to walk past a pad.
  const float reach = engine::Screen::width() * (glm::length(d) < 1.0f ? 0.08f : 0.3f);
  // On a screen 1000 pixels wide the drag is 300 pixels, or 80 within one unit of the target.
  out.push_back(
      {.finger = 0, .phase = engine::RawTouch::Move, .position = start_ + engine::Vec2(v.x, v.z) * reach});
  return false;
}

void RoomPilot::Lift(std::vector<engine::RawTouch>& out) {
  if (!down_) return;
  out.push_back({.finger = 0, .phase = engine::RawTouch::Up, .position = start_});
  down_ = false;
}

// Needs several calls: one to lift a walking finger if it is down, one to press the button, one to
// release it and close the visit.
void RoomPilot::Leave(GameController& gc, std::vector<engine::RawTouch>& out) {
  if (down_) {
    Lift(out);
    return;
  }
  if (!tapping_) {
    std::optional<engine::Vec2> at = gc.exitSkinRoomBtn ? TapPoint(*gc.exitSkinRoomBtn) : std::nullopt;
    // A hidden or covered button gets no touch; the next frame tries again.
    if (!at) return;
    tapAt_ = *at;
    out.push_back({.finger = 0, .phase = engine::RawTouch::Down, .position = tapAt_});
    tapping_ = true;
    return;
  }
  // A tap is a press in one frame and a release in the next, as a finger makes it.
  out.push_back({.finger = 0, .phase = engine::RawTouch::Up, .position = tapAt_});
  tapping_ = false;
  visit_.goldAfter = UserModel::Instance().Gold();
  // Time is counted in polled frames at a nominal 60 per second, so 600 frames give 10 s.
  visit_.seconds = static_cast<float>(frames_) / kFps;
  visits_.push_back(visit_);
  engine::Log::Info("autoplay room at level id " + std::to_string(visit_.levelId) + ": " +
                    (visit_.pad.empty() ? std::string("nothing to pay for") : "paid at " + visit_.pad) +
                    ", gold " + std::to_string(visit_.goldBefore) + " -> " +
                    std::to_string(visit_.goldAfter) + ", left after " + std::to_string(visit_.seconds) +
                    " s");
  step_ = Step::Gone;
  left_ = true;
}

}  // namespace game::autoplay

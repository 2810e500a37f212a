#include "game/autoplay/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/autoplay/PanelTapper.h"
#include "game/autoplay/Steering.h"
#include "game/autoplay/StoryPilot.h"
#include "game/autoplay/TrackSight.h"
#include "game/boot/GMSettings.h"
#include "game/level/GameController.h"
#include "game/profile/UserModel.h"
#include "game/runner/Player.h"

namespace game::autoplay {
namespace {

constexpr float kLookRange = 16;      // units ahead the pilot reads (farther things weigh next to nothing)
constexpr int kSettleFrames = 20;     // a person looks at the level a moment before touching
constexpr int kLingerFrames = 30;     // frames after the end before the pilot is done
constexpr float kLateralGain = 5;     // 1/s: how hard the finger chases the chosen line
constexpr float kFingerEdge = 0.12f;  // fraction of the screen width kept free at either side
constexpr int kReadFrames = 15;       // a person reads a result panel a moment before tapping

Player* CurrentRunner() {
  GameController* gc = GameController::ins();
  return gc ? dynamic_cast<Player*>(gc->runner()) : nullptr;
}

bool InsideTrigger(const Player& runner, const char* tag, float radius) {
  auto hits =
      engine::Physics::OverlapSphere(runner.transform().position() + engine::math::kUp, radius,
                                     engine::Physics::kAllLayers, engine::QueryTriggerInteraction::Only);
  return std::any_of(hits.begin(), hits.end(), [tag](engine::Collider* c) {
    return c && c->isTrigger && c->gameObject().CompareTag(tag);
  });
}

}  // namespace

Autopilot::Autopilot(AutopilotStyle style)
    : style_(style), rng_(style.seed), handRun_(style.sloppy, style.seed) {}

float Autopilot::MaxLateral() const { return style_.sloppy ? 3.0f : 4.5f; }

float Autopilot::Chance() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_); }

void Autopilot::Touch(engine::RawTouch::Phase phase, std::vector<engine::RawTouch>& out) {
  out.push_back({.finger = 0, .phase = phase, .position = finger_});
  fingerDown_ = phase != engine::RawTouch::Up;
}

bool Autopilot::MayLift() const {
  // With the developer's lift-to-win setting a lifted finger would end the level.
  const GMSettings* settings = GMSettings::Instance();
  return !(settings && settings->isMouseUpGameOver);
}

void Autopilot::StartRun(std::vector<engine::RawTouch>& out) {
  waitFrames_ = 0;
  // Low in the middle of the screen: on the track, clear of the HUD's buttons.
  finger_ = engine::Vec2(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.35f);
  Touch(engine::RawTouch::Down, out);
  haveTarget_ = false;
  decideIn_ = 0;
}

void Autopilot::LetGo(std::vector<engine::RawTouch>& out) {
  if (fingerDown_) Touch(engine::RawTouch::Up, out);
}

void Autopilot::Poll(int /*frame*/, double /*unscaledTime*/, std::vector<engine::RawTouch>& out) {
  if (done_) return;
  // A side mode is up: its own pilot plays it.
  if (vacuum_.Poll(out) || runScene_.Poll(out) || handRun_.Poll(out)) {
    LeftForSideMode();
    return;
  }
  GameController* gc = GameController::ins();
  Player* runner = CurrentRunner();
  if (!gc || !runner) return;
  if (!levelBegun_) BeginLevel();
  if (outcome_ != Outcome::Playing && style_.levels > 0) {
    AtPanels(*runner, out);
    return;
  }
  if (outcome_ != Outcome::Playing) {
    LetGo(out);
    done_ = ++afterEnd_ >= kLingerFrames;
    return;
  }
  if (room_.Active(*gc, *runner)) {
    room_.Poll(*gc, *runner, out);
    fingerDown_ = false;  // the room pilot lifts its finger before it leaves
    return;
  }
  if (AtStory(runner->gameObject().world(), out)) return;  // an episode after leaving the room
  if (runner->IsWin() || runner->IsDead()) {
    outcome_ = runner->IsWin() ? Outcome::Won : Outcome::Died;
    (runner->IsWin() ? level_.won : level_.died) = true;
    LetGo(out);
    return;
  }
  const auto state = gc->GetState();
  if (state == GameController::GameState::None && !fingerDown_ &&
      signPilot_.Poll(gc->gameObject().world(), out)) {
    waitFrames_ = 0;
    return;
  }
  if (state == GameController::GameState::None) {
    if (!fingerDown_ && shops_.Poll(runner->gameObject().world(), out)) return;
    if (!fingerDown_ && ++waitFrames_ >= kSettleFrames) StartRun(out);
    return;
  }
  if (state != GameController::GameState::Gaming) return;
  if (runner->m_state == Actor::State::Idle) {
    // Stopped mid-level (a stand or a continue): only a fresh touch starts it again.
    if (fingerDown_ && MayLift()) LetGo(out);
    if (!fingerDown_ && ++waitFrames_ >= kSettleFrames) StartRun(out);
    return;
  }
  if (ChooseAtBed(*runner, out)) return;
  if (!fingerDown_) {
    StartRun(out);
    return;
  }
  if (!reachedFinish_ && InsideTrigger(*runner, "Finish", 0.5f)) reachedFinish_ = true;
  Steer(*runner, out);
}

bool Autopilot::ChooseAtBed(Player& runner, std::vector<engine::RawTouch>& out) {
  // The bed holds the runner (boarding, shielded, not in a tape) until an action is chosen.
  const bool seated = chosenAction_ == 0 && runner.m_state == Actor::State::Boarding && !runner.isRoll &&
                      runner.IsSheildTouch() && InsideTrigger(runner, "Bed", 1.5f);
  if (!seated) {
    bedFrames_ = 0;
    return chosenAction_ != 0;
  }
  const int think = style_.sloppy ? 60 : 30;
  ++bedFrames_;
  // The dance is the one that pays the win's gold; a sloppy player stops the pointer anywhere.
  const int wanted = style_.sloppy ? 0 : 1;
  TapChooser(runner.gameObject().world(), bedFrames_ >= think, wanted, out);
  return true;
}

void Autopilot::Decide(Player& runner) {
  const engine::Transform& tf = runner.transform();
  SteeringInput in;
  in.forwardSpeed = std::max(0.5f, runner.speed);
  in.lateralSpeed = MaxLateral();
  if (auto road = RoadAround(tf)) {
    in.roadLeft = road->left, in.roadRight = road->right;
  } else if (haveTarget_) {
    return;  // in the air: keep the line chosen on the ground
  }
  in.seen = LookAhead(tf, kLookRange, &runner);
  float offset = ChooseOffset(in);
  if (style_.sloppy) {
    // Misreads the track now and then and heads somewhere else on the road.
    if (Chance() < 0.4f) {
      float lo = in.roadLeft + 0.5f, hi = in.roadRight - 0.5f;
      offset = lo < hi ? lo + (hi - lo) * Chance() : 0.0f;
    }
  }
  target_ = tf.TransformPoint(engine::Vec3(offset, 0, 0));
  haveTarget_ = true;
  // A decent player looks every few frames; a sloppy one reacts a third to nearly a second late.
  decideIn_ = style_.sloppy ? 20 + static_cast<int>(Chance() * 30) : 4;
}

void Autopilot::Steer(Player& runner, std::vector<engine::RawTouch>& out) {
  if (--decideIn_ <= 0) Decide(runner);
  if (!haveTarget_) return;
  const float width = static_cast<float>(engine::Screen::width());
  const float lo = width * kFingerEdge, hi = width * (1 - kFingerEdge);
  // Where lifting would win the level, the thumb holds on at the edge instead.
  const bool mayLift = MayLift();
  if (mayLift && (finger_.x < lo || finger_.x > hi)) {
    // Out of room for the thumb: lift it and put it back in the middle next frame.
    LetGo(out);
    return;
  }
  float offset = runner.transform().InverseTransformPoint(target_).x;
  const float maxLateral = MaxLateral();
  float v = std::clamp(kLateralGain * offset, -maxLateral, maxLateral);
  if (style_.sloppy) v *= 0.7f + 0.6f * Chance();
  // The drag that makes the runner's steering add up to a sideways speed of v.
  const float fixedDt = engine::Time::fixedDeltaTime(), frameDt = std::max(1e-4f, engine::Time::deltaTime());
  const float sensitivity = std::max(1e-4f, runner.touchSensitivity);
  float reference = v * frameDt / (sensitivity * fixedDt * fixedDt);
  float pixels = reference * width / Player::kReferenceWidth;
  ++steeringFrames_;
  float x = mayLift ? finger_.x + pixels : std::clamp(finger_.x + pixels, lo, hi);
  if (std::abs(x - finger_.x) < 0.01f) return;
  finger_.x = x;
  Touch(engine::RawTouch::Move, out);
}

void Autopilot::BeginLevel() {
  levelBegun_ = true;
  shops_.NewLevel();
  level_ = {};
  level_.levelId = UserModel::Instance().LevelId();
  level_.goldBefore = UserModel::Instance().Gold();
}

void Autopilot::LeftForSideMode() {
  if (inSideMode_ || !levelBegun_) return;
  inSideMode_ = true;
  level_.goldAfter = UserModel::Instance().Gold();
  level_.sideMode = engine::World::Current() ? engine::World::Current()->activeScene().name() : "";
}

void Autopilot::EndLevel() {
  if (inSideMode_) {
    level_.sideModeGold = UserModel::Instance().Gold() - level_.goldAfter;
    inSideMode_ = false;
  } else {
    level_.goldAfter = UserModel::Instance().Gold();
  }
  levels_.push_back(level_);
  levelBegun_ = false;
  done_ = static_cast<int>(levels_.size()) >= style_.levels;
  ResumeRun();
}

void Autopilot::ResumeRun() {
  outcome_ = Outcome::Playing;
  reviving_ = false;
  waitFrames_ = decideIn_ = 0;
  haveTarget_ = false;
  reachedFinish_ = false;
  bedFrames_ = chosenAction_ = 0;
}

void Autopilot::AtPanels(Player& runner, std::vector<engine::RawTouch>& out) {
  if (tapping_) {
    tapping_ = false;
    Touch(engine::RawTouch::Up, out);
    return;
  }
  if (fingerDown_) {
    LetGo(out);
    return;
  }
  if (TapStory(runner.gameObject().world(), out)) return;
  std::optional<PanelSight> sight = LookAtPanels(runner.gameObject().world());
  if (!sight) {
    panelSeen_ = false;
    // No panel and the run over: the next level (or the same one again) is being set up.
    if (runner.IsWin() || runner.IsDead() || StoryPilot::StoryUp(runner.gameObject().world())) return;
    if (reviving_) {
      ResumeRun();
    } else {
      EndLevel();
    }
    return;
  }
  if (!panelSeen_ || sight->kind != panelKind_) {  // a panel can follow another without a gap
    panelSeen_ = true;
    panelKind_ = sight->kind;
    panelRoll_ = Chance();
    panelFrames_ = 0;
    level_.goldAtPanel = UserModel::Instance().Gold();
  }
  if (++panelFrames_ < kReadFrames) return;
  PanelTap tap = ChooseTap(sight->kind, sight->live,
                           {.sloppy = style_.sloppy, .roll = panelRoll_, .revivedThisLevel = level_.revived});
  if (tap == PanelTap::None) return;
  finger_ = tap == PanelTap::Next ? sight->next : tap == PanelTap::Sure ? sight->sure : sight->cancel;
  Touch(engine::RawTouch::Down, out);
  tapping_ = true;
  if (sight->kind == PanelKind::Settle) {
    level_.settleTotal = sight->total;
    level_.watchedAd = tap == PanelTap::Sure;
  } else if (sight->kind == PanelKind::Fail) {
    reviving_ = tap == PanelTap::Sure;
    (reviving_ ? level_.revived : level_.gaveUp) = true;
  }
}

}  // namespace game::autoplay

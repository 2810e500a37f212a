// The autopilot on the shipped main scene, in process: it starts level 1 with a tap, keeps the
// runner on the road through the corner to the finish, and plays the same run twice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Screen.h"
#include "engine/core/TypeOf.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/GameTypes.h"
#include "game/autoplay/Autopilot.h"
#include "game/autoplay/RunnerStateHash.h"
#include "game/boot/GMSettings.h"
#include "game/boot/LoadManager.h"
#include "game/level/FindSeam.h"
#include "game/level/GameController.h"
#include "game/level/Level.h"
#include "game/level/LevelSeams.h"
#include "game/profile/UserModel.h"
#include "game/results/Settle.h"
#include "game/runner/Door.h"
#include "game/runner/Player.h"
#include "game/skins/UIUnlockPropBar.h"
#include "game/story/UIActionSelector.h"
#include "tests/support/BuiltContent.h"
#include "tests/support/GameTestContext.h"

namespace {

using game::autoplay::Autopilot;
using game::autoplay::AutopilotStyle;
using game::autoplay::Outcome;

class AutopilotPlay : public ::testing::Test {
 protected:
  AutopilotPlay() { game::RegisterGameTypes(engine::TypeRegistry::Global()); }
  void SetUp() override { FURRUN_NEED_BUILT_CONTENT("tables/LevelCfg.bytes"); }

  /// A fresh run of the main scene with a pilot of `style` feeding the finger input.
  Autopilot* Start(AutopilotStyle style = {}) {
    ctx = std::make_unique<testing_support::GameTestContext>();
    auto owned = std::make_unique<Autopilot>(style);
    Autopilot* pilot = owned.get();
    engine::InputSystem::Current()->AddSource(std::move(owned));
    auto loaded = ctx->LoadScene("GameScene");
    EXPECT_TRUE(loaded.ok()) << loaded.error();
    return pilot;
  }
  /// Steps (up to ten seconds) until the pilot's tap has started the level.
  bool StepUntilGaming() {
    for (int i = 0; i < 600; ++i) {
      ctx->Step();
      game::GameController* gc = game::GameController::ins();
      if (gc && gc->GetState() == game::GameController::GameState::Gaming) return true;
    }
    return false;
  }
  game::Player* Runner() {
    game::GameController* gc = game::GameController::ins();
    return gc ? dynamic_cast<game::Player*>(gc->runner()) : nullptr;
  }

  std::unique_ptr<testing_support::GameTestContext> ctx;
};

TEST_F(AutopilotPlay, TapsToStartAndWinsLevelOneOnTheRoad) {
  Autopilot* pilot = Start();
  ctx->Step(10);
  game::GameController* gc = game::GameController::ins();
  ASSERT_NE(gc, nullptr);
  ASSERT_NE(Runner(), nullptr);
  EXPECT_NE(gc->GetState(), game::GameController::GameState::Gaming) << "no tap before the level is ready";
  float lowest = 0;
  for (int i = 0; i < 60 * 60 && !pilot->Done(); ++i) {
    ctx->Step();
    if (gc->GetState() == game::GameController::GameState::Gaming)
      lowest = std::min(lowest, Runner()->transform().position().y);
  }
  EXPECT_EQ(pilot->outcome(), Outcome::Won);
  EXPECT_TRUE(Runner()->IsWin());
  EXPECT_GT(Runner()->score, Runner()->scoreInit) << "a decent run ends smoother than it started";
  EXPECT_GT(lowest, -0.5f) << "the runner left the road";
  EXPECT_GT(pilot->SteeringFrames(), 100);
}

// Just past an overhead beam the camera looks at the runner through it: the beam fades while it is
// in the way and comes back once the runner is well clear.
struct Beam {
  int level;
  const char* name;  // the first renderer of this name in the level
};
class AutopilotBeam : public AutopilotPlay, public ::testing::WithParamInterface<Beam> {};

TEST_P(AutopilotBeam, FadesOnlyWhileItHidesTheRunner) {
  const Beam beamCase = GetParam();
  ctx = std::make_unique<testing_support::GameTestContext>();
  game::UserModel::Instance().SetLevelId(beamCase.level - 1);
  auto owned = std::make_unique<Autopilot>();
  Autopilot* pilot = owned.get();
  engine::InputSystem::Current()->AddSource(std::move(owned));
  ASSERT_TRUE(ctx->LoadScene("GameScene").ok());
  ASSERT_TRUE(StepUntilGaming());
  engine::GameObject* beam = nullptr;
  for (auto* r : ctx->world().FindObjectsOfType<engine::MeshRenderer>()) {
    if (!beam && r->gameObject().name() == beamCase.name) beam = &r->gameObject();
  }
  ASSERT_NE(beam, nullptr) << "level " << beamCase.level << " has no " << beamCase.name;
  auto alpha = [&] { return beam->GetComponent<engine::MeshRenderer>()->materials()[0]->color().a; };
  const engine::Transform& frame = *beam->transform().parent();
  const float beamZ = beam->transform().localPosition().z;
  bool fadedBehind = false, fadedAhead = false, clearLater = false;
  for (int i = 0; i < 60 * 90 && !pilot->Done(); ++i) {
    ctx->Step();
    float past = frame.InverseTransformPoint(Runner()->transform().position()).z - beamZ;
    bool faded = alpha() < 1;
    if (past < 0) fadedAhead |= faded;
    if (past > 0 && past < 9) fadedBehind |= faded;
    const float away = glm::distance(Runner()->transform().position(), beam->transform().position());
    if (past > 0 && away > 14) clearLater |= !faded;
  }
  EXPECT_TRUE(fadedBehind) << "the beam never faded while the runner was just past it";
  EXPECT_FALSE(fadedAhead) << "the beam faded before the runner reached it";
  EXPECT_TRUE(clearLater) << "the beam stayed faded";
}

INSTANTIATE_TEST_SUITE_P(Shipped, AutopilotBeam,
                         ::testing::Values(Beam{1, "Arch Top"}, Beam{1, "lintel"}, Beam{16, "Lintel"},
                                           Beam{23, "Slide Start Banner"}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::erase(name, ' ');
                           return name + "OfLevel" + std::to_string(info.param.level);
                         });

TEST_F(AutopilotPlay, PlaysOnPastTheNewSkinOffer) {
  // Winning the tenth level fills the unlock bar, which offers its skin before the settlement.
  ctx = std::make_unique<testing_support::GameTestContext>();
  game::UserModel::Instance().SetLevelId(9);
  auto owned = std::make_unique<Autopilot>(AutopilotStyle{.levels = 2});
  Autopilot* pilot = owned.get();
  engine::InputSystem::Current()->AddSource(std::move(owned));
  ASSERT_TRUE(ctx->LoadScene("GameScene").ok());
  bool offered = false;
  for (int i = 0; i < 60 * 240 && pilot->Levels().size() < 2; ++i) {
    ctx->Step();
    for (auto* bar : ctx->world().FindObjectsOfType<game::UIUnlockPropBar>())
      offered |= !bar->gameObject().GetComponentInParent<game::Settle>();
  }
  EXPECT_TRUE(offered) << "the tenth level's win offers a skin";
  ASSERT_EQ(pilot->Levels().size(), 2u) << "the pilot stopped at the offer";
  EXPECT_EQ(pilot->Levels()[0].levelId, 9);
  EXPECT_TRUE(pilot->Levels()[0].won);
  EXPECT_EQ(pilot->Levels()[1].levelId, 10);
}

// Every shipped level can be won by a decent player: the pilot wins each one (one test per row, so
// they run side by side and a lost level names itself).
class AutopilotLevel : public AutopilotPlay, public ::testing::WithParamInterface<int> {};

TEST_P(AutopilotLevel, WinsTheShippedLevel) {
  const int row = GetParam();
  ctx = std::make_unique<testing_support::GameTestContext>();
  ASSERT_LE(row, game::Level::GetLevelCfgCount()) << "the shipped table has fewer levels";
  game::UserModel::Instance().SetLevelId(row - 1);
  auto owned = std::make_unique<Autopilot>();
  Autopilot* pilot = owned.get();
  engine::InputSystem::Current()->AddSource(std::move(owned));
  ASSERT_TRUE(ctx->LoadScene("GameScene").ok());
  for (int i = 0; i < 60 * 90 && !pilot->Done(); ++i) ctx->Step();
  game::GameController* gc = game::GameController::ins();
  ASSERT_NE(gc, nullptr);
  ASSERT_TRUE(gc->levelCur) << "level " << row;
  EXPECT_EQ(gc->levelCur->levelCfg->id, row);
  EXPECT_EQ(pilot->outcome(), Outcome::Won)
      << "level " << row << ": " << game::autoplay::CurrentRunnerStateText();
}

INSTANTIATE_TEST_SUITE_P(Shipped, AutopilotLevel, ::testing::Range(1, 31));

// A death area in the runner's lane and a razor off to the side, at two screen sizes (drags are
// measured on a 720-wide screen, so the pilot's steering must not depend on the window).
class AutopilotDodge : public AutopilotPlay, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  ~AutopilotDodge() override { engine::Screen::SetSize(540, 960); }
};

TEST_P(AutopilotDodge, StepsAroundADeathAreaAndTakesTheRazorBeside) {
  engine::Screen::SetSize(GetParam().first, GetParam().second);
  Autopilot* pilot = Start();
  ASSERT_TRUE(StepUntilGaming()) << "the level never started";
  game::Player* runner = Runner();
  const int score = runner->score;
  auto place = [&](const char* name, const char* tag, engine::Vec3 at, engine::Vec3 size) {
    engine::GameObject* go = ctx->Make(name);
    go->SetTag(tag);
    go->transform().SetPosition(runner->transform().TransformPoint(at));
    go->transform().SetRotation(runner->transform().rotation());
    go->AddComponent<engine::BoxCollider>([&](engine::BoxCollider& c) {
      c.isTrigger = true;
      c.size = size;
    });
    return engine::Ref<engine::GameObject>(go);
  };
  place("death", "DieArea", {0, 0.5f, 7}, {1.4f, 1, 0.8f});
  auto razor = place("razor", "Razor", {1.6f, 0.5f, 11}, {0.5f, 1, 0.5f});
  ctx->Step(150);
  EXPECT_FALSE(runner->IsDead());
  EXPECT_NE(pilot->outcome(), Outcome::Died);
  EXPECT_FALSE(razor.alive()) << "the razor was not picked up";
  EXPECT_EQ(runner->score, score + runner->razorFurPer);
}

// A two-way door whose right half removes fur: the pilot runs through that half.
TEST_P(AutopilotDodge, RunsThroughTheRemovingHalfOfADoor) {
  engine::Screen::SetSize(GetParam().first, GetParam().second);
  Start();
  ASSERT_TRUE(StepUntilGaming()) << "the level never started";
  game::Player* runner = Runner();
  const int score = runner->score;
  engine::GameObject* door = ctx->Make("door");
  door->transform().SetPosition(runner->transform().TransformPoint({0, 0, 9}));
  door->transform().SetRotation(runner->transform().rotation());
  door->AddComponent<game::Door>([](game::Door& d) { d.isLeftGreen = false; });
  for (auto [name, x] : {std::pair{"doorwayLeft", -1.5f}, std::pair{"doorwayRight", 1.5f}}) {
    engine::GameObject* half = ctx->Make(name, door);
    half->SetTag("Doorway");
    half->transform().SetLocalPosition({x, 1, 0});
    half->AddComponent<engine::BoxCollider>([](engine::BoxCollider& c) {
      c.isTrigger = true;
      c.size = {2.9f, 2, 0.4f};
    });
  }
  engine::Ref<engine::GameObject> doorRef(door);
  ctx->Step(150);
  EXPECT_FALSE(doorRef.alive()) << "the door was never touched";
  EXPECT_EQ(runner->score, score + runner->doorFurPer);
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, AutopilotDodge,
                         ::testing::Values(std::pair{540, 960}, std::pair{1080, 2160}));

// A bed across the road ahead: the chooser shows, the runner sits and waits, the pilot stops the
// swinging pointer over the dance with a tap on the stop button, and the run is won.
TEST_F(AutopilotPlay, StopsTheChoosersPointerOnTheDanceAtTheBed) {
  Autopilot* pilot = Start();
  ASSERT_TRUE(StepUntilGaming()) << "the level never started";
  auto* chooser = dynamic_cast<game::UIActionSelector*>(game::FindSeam<game::ActionSelector>(ctx->world()));
  ASSERT_NE(chooser, nullptr) << "the main scene has its chooser";
  game::Player* runner = Runner();
  engine::GameObject* bed = ctx->Make("Bed");
  bed->SetTag("Bed");
  bed->transform().SetPosition(runner->transform().TransformPoint({0, 1, 4}));
  bed->transform().SetRotation(runner->transform().rotation());
  bed->AddComponent<engine::BoxCollider>([](engine::BoxCollider& c) {
    c.isTrigger = true;
    c.size = {6, 2, 1};
  });
  ctx->Make("SitdownPoint", bed)->transform().SetLocalPosition({0, -1, 1});

  int seatedFrames = 0, shownFrames = 0;
  for (int i = 0; i < 600 && !pilot->Done(); ++i) {
    ctx->Step();
    if (runner->m_state == game::Actor::State::Boarding) ++seatedFrames;
    if (chooser->chooser->activeInHierarchy()) ++shownFrames;
  }
  EXPECT_GE(shownFrames, 20) << "the pilot stopped the pointer before it had looked";
  EXPECT_GE(seatedFrames, 20);
  EXPECT_FALSE(chooser->stopButton->IsInteractable()) << "the stop button was pressed";
  EXPECT_EQ(pilot->ChosenAction(), 1);
  EXPECT_EQ(pilot->outcome(), Outcome::Won);
  EXPECT_TRUE(runner->IsWin());
}

// Stopped in place mid-level, the runner waits for a new touch: the pilot lifts its finger and taps.
TEST_F(AutopilotPlay, TouchesAgainAfterTheRunnerIsStopped) {
  Start();
  ASSERT_TRUE(StepUntilGaming()) << "the level never started";
  ctx->Step(30);
  game::Player* runner = Runner();
  runner->Stand();
  ctx->Step(2);
  EXPECT_EQ(runner->m_state, game::Actor::State::Idle);
  ctx->Step(60);
  EXPECT_EQ(runner->m_state, game::Actor::State::Running);
}

TEST_F(AutopilotPlay, TheSameStyleAndSeedPlayTheSameRun) {
  auto play = [this](AutopilotStyle style) {
    Start(style);
    ctx->Step(540);
    std::string text = game::autoplay::CurrentRunnerStateText();
    ctx.reset();
    return text;
  };
  std::string decent = play({});
  EXPECT_NE(decent.find(" game 2"), std::string::npos) << decent;
  EXPECT_EQ(play({}), decent);
  std::string seeded = play({.sloppy = true, .seed = 5});
  EXPECT_EQ(play({.sloppy = true, .seed = 5}), seeded);
  EXPECT_NE(play({.sloppy = true, .seed = 6}), seeded);
}

}  // namespace

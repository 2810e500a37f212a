// The tools that stop the runner for a short scene: the foam door and the lint roller.
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"
#include "game/runner/tools/FoamDoor.h"
#include "game/runner/tools/LintRoller.h"
#include "tests/game/tools/ToolFixture.h"

namespace furtest {
namespace {

using State = game::Actor::State;

class FoamDoorTest : public ToolFixture {
 protected:
  /// A door whose stopping point (0.34 behind it) is the runner's own position, so the walk-in is
  /// instant and the times below count from the contact.
  game::FoamDoor* MakeDoor() {
    engine::GameObject* door = w.Make("g_foamdoor");
    door->transform().SetPosition({0, 0, 0.34f});
    door->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) { b.isTrigger = true; });
    return door->AddComponent<game::FoamDoor>();
  }
};

// Counted from the contact, the runner resumes at 0.5 s and the five removals fall at 1.5, 1.6,
// 1.7, 1.8 and 1.9 s. The checks sit between those moments: 0.55 s gives 0, 1.55 s gives 1, 1.65 s
// gives 2 and 2.0 s gives 5.
TEST_F(FoamDoorTest, WashesFiveUnitsAtTenthsOfASecondOnceTheRunnerRunsAgain) {
  MakeToolRunner(0);
  game::FoamDoor* door = MakeDoor();
  w.Step();
  door->OnTriggerEnter(capsule);
  EXPECT_EQ(player->m_state, State::Boarding);
  EXPECT_TRUE(player->IsSheildTouch());
  EXPECT_EQ(door->changeFurCount, 5) << "taken from the runner's foamDoorFurPer";
  Run(0.55f);
  EXPECT_EQ(player->m_state, State::Running) << "the runner resumes after 0.5 s of foam";
  EXPECT_FALSE(player->IsSheildTouch());
  EXPECT_EQ(player->score, 0) << "nothing is washed off yet";
  Run(1);  // 1 s after resuming: the first removal
  EXPECT_EQ(player->score, 1);
  Run(0.1f);
  EXPECT_EQ(player->score, 2);
  Run(0.35f);
  EXPECT_EQ(player->score, 5);
  // Another second with the score still at 5 shows that the removals stop at changeFurCount.
  Run(1);
  EXPECT_EQ(player->score, 5);
  EXPECT_LT(fur->GetFurPer(), 1);
}

TEST_F(FoamDoorTest, RemovalsWaitWhileTheGameIsPausedAndRunAtTheirDelaysAfter) {
  MakeToolRunner(0);
  game::FoamDoor* door = MakeDoor();
  w.Step();
  door->OnTriggerEnter(capsule);
  // The first removal is due 1 s after resuming, so 0.2 s of its delay is left when the pause
  // begins.
  Run(1.3f);                      // resumed 0.8 s ago
  engine::Time::SetTimeScale(0);  // a full-screen ad
  // Run counts frames, not scaled time, so 180 frames pass here while the delays must stand still.
  Run(3);
  EXPECT_EQ(player->score, 0);
  engine::Time::SetTimeScale(1);
  // Game time is now 1.55 s after the contact, just past the first removal. The next 0.4 s reaches
  // 1.95 s, past the fifth at 1.9 s, so the removals keep their spacing and do not all land at
  // once after the pause.
  Run(0.25f);
  EXPECT_EQ(player->score, 1);
  Run(0.4f);
  EXPECT_EQ(player->score, 5);
}

TEST_F(FoamDoorTest, NoRemovalAfterTheDoorIsDestroyed) {
  MakeToolRunner(0);
  game::FoamDoor* door = MakeDoor();
  w.Step();
  door->OnTriggerEnter(capsule);
  // At 1.65 s the removals of 1.5 and 1.6 s are done and three are still pending. Destroying the
  // door must cancel those three although the runner lives on.
  Run(1.5f + 0.15f);
  ASSERT_EQ(player->score, 2);
  w->Destroy(&door->gameObject());
  Run(1);
  EXPECT_EQ(player->score, 2);
}

TEST_F(FoamDoorTest, ABareRunnerRunsThroughAndIsStillCredited) {
  MakeToolRunner(0);
  fur->InitRandomFurCount(0);
  game::FoamDoor* door = MakeDoor();
  w.Step();
  door->OnTriggerEnter(capsule);
  EXPECT_EQ(player->m_state, State::Running);
  EXPECT_EQ(player->score, 5);
  // The contact is handed over directly, so the disabled collider cannot stop it; the door itself
  // has to remember that it is spent.
  door->OnTriggerEnter(capsule);
  EXPECT_EQ(player->score, 5) << "spent";
  EXPECT_FALSE(door->GetComponent<engine::BoxCollider>()->enabled());
}

class LintRollerTest : public ToolFixture {
 protected:
  // The roller's own box is the one the runner touches, while the child zone, listed in
  // boxColliders, bounds the fur to be lifted. With zoneHalf 5 the zone is 10 across and takes in
  // the whole body.
  game::LintRoller* MakeRoller(float zoneHalf) {
    engine::GameObject* roller = w.Make("g_lintroller");
    roller->transform().SetPosition({0, 0, -0.1f});
    roller->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) { b.isTrigger = true; });
    engine::GameObject* zone = w.Make("zone", roller);
    auto* box = zone->AddComponent<engine::BoxCollider>([&](engine::BoxCollider& b) {
      b.isTrigger = true;
      b.size = engine::Vec3(2 * zoneHalf);
    });
    return roller->AddComponent<game::LintRoller>([&](game::LintRoller& r) { r.boxColliders = {box}; });
  }
};

TEST_F(LintRollerTest, RollsOnceCreditingTheFurItLiftedAndLetsTheRunnerGo) {
  MakeToolRunner(0);
  game::LintRoller* roller = MakeRoller(5);
  w.Step();
  roller->OnTriggerEnter(capsule);
  EXPECT_EQ(player->m_state, State::Boarding);
  Run(0.1f);
  EXPECT_TRUE(roller->IsRolling());
  EXPECT_FALSE(fur->IsHaveFur()) << "the zone covers the whole body";
  EXPECT_EQ(player->score, 0) << "credited when the roll ends";
  Run(1);
  EXPECT_FALSE(roller->IsRolling());
  EXPECT_EQ(player->m_state, State::Running);
  EXPECT_FALSE(body->isKinematic);
  EXPECT_EQ(player->score, 45);
  EXPECT_FALSE(engine::tween::IsTweening(roller)) << "the roll has ended";

  // The fur is refilled so that a second roll would have something to lift and would show up in
  // both checks below.
  fur->InitRandomFurCount(1);
  roller->OnTriggerEnter(capsule);
  Run(1.5f);
  EXPECT_FLOAT_EQ(fur->GetFurPer(), 1) << "a roller works once";
  EXPECT_EQ(player->score, 45);
}

// Unlike the foam door, which credits a bare runner its five units, the roller is used up and
// credits nothing.
TEST_F(LintRollerTest, ABareRunnerSpendsItWithoutAScene) {
  MakeToolRunner(0);
  fur->InitRandomFurCount(0);
  game::LintRoller* roller = MakeRoller(5);
  w.Step();
  roller->OnTriggerEnter(capsule);
  EXPECT_EQ(player->m_state, State::Running);
  EXPECT_TRUE(roller->IsSpent());
  EXPECT_EQ(player->score, 0);
}

TEST_F(LintRollerTest, ARunnerAlreadyInAnotherSceneIsIgnored) {
  MakeToolRunner(0);
  game::LintRoller* roller = MakeRoller(5);
  w.Step();
  // The fur is still full, so the Boarding state alone is what makes the roller ignore this
  // contact. It stays unspent and can still work on a later one.
  player->SetState(State::Boarding);
  roller->OnTriggerEnter(capsule);
  EXPECT_FALSE(roller->IsSpent());
  Run(1.5f);
  EXPECT_FLOAT_EQ(fur->GetFurPer(), 1);
}

}  // namespace
}  // namespace furtest

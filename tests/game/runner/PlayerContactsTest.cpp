// The contact rules by tag: when they apply at all, two-way doors, reward doors, the finish, tapes,
// springs, coins, death areas, obstacles and landing.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "game/runner/Door.h"
#include "game/runner/Tape.h"
#include "tests/game/runner/ContactFixture.h"

namespace {

using game::Actor;
using game::Player;
using runnertest::ContactFixture;

struct IgnoredCase {
  const char* what;
  Actor::State state;
  int gameState;
};

// gtest builds a new fixture for each row, so nothing carries over between rows, unlike in the
// tests below that loop over cases with one player.
class IgnoredContacts : public ContactFixture, public ::testing::WithParamInterface<IgnoredCase> {};

// Two rows block contact by the runner's state and two by the level's state. Either reason alone
// must be enough, so the other value in each row is one that would allow contact.
TEST_P(IgnoredContacts, TouchNothingOnTheTrack) {
  const IgnoredCase& c = GetParam();
  gameState = c.gameState;
  p->SetState(c.state);
  // A score above zero lets a wrong loss show up as well as a wrong gain.
  p->SetScore(20);
  const float fur = p->furManager->GetFurPer();
  for (const char* tag : {"Razor", "FurHeap", "Paste", "ShoppingCart", "DieArea", "Spring", "Dollar"}) {
    engine::BoxCollider* t = Trigger(tag);
    // The callback is called directly, so the outcome can be checked at once without a physics
    // step.
    p->OnTriggerEnter(t);
    EXPECT_FALSE(t->gameObject().isDestroying()) << tag;
  }
  EXPECT_EQ(p->score, 20);
  // The exact float comparison is intended: fur that was left alone has the identical value.
  EXPECT_EQ(p->furManager->GetFurPer(), fur);
  EXPECT_EQ(p->m_state, c.state);
  EXPECT_EQ(Tip(1), nullptr);
  EXPECT_EQ(Tip(2), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    States, IgnoredContacts,
    ::testing::Values(IgnoredCase{"won", Actor::State::Win, Player::kGameGaming},
                      IgnoredCase{"dead", Actor::State::Dead, Player::kGameGaming},
                      IgnoredCase{"level not started", Actor::State::Running, Player::kGameNone},
                      IgnoredCase{"level over", Actor::State::Running, Player::kGameEnd}),
    [](const auto& info) {
      // gtest allows just letters, digits and underscores in these names, so "level not started"
      // becomes "level_not_started". The cast is needed because isalnum is undefined for negative
      // char values.
      std::string n = info.param.what;
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

TEST_F(ContactFixture, ATwoWayDoorActsOnceAndGoesWholeEvenWhenBothHalvesAreTouchedInOneStep) {
  struct Case {
    bool isLeftGreen;
    bool touchLeft;
    int score;
    const char* tip;
  };
  // The first half touched decides: the green one gives 20 + 7 = 27, the other 20 - 7 = 13. So 27
  // is expected exactly where isLeftGreen equals touchLeft.
  for (Case c : {Case{true, true, 27, "+7"}, Case{true, false, 13, "-7"}, Case{false, true, 13, "-7"},
                 Case{false, false, 27, "+7"}}) {
    // One player serves all four rows, so score and fur are put back first. Half fur leaves room
    // for a change in both directions.
    p->SetScore(20);
    p->furManager->InitRandomFurCount(0.5f);
    engine::BoxCollider *left = nullptr, *right = nullptr;
    game::Door* door = TwoWayDoor(c.isLeftGreen, &left, &right);
    w.Step();
    // A runner straddling the middle meets both halves in the same physics step.
    p->OnTriggerEnter(c.touchLeft ? left : right);
    // This touch must change nothing. If the second half also acted, 27 would drop back to 20 and
    // 13 would rise to 20.
    p->OnTriggerEnter(c.touchLeft ? right : left);
    EXPECT_EQ(p->score, c.score) << "left green " << c.isLeftGreen << ", touched left " << c.touchLeft;
    // A rising score goes with removed fur (key 2), a falling one with grown fur (key 1).
    EXPECT_EQ(Tip(c.score > 20 ? 2 : 1)->text, c.tip);
    EXPECT_TRUE(door->gameObject().isDestroying());
    w.RunFor(1.5f);  // lets the door go and the tips travel apart
  }
}

TEST_F(ContactFixture, RewardDoorsOpenByScoreAndTheFirstClosedOneEndsTheRun) {
  // The list runs from the last door to the first: door n needs entry 4 - n, counted from 0. A
  // score of 22 passes door 1 (10) and door 2 (20) but not door 3 (25).
  p->openRewardDoorConditions = {30, 25, 20, 10};
  p->SetScore(22);
  std::vector<engine::BoxCollider*> doors;
  for (int n = 1; n <= 4; ++n)
    doors.push_back(Trigger("RewardDoor", {0, 1, 40 + 3.0f * n}, nullptr, "door" + std::to_string(n)));
  p->OnTriggerEnter(doors[0]);
  EXPECT_EQ(game::DataManager::GoldMult(), 1) << "door 1 needs entry 3 (10)";
  EXPECT_FALSE(barHolder->activeSelf()) << "the bar goes at the first door";
  EXPECT_EQ(p->cameraFollowOffsetTo, engine::Vec3(0, 2.68f, -7));
  EXPECT_EQ(p->m_state, Actor::State::Running);
  w.RunFor(0.6f);
  EXPECT_FALSE(doors[0]->gameObject().activeSelf()) << "an opened door's trigger is hidden after 0.5 s";
  p->OnTriggerEnter(doors[1]);
  EXPECT_EQ(game::DataManager::GoldMult(), 2);
  EXPECT_FLOAT_EQ(p->Audio(game::RunnerSound::RewardDoor)->pitch, 1.15f) << "each door sounds higher";
  p->OnTriggerEnter(doors[2]);
  EXPECT_EQ(p->m_state, Actor::State::Win) << "door 3 needs 25";
  // winType matches the number of doors opened, here 2.
  EXPECT_FLOAT_EQ(AnimatorFloat("winType"), 2);
  EXPECT_EQ(game::DataManager::GoldMult(), 2) << "the multiplier of the last opened door stays";
  // The pending sum is 100 although the multiplier is already 2, so the multiplier is not yet
  // worked into it.
  EXPECT_EQ(game::DataManager::LevelWaitToGainGold(), 100) << "winning pays 100 pending gold";
}

// A score of 31 passes the highest threshold, 30. The four touches follow each other with no step
// between them, so opening a door must not depend on the previous one having finished.
TEST_F(ContactFixture, AllFourRewardDoorsOpenForAHighScorePayFiveTimesAndWinBehindTheLast) {
  p->openRewardDoorConditions = {30, 25, 20, 10};
  p->SetScore(31);
  for (int n = 1; n <= 4; ++n)
    p->OnTriggerEnter(Trigger("RewardDoor", {0, 1, 40 + 3.0f * n}, nullptr, "Door" + std::to_string(n)));
  // The multiplier jumps to 5 at the fourth door, while winType below still counts 4.
  EXPECT_EQ(game::DataManager::GoldMult(), 5);
  EXPECT_EQ(p->m_state, Actor::State::Running) << "it runs through the last door";
  w.RunFor(0.6f);
  EXPECT_EQ(p->m_state, Actor::State::Win) << "no door follows the fourth, so the run is won behind it";
  EXPECT_FLOAT_EQ(AnimatorFloat("winType"), 4);
  EXPECT_EQ(game::DataManager::GoldMult(), 5);
}

TEST_F(ContactFixture, ARewardDoorWithoutANumberIsReportedAndDoesNothing) {
  // Zero stands for "no number". Two digits, as in "Door10", count as none too, and the first
  // letter may be upper or lower case.
  EXPECT_EQ(Player::RewardDoorNumber("door3"), 3);
  EXPECT_EQ(Player::RewardDoorNumber("Door10"), 0);
  EXPECT_EQ(Player::RewardDoorNumber("door"), 0);
  EXPECT_EQ(Player::RewardDoorNumber("doorX"), 0);
  testing_support::LogCapture log;
  // With score 0, a door wrongly taken for a closed one would end the run as a win, so staying in
  // Running shows that it was skipped.
  p->SetScore(0);
  p->OnTriggerEnter(Trigger("RewardDoor", {0, 1, 3}, nullptr, "door"));
  EXPECT_EQ(p->m_state, Actor::State::Running) << "no win from a broken door";
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors().front().find("'door'"), std::string::npos) << log.errors().front();
}

TEST_F(ContactFixture, TheFinishPaysByTheDoorThresholdsOnlyInTheRoomVariant) {
  struct Case {
    const char* room;
    int score;
    bool wins;
    int mult;
    float winType;
  };
  // The thresholds are counted as if they were doors: 22 passes two, 26 three and 35 all four,
  // which pays 5. A score of 5 passes none, yet still wins with multiplier 1 and winType 0. In the
  // "Default" room the finish does nothing.
  for (Case c : {Case{"DfO", 22, true, 2, 2}, Case{"DfO", 35, true, 5, 4}, Case{"DfO", 26, true, 3, 3},
                 Case{"DfO", 5, true, 1, 0}, Case{"Default", 22, false, 1, 0}}) {
    // ReInit comes first so that it cannot overwrite the state, thresholds and score set after it.
    // The multiplier is static and would otherwise keep the previous row's value.
    p->ReInit();
    p->SetState(Actor::State::Running);
    game::DataManager::SetGoldMult(1);
    p->openRewardDoorConditions = {30, 25, 20, 10};
    SetRoom(c.room);
    p->SetScore(c.score);
    p->OnTriggerEnter(Trigger("Finish"));
    EXPECT_EQ(p->m_state == Actor::State::Win, c.wins) << c.room << " " << c.score;
    EXPECT_EQ(game::DataManager::GoldMult(), c.mult) << c.room << " " << c.score;
    // The row without a win is left out, since the animator may still hold winType from an earlier
    // row.
    if (c.wins) {
      EXPECT_FLOAT_EQ(AnimatorFloat("winType"), c.winType) << c.score;
    }
  }
}

TEST_F(ContactFixture, APullingTapeReachedBareLetsTheRunnerPassAndStillScores) {
  // With no fur there is nothing for the tape to pull, so no roll starts, but the score still goes
  // from 45 to 50.
  p->furManager->InitRandomFurCount(0);
  p->SetScore(45);
  engine::BoxCollider* t = Trigger("Tape");
  t->gameObject().AddComponent<game::Tape>();
  w.Step();
  p->OnTriggerEnter(t);
  EXPECT_FALSE(p->isRoll);
  EXPECT_EQ(p->m_state, Actor::State::Running);
  EXPECT_EQ(p->score, 50);
  EXPECT_EQ(Tip(2)->text, "+5");
  EXPECT_FALSE(t->enabled()) << "the tape is spent";
}

TEST_F(ContactFixture, ATapeRollTakesOverTheRunnerAndGivesItBackWhenItLeavesTheTape) {
  p->furManager->InitRandomFurCount(0.5f);
  engine::BoxCollider* t = Trigger("Tape", {0, 0.5f, 4});
  engine::GameObject* start = w.Make("start", &t->gameObject());
  start->transform().SetPosition({1, 0, 2});
  // The start point is set in the initializer, so the tape has it from the beginning.
  auto* tape = t->gameObject().AddComponent<game::Tape>(
      [&](game::Tape& tp) { tp.startRollPosTf = &start->transform(); });
  w.Step();
  ASSERT_FALSE(tape->enabled()) << "a tape waits for the runner";
  p->OnTriggerEnter(t);
  EXPECT_TRUE(p->isRoll);
  EXPECT_TRUE(p->IsSheildTouch());
  EXPECT_EQ(p->m_state, Actor::State::Boarding);
  EXPECT_TRUE(tape->enabled()) << "the transfer runs while rolling";
  p->OnTriggerEnter(t);  // a second touch while rolling starts nothing
  // Stops at 0.55 s, when the move to the start point is done but the 0.8 s boarding is not. The
  // next 0.3 s bring the total to 0.85 s, just past it.
  w.RunFor(0.55f);
  EXPECT_NEAR(p->transform().position().x, 1, 0.05f);
  // The runner itself moves to the start point's x, while the model is shifted separately inside
  // it.
  EXPECT_NEAR(p->modelTf->localPosition().x, -1.27f, 0.01f);
  w.RunFor(0.3f);
  EXPECT_EQ(p->m_state, Actor::State::Running) << "rolling along after 0.8 s";
  EXPECT_TRUE(p->Audio(game::RunnerSound::FurPulledMan)->isPlaying()) << "the man's fur-pulled sound";
  // Leaving clears isRoll at once, but the runner goes through Boarding again before it runs. The
  // 0.85 s wait below covers that second phase.
  p->OnTriggerExit(t);
  EXPECT_FALSE(p->isRoll);
  EXPECT_EQ(p->m_state, Actor::State::Boarding);
  w.RunFor(0.85f);
  EXPECT_EQ(p->m_state, Actor::State::Running);
  EXPECT_FALSE(p->IsSheildTouch());
  EXPECT_NEAR(p->modelTf->localPosition().x, 0, 0.01f);
}

TEST_F(ContactFixture, PendingRollAndLandingStepsDieWithReInitAndNeverReviveADeadRunner) {
  p->furManager->InitRandomFurCount(0.5f);
  engine::BoxCollider* t = Trigger("Tape");
  t->gameObject().AddComponent<game::Tape>();
  w.Step();
  p->OnTriggerEnter(t);
  // Called with no time passed since the touch, so the roll's delayed step is still pending. The
  // 1.0 s wait outlasts its 0.8 s, and a surviving step would show as Running instead of Idle.
  p->ReInit();
  w.RunFor(1.0f);
  EXPECT_EQ(p->m_state, Actor::State::Idle) << "the roll's 0.8 s step was cancelled";
  p->SetState(Actor::State::Running);
  p->OnTriggerEnter(t);
  // Death follows the tape touch without a step between them, so a delayed change to Running would
  // fall within the wait below.
  p->OnTriggerEnter(Trigger("DieArea"));
  EXPECT_EQ(p->m_state, Actor::State::Dead);
  w.RunFor(1.0f);
  EXPECT_EQ(p->m_state, Actor::State::Dead);
}

TEST_F(ContactFixture, ASpringThrowsTheRunnerUpOnce) {
  ASSERT_TRUE(p->rig);
  p->OnTriggerEnter(Trigger("Spring"));
  EXPECT_EQ(p->m_state, Actor::State::JumpUp);
  EXPECT_TRUE(p->Audio(game::RunnerSound::Spring)->isPlaying());
  // The impulse shows in the velocity after a physics step, not right after the touch.
  w.Step();
  const float vy = p->rig->velocity().y;
  EXPECT_GT(vy, 3) << "an upward impulse of about upSpeed";
  // Gravity alone makes the upward speed fall, while a second impulse would raise it above vy.
  // That is why the check below asks for less and not for an exact value.
  p->OnTriggerEnter(Trigger("Spring"));
  w.Step();
  EXPECT_LT(p->rig->velocity().y, vy) << "no second impulse while in the air";
}

TEST_F(ContactFixture, ACoinFliesToTheGoldCounterAndADeathAreaKills) {
  engine::BoxCollider* coin = Trigger("Dollar");
  p->OnTriggerEnter(coin);
  // The coin on the track goes at the touch itself and does not wait for any flight on the HUD.
  EXPECT_TRUE(coin->gameObject().isDestroying());
  EXPECT_TRUE(p->Audio(game::RunnerSound::Blip)->isPlaying());
  p->OnTriggerEnter(Trigger("DieArea"));
  EXPECT_EQ(p->m_state, Actor::State::Dead);
  EXPECT_TRUE(p->Audio(game::RunnerSound::DeathMan)->isPlaying()) << "the man's death sound";
  EXPECT_FALSE(barHolder->activeSelf());
}

TEST_F(ContactFixture, FullFurKillsOnlyWhileTheLevelIsPlayed) {
  // The same full fur is kept through both halves, so the level state alone decides. No trigger is
  // touched: the death comes from the world step.
  p->furManager->InitRandomFurCount(1);
  gameState = Player::kGameNone;
  w.Step();
  EXPECT_NE(p->m_state, Actor::State::Dead);
  gameState = Player::kGameGaming;
  w.Step();
  EXPECT_EQ(p->m_state, Actor::State::Dead);
}

TEST_F(ContactFixture, AnObstaclePushesOnlyTheModelSideways) {
  engine::GameObject* block = w.Make("block");
  block->SetTag("Obstacle");
  // The block is 0.5 wide around x 0.3, so its left face is at 0.05. A push of -0.25 takes a model
  // edge at 0.3 back to that face.
  block->transform().SetPosition({0.3f, 1, 0});
  auto* box = block->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
    b.isTrigger = true;
    b.size = {0.5f, 2, 0.5f};
  });
  const engine::Vec3 body = p->transform().position();
  p->OnTriggerStay(box);
  const engine::Vec3 model = p->modelTf->localPosition();
  EXPECT_NEAR(model.x, -0.25f, 0.01f) << "pushed left, out of the block by the overlap";
  EXPECT_EQ(model.y, 0);
  EXPECT_EQ(model.z, 0);
  EXPECT_EQ(p->transform().position(), body) << "the runner's path stays";
  // A push worked out from the runner's unmoved body would add up to about -0.5 here. Staying at
  // -0.25 shows that the model's shifted place is what counts.
  p->OnTriggerStay(box);
  EXPECT_NEAR(p->modelTf->localPosition().x, model.x, 1e-3f) << "clear of the block, nothing more moves";
}

TEST_F(ContactFixture, LandingNeedsTheCollisionRuleAndAGroundProbeHit) {
  engine::GameObject* ground = floor;
  // The collision is built by hand with just its object filled in, so the landing rule may rely on
  // nothing else in it.
  engine::Collision hit;
  hit.gameObject = ground;
  struct Case {
    Actor::State state;
    const char* tag;
    bool lands;
  };
  // The first three rows pair an airborne state with a tag that counts as ground. The fourth has
  // the wrong tag and the fifth the wrong state, so each breaks one condition.
  for (Case c : {Case{Actor::State::Gliding, "Ground", true}, Case{Actor::State::JumpUp, "Lift", true},
                 Case{Actor::State::JumpUp, "Finish", true}, Case{Actor::State::Gliding, "Untagged", false},
                 Case{Actor::State::Boarding, "Ground", false}}) {
    // One player serves all rows: ReInit clears the state left by the last one, and the position
    // is reset because the runner may have moved meanwhile.
    p->ReInit();
    p->transform().SetPosition({0, 0, 0});
    p->SetState(c.state);
    ground->SetTag(c.tag);
    p->OnCollisionEnter(hit);
    w.RunFor(0.2f);
    EXPECT_EQ(p->m_state, c.state) << c.tag << ": not before 0.3 s";
    // Brings the total to 0.35 s, just past the 0.3 s landing delay.
    w.RunFor(0.15f);
    EXPECT_EQ(p->m_state == Actor::State::Running, c.lands) << c.tag << " " << static_cast<int>(c.state);
  }
  p->ReInit();
  // State and tag are those of the first row, which lands; the height of 5 is the one difference,
  // so the missing ground must be what stops it.
  p->transform().SetPosition({0, 5, 0});
  p->SetState(Actor::State::Gliding);
  ground->SetTag("Ground");
  p->OnCollisionEnter(hit);
  w.RunFor(0.35f);
  EXPECT_NE(p->m_state, Actor::State::Running) << "a bump with no ground under the feet is no landing";
}

TEST_F(ContactFixture, AGlideBackOntoGroundStillTouchedLandsOnTheLastingContact) {
  engine::Collision hit;
  hit.gameObject = floor;
  floor->SetTag("Ground");
  // JumpUp does land on a new contact, as the test above shows. Here the contact is an old one,
  // and landing on it would cut the jump short right at take-off.
  for (Actor::State state : {Actor::State::Gliding, Actor::State::JumpUp}) {
    p->ReInit();
    p->transform().SetPosition({0, 0, 0});
    p->SetState(state);
    // No new contact begins: the body never left the floor it glides back onto.
    p->OnCollisionStay(hit);
    // A lasting contact is reported again and again, so the repeat must not spoil a landing
    // already under way.
    p->OnCollisionStay(hit);
    w.RunFor(0.35f);
    const bool gliding = state == Actor::State::Gliding;
    EXPECT_EQ(p->m_state == Actor::State::Running, gliding)
        << (gliding ? "a glide lands on the lasting contact" : "a jump leaves from it, so it does not land");
  }
}

TEST_F(ContactFixture, TheCameraHidesTheModelItPassesThrough) {
  // The tag alone matters: this is a separate trigger and not the fixture's camera. The model's
  // object is switched off, while the runner that holds it is not checked.
  p->OnTriggerEnter(Trigger("MainCamera"));
  EXPECT_FALSE(p->modelTf->gameObject().activeSelf());
}

}  // namespace

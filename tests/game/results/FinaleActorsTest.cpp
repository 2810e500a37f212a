// The finale's NPCs and changing room met by the shipped runner in the main scene.
#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"
#include "game/results/AdFlag.h"
#include "game/results/ChangingRoom.h"
#include "game/results/Ending.h"
#include "game/results/Npc.h"
#include "game/runner/ActorFurManager.h"
#include "game/services/GameAd.h"
#include "tests/game/results/ResultsFixture.h"

namespace resultstest {
namespace {

using game::Npc;
using State = game::Actor::State;

// Places NPCs, changing rooms, an ad gate and the ending stage in the running main scene and
// checks what each does to the runner. SetUp starts the scene and loads the two body models, which
// MakeNpc hands to an NPC before it wakes. Encounters are set off by calling OnTriggerEnter with
// the runner's capsule, so the outcome does not hang on the runner's path or timing. Fur and score
// move in opposite directions: losing fur raises the score and growing it lowers it. Tests that
// need a running runner tap first, because the level waits for a touch.
class FinaleActorsTest : public ResultsFixture {
 protected:
  void SetUp() override {
    ResultsFixture::SetUp();
    // A failed assertion in the base SetUp returns only from that function, so it has to be looked
    // for here before the scene is started.
    if (IsSkipped() || HasFatalFailure()) return;
    controller = StartMainScene();
    ASSERT_TRUE(controller && player);
    // The order matters: MakeNpc takes index 0 as the male model and index 1 as the female one.
    for (const char* name : {"man_01", "woman_01"}) {
      auto p = catalogue().LoadAs<engine::PrefabAsset>(std::string("models/") + name + ".prefab");
      ASSERT_TRUE(p.ok()) << p.error();
      models.push_back(p.value());
    }
  }
  /// An NPC at `pos` facing +z; `init` runs before it wakes.
  Npc* MakeNpc(engine::Vec3 pos, const std::function<void(Npc&)>& init = {}) {
    engine::GameObject* go = world.Make("npc");
    go->transform().SetPosition(pos);
    // Added before the Npc, so the collider is already on the object when the Npc wakes.
    go->AddComponent<engine::BoxCollider>()->isTrigger = true;
    return go->AddComponent<Npc>([&](Npc& npc) {
      npc.maleModel = models[0]->root();
      npc.femaleModel = models[1]->root();
      // Runs last, so a test can override the models set just above; the test of an NPC without a
      // model relies on this.
      if (init) init(npc);
    });
  }
  // Counts direct children of that name and leaves out those already marked for destruction, which
  // can still hang in the list. A null parent counts as 0.
  int Children(engine::Transform* t, const std::string& name) {
    int n = 0;
    if (!t) return 0;
    for (engine::Transform* c : t->children())
      if (c->gameObject().name() == name && !c->gameObject().isDestroying()) ++n;
    return n;
  }

  game::GameController* controller = nullptr;
  // Shared ownership keeps the model prefabs loaded while NPCs point at their roots.
  std::vector<std::shared_ptr<engine::PrefabAsset>> models;
};

TEST_F(FinaleActorsTest, CirclingWinsOverAPatrolAndKeepsItsRadius) {
  engine::GameObject* pivot = world.Make("pivot");
  pivot->transform().SetPosition({0, 0, 20});
  // The NPC starts 3 units from the pivot, and that measured gap must replace the authored
  // distance of 8 as the radius.
  Npc* npc = MakeNpc({3, 0, 20}, [pivot](Npc& n) {
    n.aroundTf = &pivot->transform();
    n.distance = 8;  // authored, but the circle wins
    n.speed = 3;
  });
  world.Step();
  EXPECT_FLOAT_EQ(npc->distance, 3);
  EXPECT_FALSE(npc->m_sequence.active()) << "no patrol";
  ASSERT_TRUE(npc->tempAroundTf);
  // After one radian on a radius of 3 the straight line from start to end is 2 × 3 × sin(0.5),
  // about 2.88, which is shorter than the arc of 3.
  engine::Vec3 start = npc->transform().position();
  RunFor(1);
  engine::Vec3 now = npc->transform().position();
  EXPECT_NEAR(glm::length(now - engine::Vec3(0, 0, 20)), 3, 0.01f);
  // speed 3 on a radius 3 is one radian a second.
  EXPECT_NEAR(glm::length(now - start), 2 * 3 * std::sin(0.5f), 0.1f);
  // A walker on a circle faces along the tangent, so its forward axis is at right angles to the
  // line to the centre and their dot product is close to 0.
  engine::Vec3 toCentre = glm::normalize(engine::Vec3(0, 0, 20) - now);
  EXPECT_NEAR(glm::dot(npc->transform().forward(), toCentre), 0, 0.05f) << "walks along the circle";
}

TEST_F(FinaleActorsTest, APatrolGoesOutAndBack) {
  Npc* npc = MakeNpc({0, 0, 30}, [](Npc& n) {
    n.distance = 4;
    n.speed = 4;
  });
  world.Step();
  EXPECT_TRUE(npc->m_sequence.active());
  // Distance 4 at speed 4 takes one second, which brings the NPC from z = 30 to the far end at 34.
  RunFor(1);
  EXPECT_NEAR(npc->transform().position().z, 34, 0.1f);
  // The way back takes another second; the remaining 0.2 s leaves room for the turn.
  RunFor(1.2f);
  EXPECT_NEAR(npc->transform().position().z, 30, 0.1f) << "back after the half turn";
}

TEST_F(FinaleActorsTest, ATakerStartsBaldEndsFullAndTakesTheRunnersFur) {
  // Must come before MakeNpc, since the NPC takes its sex from the selected skin when it wakes.
  game::UserModel::Instance().SetSelectSkinId(1);  // a woman's skin: a male NPC
  ASSERT_FALSE(controller->skinInfoCfgs[1].isMan);
  Tap(270, 300);
  Npc* npc = MakeNpc({0, 0, 40}, [](Npc& n) { n.isRemoveFur = true; });
  RunFor(0.2f);
  ASSERT_TRUE(npc->m_actorFurManager);
  EXPECT_TRUE(npc->isMan);
  EXPECT_FLOAT_EQ(npc->m_actorFurManager->GetFurPer(), 0);
  // Read just before the touch, so that the comparisons below measure the trade alone.
  float runnerFur = player->furManager->GetFurPer();
  int score = player->score;
  npc->OnTriggerEnter(player->capsuleCollider.get());
  EXPECT_EQ(player->GetState(), State::Behit);
  EXPECT_FLOAT_EQ(npc->m_actorFurManager->GetFurPer(), 1);
  EXPECT_LT(player->furManager->GetFurPer(), runnerFur);
  EXPECT_EQ(player->score, score + player->npcFurPer);
  // With its collider off, the NPC cannot be touched a second time and take fur again.
  EXPECT_FALSE(npc->m_collider->enabled()) << "trades once";
}

TEST_F(FinaleActorsTest, AGiverEndsBaldAndGrowsTheRunner) {
  Tap(270, 300);
  // Without an init the NPC keeps isRemoveFur off, which makes it a giver: it wakes with fur and
  // hands it over.
  Npc* npc = MakeNpc({0, 0, 40});
  RunFor(0.2f);
  ASSERT_TRUE(npc->m_actorFurManager);
  EXPECT_GT(npc->m_actorFurManager->GetFurPer(), 0);
  float runnerFur = player->furManager->GetFurPer();
  int score = player->score;
  npc->OnTriggerEnter(player->capsuleCollider.get());
  EXPECT_FLOAT_EQ(npc->m_actorFurManager->GetFurPer(), 0);
  EXPECT_GT(player->furManager->GetFurPer(), runnerFur);
  EXPECT_EQ(player->score, score - player->npcFurPer);
}

TEST_F(FinaleActorsTest, ASkinChangeSwapsTheModelInPlace) {
  Npc* npc = MakeNpc({0, 0, 40});
  world.Step();
  ASSERT_TRUE(npc->nodeTf);
  bool first = npc->isMan;
  // Three swaps, so each model is asked for more than once and the NPC ends as the other sex. If a
  // swap built a new copy each time, the child counts below would exceed 1.
  npc->SetSex(!first, false);
  npc->SetSex(first, false);
  npc->SetSex(!first, false);
  world.Step();
  EXPECT_EQ(Children(npc->nodeTf.get(), "nan"), 1);
  EXPECT_EQ(Children(npc->nodeTf.get(), "nv"), 1);
  EXPECT_EQ(npc->m_modleTf->gameObject().name(), !first ? "nan" : "nv");
  EXPECT_TRUE(npc->m_modleTf->gameObject().activeSelf());
  // The model not in use stays as an inactive child, ready for the next swap, and is not
  // destroyed.
  engine::Transform* other = npc->nodeTf->Find(first ? "nan" : "nv");
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(other->gameObject().activeSelf());
}

// No skin is selected here, so the test rests on skin 0 being the one in use; its isMan flag is
// asserted first because the expected sex follows from it.
TEST_F(FinaleActorsTest, TheNpcIsOfTheOtherSexThanTheSkin) {
  ASSERT_TRUE(controller->skinInfoCfgs[0].isMan);
  Npc* npc = MakeNpc({0, 0, 40});
  world.Step();
  EXPECT_FALSE(npc->isMan);
  EXPECT_EQ(npc->m_modleTf->gameObject().name(), "nv");
}

TEST_F(FinaleActorsTest, AChangingRoomGainThatFillsTheBodyKillsTheRunnerForGood) {
  Tap(270, 300);
  RunFor(0.3f);
  engine::GameObject* go = world.Make("room");
  go->transform().SetPosition(player->transform().position() + engine::Vec3(0, 0, 2));
  auto* room = go->AddComponent<game::ChangingRoom>([](game::ChangingRoom& r) {
    r.removeFurProbability = 0;  // always grows
    r.changeFurCount = 45;       // a whole body
  });
  // Growing fur lowers the score, so a score of 10 cannot cover a gain of 45 and the visit has to
  // end in death.
  player->SetScore(10);
  room->OnTriggerEnter(player->capsuleCollider.get());
  EXPECT_EQ(player->GetState(), State::Boarding);
  EXPECT_TRUE(player->IsSheildTouch());
  // A second touch during the visit must neither end it nor upset it: the room's tween still has
  // to be running.
  room->OnTriggerEnter(player->capsuleCollider.get());
  EXPECT_TRUE(engine::tween::IsTweening(room)) << "the runner is inside";
  // Long enough for the whole visit; the state is judged only after the room has let go of the
  // runner.
  RunFor(3);
  EXPECT_EQ(player->GetState(), State::Dead);
  EXPECT_FALSE(engine::tween::IsTweening(room)) << "the visit has ended";
  // The room blocks touches while it holds the runner and has to give them back even when the
  // visit ends in death.
  EXPECT_FALSE(player->IsSheildTouch());
}

TEST_F(FinaleActorsTest, AChangingRoomLossLetsTheRunnerRunOn) {
  RunFor(1);  // standing on the track
  Tap(270, 300);
  RunFor(0.3f);
  engine::GameObject* go = world.Make("room");
  go->transform().SetPosition(player->transform().position() + engine::Vec3(0, 0, 2));
  // Rooms stand with their up axis along the track: the way out is ahead.
  go->transform().SetRotation(engine::math::Euler({90, 0, 0}));
  auto* room =
      go->AddComponent<game::ChangingRoom>([](game::ChangingRoom& r) { r.removeFurProbability = 1; });
  // Taken before the touch; a room that removes fur adds its amount to this score.
  int score = player->score;
  room->OnTriggerEnter(player->capsuleCollider.get());
  // The init leaves changeFurCount at 0, and on entry the room fills it from the runner's
  // changeRoomFurPer.
  EXPECT_EQ(room->changeFurCount, player->changeRoomFurPer) << "0 takes the runner's amount";
  RunFor(2);
  EXPECT_EQ(player->GetState(), State::Running);
  EXPECT_EQ(player->score, score + player->changeRoomFurPer);
  // A body left kinematic would not be moved by physics, so the room must release it on the way
  // out.
  EXPECT_FALSE(player->rig->isKinematic);
}

}  // namespace
}  // namespace resultstest

namespace resultstest {
namespace {

// Inherits the full set-up, so each prefab named by the parameter is woken inside a running main
// scene; the base fixture's own tests are not repeated.
class FinaleGroupsTest : public FinaleActorsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FinaleGroupsTest, LoadsAndWakesCleanly) {
  // Capturing starts before the load, so errors from loading, waking and the first half second all
  // count.
  testing_support::LogCapture log;
  auto prefab = catalogue().LoadAs<engine::PrefabAsset>(std::string("groups/") + GetParam() + ".prefab");
  ASSERT_TRUE(prefab.ok()) << prefab.error();
  engine::GameObject* g = world->Instantiate(*prefab.value()->root());
  // Far down the track, out of the runner's way, so that nothing but the group's own waking is
  // observed.
  g->transform().SetPosition({0, 0, 200});
  RunFor(0.5f);
  EXPECT_TRUE(log.errors().empty()) << ::testing::PrintToString(log.errors());
  EXPECT_NE(g->transform().Find("SP"), nullptr);
  EXPECT_NE(g->transform().Find("EP"), nullptr);
  // A group without NPCs passes straight through this loop. For the others isRemoveFur decides the
  // expected start: takers are bald, givers have some fur.
  for (Npc* npc : g->GetComponentsInChildren<Npc>()) {
    ASSERT_TRUE(npc->m_modleTf) << npc->gameObject().name();
    EXPECT_FALSE(npc->isMan) << "a man's skin meets women";
    ASSERT_TRUE(npc->m_actorFurManager);
    if (npc->isRemoveFur)
      EXPECT_FLOAT_EQ(npc->m_actorFurManager->GetFurPer(), 0);
    else
      EXPECT_GT(npc->m_actorFurManager->GetFurPer(), 0);
  }
}

// No name generator is given, so GoogleTest numbers the cases from 0 in list order; inserting a
// name in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Finale, FinaleGroupsTest,
                         ::testing::Values("g_npc_stand", "g_npc_patrol", "g_npc_circle", "g_changingroom",
                                           "g_ending"));

}  // namespace
}  // namespace resultstest

namespace resultstest {
namespace {

TEST_F(FinaleActorsTest, TheEndingStageShowsThePartnerOfTheOtherSexAndTurnsForThePhoto) {
  auto prefab = catalogue().LoadAs<engine::PrefabAsset>("groups/g_ending.prefab");
  ASSERT_TRUE(prefab.ok()) << prefab.error();
  engine::GameObject* g = world->Instantiate(*prefab.value()->root());
  g->transform().SetPosition({0, 0, 200});
  world.Step();
  auto* ending = g->GetComponent<game::Ending>();
  ASSERT_NE(ending, nullptr);
  // The sizes are asserted because the checks below index into both lists, up to girlAnimators[2].
  ASSERT_EQ(ending->girlAnimators.size(), 3u);
  ASSERT_EQ(ending->boyAnimators.size(), 3u);
  // A man's skin: the girl at the bed, and the girl of the bed partner pair.
  EXPECT_TRUE(ending->girlAnimators[0]->gameObject().activeSelf());
  EXPECT_FALSE(ending->boyAnimators[0]->gameObject().activeSelf());
  EXPECT_EQ(ending->Partner(), ending->girlAnimators[0].get());
  engine::Transform* bed = g->transform().Find("BedNpc");
  // The pair's order is fixed: child 0 shows for a woman's skin and child 1 for a man's.
  ASSERT_TRUE(bed && bed->childCount() == 2);
  EXPECT_FALSE(bed->children()[0]->gameObject().activeSelf());
  EXPECT_TRUE(bed->children()[1]->gameObject().activeSelf());

  game::UserModel::Instance().SetSelectSkinId(1);  // a woman's skin
  // UpdatePose is sent by name to the whole stage, so the bed pair switches along with the
  // animators; a renamed method would not be caught by the compiler.
  g->BroadcastMessage("UpdatePose", nullptr, engine::SendMessageOptions::DontRequireReceiver);
  EXPECT_TRUE(ending->boyAnimators[0]->gameObject().activeSelf());
  EXPECT_FALSE(ending->girlAnimators[0]->gameObject().activeSelf());
  EXPECT_TRUE(bed->children()[0]->gameObject().activeSelf());
  EXPECT_FALSE(bed->children()[1]->gameObject().activeSelf());

  ending->PlayPoseAnimation();
  RunFor(0.6f);
  engine::Vec3 spot = ending->playerStandPosePositionTf->position();
  for (engine::Animator* a : {ending->girlAnimators[2].get(), ending->boyAnimators[1].get()}) {
    engine::Vec3 to = spot - a->transform().position();
    // Height is dropped from both vectors, so only the turn about the vertical axis is judged.
    to.y = 0;
    engine::Vec3 f = a->transform().forward();
    f.y = 0;
    // A dot product above 0.95 means facing the spot to within about 18 degrees.
    EXPECT_GT(glm::dot(glm::normalize(f), glm::normalize(to)), 0.95f) << a->gameObject().name();
  }
}

}  // namespace
}  // namespace resultstest

namespace resultstest {
namespace {

TEST_F(FinaleActorsTest, TheAdGateSwingsOpenAndAShownAdStopsTheRunner) {
  game::UserModel::Instance().SetLevelId(5);
  ASSERT_NE(game::GameAd::Instance(), nullptr);
  RunFor(1);  // an interstitial has loaded; the runner stands on the track
  Tap(270, 300);
  RunFor(0.2f);
  auto prefab = catalogue().LoadAs<engine::PrefabAsset>("flag.prefab");
  ASSERT_TRUE(prefab.ok()) << prefab.error();
  engine::GameObject* gate = world->Instantiate(*prefab.value()->root());
  gate->transform().SetPosition(player->transform().position() + engine::Vec3(0, 0, 3));
  world.Step();
  auto* flag = gate->GetComponent<game::AdFlag>();
  ASSERT_TRUE(flag && flag->flagTfLeft && flag->flagTfRight);
  flag->OnTriggerEnter(player->capsuleCollider.get());
  EXPECT_FALSE(gate->GetComponent<engine::Collider>()->enabled()) << "once";
  RunFor(0.2f);
  // Angles read back in the range 0 to 360, so a quarter turn to -90 shows as 270.
  EXPECT_NEAR(flag->flagTfLeft->localEulerAngles().y, 270, 0.5f);
  EXPECT_NEAR(flag->flagTfRight->localEulerAngles().y, 270, 0.5f);
  EXPECT_EQ(services().events().Count("ads", "ShowInterstitial"), 1u);
  EXPECT_EQ(player->GetState(), State::Idle) << "stands until the next touch";
  EXPECT_TRUE(player->rig->isKinematic);
}

}  // namespace
}  // namespace resultstest

namespace resultstest {
namespace {

TEST_F(FinaleActorsTest, AnNpcWithoutItsModelSaysSoOnceAndStillTrades) {
  Tap(270, 300);
  // Capturing starts after the tap, so the single error counted below can come only from what
  // follows.
  testing_support::LogCapture log;
  Npc* npc = MakeNpc({0, 0, 40}, [](Npc& n) {
    n.maleModel.reset();
    n.femaleModel.reset();
  });
  RunFor(0.2f);
  ASSERT_EQ(log.errors().size(), 1u) << ::testing::PrintToString(log.errors());
  // The runner wears a man's skin, so the NPC wants the female model, and that is the one the
  // message names.
  EXPECT_NE(log.errors()[0].find("no female model template"), std::string::npos) << log.errors()[0];
  int score = player->score;
  npc->OnTriggerEnter(player->capsuleCollider.get());
  EXPECT_EQ(player->score, score - player->npcFurPer) << "the runner still gets the fur";
}

}  // namespace
}  // namespace resultstest

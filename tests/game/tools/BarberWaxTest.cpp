// The barber's razors and clock, and the wax strip's laying on, tearing off and reset.
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/runner/tools/Barber.h"
#include "game/runner/tools/Wax.h"
#include "tests/game/tools/ToolFixture.h"

namespace furtest {
namespace {

using State = game::Actor::State;

class BarberTest : public ToolFixture {
 protected:
  // The caller has to step the world once before the first contact, as the tests here do.
  game::Barber* MakeBarber() {
    engine::GameObject* razor = w.Make("razor");
    engine::GameObject* sparks = w.Make("sparks", razor);
    sparks->AddComponent<engine::ParticleSystem>();
    razor->SetActive(false);
    engine::GameObject* shop = w.Make("g_barber");
    shop->AddComponent<engine::CapsuleCollider>([](engine::CapsuleCollider& c) { c.isTrigger = true; });
    w.Make("chair", shop);
    return shop->AddComponent<game::Barber>([&](game::Barber& b) { b.barber = razor; });
  }
  // An empty reference counts as not shown, while an index beyond the list throws and fails the
  // test.
  bool RazorShown(game::Barber* b, int i) {
    auto& r = b->barberList.at(static_cast<std::size_t>(i));
    return r && r->gameObject().activeSelf();
  }
};

TEST_F(BarberTest, RemovesOneUnitEveryFifthOfASecondAndFiveInAll) {
  MakeToolRunner(0);
  game::Barber* barber = MakeBarber();
  w.Step();
  barber->OnTriggerEnter(capsule);
  EXPECT_EQ(player->m_state, State::Running) << "the runner keeps running";
  ASSERT_EQ(barber->barberList.size(), 5u);
  EXPECT_TRUE(RazorShown(barber, 2)) << "the right forearm's razor comes first";
  EXPECT_FALSE(barber->GetComponent<engine::CapsuleCollider>()->enabled());
  std::vector<int> scores;
  // Shifts the samples to 0.15 s, 0.25 s and so on up to 1.05 s. Units are taken at 0.2, 0.4, 0.6,
  // 0.8 and 1.0 s, so no sample falls on a frame where rounding could decide the result.
  Run(0.05f);  // sample between the fifths
  for (int tenth = 1; tenth <= 10; ++tenth) {
    Run(0.1f);
    scores.push_back(player->score);
  }
  // The sample at 0.15 s sees 0 units, those at 0.25 and 0.35 s see 1, and the last at 1.05 s sees
  // all 5.
  EXPECT_EQ(scores, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5}));
  EXPECT_LT(fur->GetFurPer(), 1);
}

// The number of units follows the elapsed time and not the number of frames, so one slow frame has
// to catch up on everything that fell due.
TEST_F(BarberTest, ALongFrameRemovesTwoUnitsAtOnce) {
  MakeToolRunner(0);
  game::Barber* barber = MakeBarber();
  w.Step();
  barber->OnTriggerEnter(capsule);
  Run(0.1f);
  ASSERT_EQ(player->score, 0);
  w->StepFrame(0.3f);  // 0.4 s since the contact: two fifths of the units
  EXPECT_EQ(player->score, 2);
  EXPECT_EQ(barber->total, 2);
}

TEST_F(BarberTest, ABareRunnerSeesNoRazorsButIsCreditedEveryUnit) {
  MakeToolRunner(0);
  // Leaves the runner without fur. All five units are then credited within one frame instead of
  // over a second.
  fur->InitRandomFurCount(0);
  game::Barber* barber = MakeBarber();
  w.Step();
  barber->OnTriggerEnter(capsule);
  w.Step();
  EXPECT_EQ(player->score, 5);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(RazorShown(barber, i)) << "razor " << i;
}

TEST_F(BarberTest, TheFifthRazorIsNeverShownAndTheBarberCleansUpAfter) {
  MakeToolRunner(0);
  game::Barber* barber = MakeBarber();
  w.Step();
  barber->OnTriggerEnter(capsule);
  // A copy of the list, because the barber is destroyed during the test; the references turn empty
  // when their objects go.
  std::vector<engine::Ref<engine::Transform>> razors = barber->barberList;
  bool calfShown = false, thighShown = false;
  // 90 frames at 60 fps are 1.5 s, well past the 1.13 s at which the fifth razor would have its
  // turn.
  for (int frame = 0; frame < 90; ++frame) {
    w.Step();
    // The list is not in playing order: index 2 comes first, index 4 is the fourth to play and
    // index 3 the fifth.
    calfShown = calfShown || (razors[3] && razors[3]->gameObject().activeSelf());
    thighShown = thighShown || (razors[4] && razors[4]->gameObject().activeSelf());
  }
  EXPECT_TRUE(thighShown) << "the fourth razor plays before the clock runs out";
  EXPECT_FALSE(calfShown) << "the removal ends at 1 s, before the fifth razor's turn at 1.13 s";
  EXPECT_EQ(player->score, 5);
  Run(0.1f);
  for (auto& r : razors) EXPECT_FALSE(r) << "razor copies are destroyed";
  EXPECT_EQ(w->Find("g_barber"), nullptr);
  EXPECT_NE(game::Common::seekChildByName(player->fbxTf.get(), "barber5"), nullptr)
      << "anchors stay for later barbers";
}

// The razors hang on the runner and not on the shop, so destroying the shop does not take them
// along; the barber has to remove them itself.
TEST_F(BarberTest, ABarberTornDownMidShaveTakesItsRazorsOffTheRunner) {
  MakeToolRunner(0);
  game::Barber* barber = MakeBarber();
  w.Step();
  barber->OnTriggerEnter(capsule);
  std::vector<engine::Ref<engine::Transform>> razors = barber->barberList;
  // Mid-shave: one of the five units is due at 0.2 s and the next at 0.4 s.
  Run(0.3f);
  w->Destroy(&barber->gameObject());
  w.Step(2);
  for (auto& r : razors) EXPECT_FALSE(r);
}

class WaxTest : public ToolFixture {
 protected:
  game::Wax* MakeWax() {
    // The sheet's file is named after the runner's model, 'man_t', and is written before the wax
    // can ask for it.
    dir.Write("Wax/man_t.prefab", R"({"name": "sheet"})");
    // Fallen strips are moved under this parent, so the tests need the wax to have one.
    engine::GameObject* track = w.Make("track");
    engine::GameObject* wax = w.Make("g_wax", track);
    wax->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) { b.isTrigger = true; });
    engine::GameObject* land = w.Make("land", wax);
    land->AddComponent<engine::BoxCollider>();
    engine::GameObject* start = w.Make("start", wax);
    return wax->AddComponent<game::Wax>([&](game::Wax& x) { x.startRollPosTf = &start->transform(); });
  }
  int StripsShown(game::Wax* wax) {
    int n = 0;
    for (auto& s : wax->waxList) n += s && s->gameObject().activeSelf() ? 1 : 0;
    return n;
  }
  // A strip gets a Rigidbody when it is dropped and loses it on reset, so having one marks it as
  // fallen.
  int StripsFallen(game::Wax* wax) {
    int n = 0;
    for (auto& s : wax->waxList) n += s && s->gameObject().GetComponent<engine::Rigidbody>() ? 1 : 0;
    return n;
  }
  /// A runner of 20 units rolls over a wax and off it, and runs on until its strips are falling.
  game::Wax* RunOverWaxUntilStripsFall() {
    MakeToolRunner(20);
    game::Wax* wax = MakeWax();
    w.Step();
    wax->OnTriggerEnter(capsule);
    Run(1.5f);
    wax->OnTriggerExit(capsule);
    // The tear comes about 1.5 s after the exit. Another 0.35 s at one strip per two frames drops
    // about ten of the twenty, so callers continue in the middle of the fall.
    Run(1.5f + 0.35f);
    return wax;
  }
};

// Follows one wax from contact to reset. The waits fall just before and just after each expected
// moment, so changing a delay in the tool means moving them too.
TEST_F(WaxTest, LaysTwentyStripsInSixesThenTearsThemOffAndRemovesSevenUnits) {
  MakeToolRunner(20);
  game::Wax* wax = MakeWax();
  w.Step();
  wax->OnTriggerEnter(capsule);
  EXPECT_TRUE(player->isRoll);
  EXPECT_EQ(player->m_state, State::Boarding);
  EXPECT_FALSE(w->Find("track/g_wax/land")->GetComponent<engine::BoxCollider>()->enabled());
  ASSERT_EQ(wax->waxList.size(), 20u);
  // The first six strips appear between 0.75 s and 0.85 s, and the runner goes from Boarding back
  // to Running in the same span.
  Run(0.75f);
  EXPECT_EQ(StripsShown(wax), 0);
  Run(0.1f);
  EXPECT_EQ(StripsShown(wax), 6);
  EXPECT_EQ(player->m_state, State::Running);
  std::vector<int> shown;
  for (int step = 0; step < 3; ++step) {
    Run(0.17f);
    shown.push_back(StripsShown(wax));
  }
  // 12, 18, then all 20 with the back piece hidden again.
  EXPECT_EQ(shown, (std::vector<int>{12, 18, 19}));
  EXPECT_FALSE(wax->isRoll);

  wax->OnTriggerExit(capsule);
  EXPECT_FALSE(player->isRoll);
  EXPECT_EQ(player->m_state, State::Boarding);
  // 1.45 s after the exit nothing has been torn or credited yet; the next 0.1 s crosses the tear
  // at about 1.5 s.
  Run(1.45f);
  EXPECT_EQ(StripsFallen(wax), 0);
  EXPECT_EQ(player->score, 0);
  Run(0.1f);
  EXPECT_EQ(player->m_state, State::Running);
  EXPECT_FALSE(player->IsSheildTouch());
  ASSERT_TRUE(wax->wax) << "the torn sheet";
  // About 0.65 s after the tear, one strip per 1/30 s makes roughly 19. The bound of 17 leaves
  // room for a frame or two.
  Run(0.6f);
  EXPECT_GE(StripsFallen(wax), 17);
  Run(0.1f);
  EXPECT_EQ(StripsFallen(wax), 20) << "one strip every 0.03 s (two frames at 60 fps)";
  EXPECT_EQ(wax->waxList[0]->parent(), wax->transform().parent()) << "fallen strips lie on the track";
  // Seven units at 0.15 s each need 1.05 s, and about 1.15 s have now passed since the tear.
  Run(0.4f);
  EXPECT_EQ(player->score, 7) << "seven units, 0.15 s apart";
  Run(1.2f);  // 2.2 s after the tear: reset
  EXPECT_FALSE(wax->wax);
  EXPECT_EQ(StripsShown(wax), 0);
  // The strips are hidden first; their Rigidbody and parent are checked a few frames later.
  Run(0.1f);
  EXPECT_EQ(StripsFallen(wax), 0);
  EXPECT_EQ(wax->waxList[0]->parent()->gameObject().name(), "Bip001");
}

// Destroying the wax early has to do the work of the reset: hide the strips, drop their bodies and
// hang them back on the model.
TEST_F(WaxTest, DestroyingTheWaxMidFallPutsTheStripsBackAndStopsTheRemovals) {
  game::Wax* wax = RunOverWaxUntilStripsFall();
  ASSERT_GT(StripsFallen(wax), 0);
  std::vector<engine::Ref<engine::Transform>> strips = wax->waxList;
  const int scoreAtDestroy = player->score;
  w->Destroy(&wax->gameObject());
  // Longer than the 1.05 s that all seven removals take, so a removal still pending would show in
  // the score.
  Run(1.5f);
  EXPECT_EQ(player->score, scoreAtDestroy);
  for (auto& s : strips) {
    ASSERT_TRUE(s);
    EXPECT_EQ(s->parent()->gameObject().name(), "Bip001");
    EXPECT_FALSE(s->gameObject().activeSelf());
    EXPECT_EQ(s->gameObject().GetComponent<engine::Rigidbody>(), nullptr);
  }
}

// Fallen strips are children of the track, so destroying the track would take them along unless
// they are moved back to the model first.
TEST_F(WaxTest, ALevelTornDownWhileStripsLieOnTheTrackLeavesTheModelItsStrips) {
  game::Wax* wax = RunOverWaxUntilStripsFall();
  ASSERT_GT(StripsFallen(wax), 0);
  std::vector<engine::Ref<engine::Transform>> strips = wax->waxList;
  w->Destroy(w->Find("track"));  // the level goes, fallen strips and all
  Run(0.5f);
  for (auto& s : strips) {
    ASSERT_TRUE(s) << "a strip went with the level";
    EXPECT_EQ(s->parent()->gameObject().name(), "Bip001");
  }
}

// Without fur there is nothing to wax: the landing's box is still switched off, but the runner
// does not roll and no strip appears.
TEST_F(WaxTest, ABareRunnerOnlyDisablesTheLanding) {
  MakeToolRunner(20);
  fur->InitRandomFurCount(0);
  game::Wax* wax = MakeWax();
  w.Step();
  wax->OnTriggerEnter(capsule);
  EXPECT_FALSE(w->Find("track/g_wax/land")->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_FALSE(player->isRoll);
  Run(2);
  EXPECT_EQ(StripsShown(wax), 0);
  EXPECT_EQ(player->score, 0);
}

}  // namespace
}  // namespace furtest

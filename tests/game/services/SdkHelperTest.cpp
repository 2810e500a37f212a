/*
 * Checks the analytics helper: the ids of its design events, the play time it saves, and the
 * social SDK start-up that follows the tracking answer. Events sent before the helper has started
 * wait in a static state; its start initialises analytics, sends the queue in order, and later
 * events go out directly. The same state holds the play time, which continues from the stored
 * total and is written back as whole seconds. Service settings must be chosen before the services
 * start, so tests that need their own call Start ahead of Helper.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "tests/game/StartupFixture.h"

namespace {

using game::SdkHelper;

class SdkHelperTest : public gametest::StartupFixture {
 protected:
  // config counts only if the services are not running yet. Tests that depend on the helper's
  // Start step the world after this returns.
  SdkHelper& Helper(sdk::ServicesConfig config = {}) {
    if (!world.servicesStarted()) Start(config);
    auto* h = world.Make("SdkHelper")->AddComponent<SdkHelper>();
    return *h;
  }
  std::vector<std::pair<std::string, float>> Designs() {
    std::vector<std::pair<std::string, float>> out;
    for (const auto& e : events().Find("analytics", "DesignEvent")) out.emplace_back(e["id"], e["value"]);
    return out;
  }
};

TEST_F(SdkHelperTest, DesignEventIds) {
  Helper();
  world.Step();
  ASSERT_TRUE(SdkHelper::state()._isInitGA);
  SdkHelper::OnMiniGameStarted("RunScene", "4", 0);
  SdkHelper::OnMiniGameFinished("VacuumCleaner", false, 120, "9");
  SdkHelper::OnMiniGameFinished("HandRunScene", true, 35, "0");
  SdkHelper::OnMiniGameStarted("RunScene", "four", 0);  // not an integer: sent unchanged
  SdkHelper::OnMiniGameStarted("RunScene", "", 0);
  SdkHelper::OnMiniGameStarted("RunScene", "2147483647", 0);
  SdkHelper::OnDesignEvent("Tutorial", "", 2.5f);
  // An id joins GM, the scene with its outcome, and the level raised by one; an empty level drops
  // the last part with its colon. 2147483647 becomes 2147483648, so the sum must not be made in 32
  // bits.
  const std::vector<std::pair<std::string, float>> expected = {
      {"GM:RunSceneStart:5", 0},    {"GM:VacuumCleanerFail:10", 120}, {"GM:HandRunSceneComplete:1", 35},
      {"GM:RunSceneStart:four", 0}, {"GM:RunSceneStart", 0},          {"GM:RunSceneStart:2147483648", 0},
      {"GM:Tutorial", 2.5f},
  };
  EXPECT_EQ(Designs(), expected);
}

TEST(SdkHelperLevelShift, ReadsTheLevelAsAnIntegerParseWould) {
  // Spaces around the number and a plus sign are accepted and vanish. Text that is not a whole
  // number, or lies beyond the int range like 99999999999, comes back unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"4", "5"},   {"-1", "0"}, {" 7 ", "8"},   {"+3", "4"},
      {"4a", "4a"}, {"", ""},    {"1.5", "1.5"}, {"99999999999", "99999999999"}};
  for (auto [in, out] : cases) EXPECT_EQ(SdkHelper::ShiftLevel(in), out) << in;
}

TEST_F(SdkHelperTest, EventsBeforeStartWaitAndGoOutInOrder) {
  Start({});
  SdkHelper::OnMiniGameStarted("RunScene", "1", 0);
  SdkHelper::OnMiniGameFinished("RunScene", true, 9, "1");
  EXPECT_EQ(SdkHelper::state().QueuedEvents.size(), 2u);
  EXPECT_TRUE(Designs().empty());
  Helper();
  world.Step();
  EXPECT_TRUE(SdkHelper::state().QueuedEvents.empty());
  // Sent after the start, so it goes out directly and lands behind the two queued events.
  SdkHelper::OnMiniGameStarted("RunScene", "2", 0);
  EXPECT_EQ(Designs(),
            (std::vector<std::pair<std::string, float>>{
                {"GM:RunSceneStart:2", 0}, {"GM:RunSceneComplete:2", 9}, {"GM:RunSceneStart:3", 0}}));
  auto designs = events().Find("analytics", "DesignEvent");
  EXPECT_EQ(designs[0]["initialised"], true) << "analytics is initialised before the queue goes out";
  EXPECT_EQ(events().Count("analytics", "SetUseBuildNumber"), 1u);
}

TEST_F(SdkHelperTest, PlayTimeIsSavedEveryTenSecondsAndOnPauseAsWholeSeconds) {
  Helper();
  RunFor(10.9f);
  EXPECT_EQ(engine::Prefs::GetInt("GAMETIME", -1), 10) << "the 10 s save";
  world->SetPaused(true);
  EXPECT_NEAR(SdkHelper::state().gameTime, 10.9f, 1e-3);
  EXPECT_EQ(engine::Prefs::GetInt("GAMETIME", -1), 10) << "10.9 s is stored as 10";
  // The save timer runs on through the pause: 10.9 + 1.1 + 8 reaches its 20 s mark, while play
  // time is only 18.9 and is stored as 18.
  RunFor(1.1f);  // paused for 1.1 s: not play time
  world->SetPaused(false);
  RunFor(8);  // the save at 20 s counts 10.9 + 8
  EXPECT_EQ(engine::Prefs::GetInt("GAMETIME", -1), 18);
}

TEST_F(SdkHelperTest, PlayTimeContinuesFromTheStoredTotal) {
  engine::Prefs::SetInt("GAMETIME", 100);
  Helper();
  // Just past the first ten-second save, which writes 100 + 10.
  RunFor(10.05f);
  EXPECT_EQ(engine::Prefs::GetInt("GAMETIME", -1), 110);
}

TEST_F(SdkHelperTest, ASecondHelperDestroysItselfAndKeepsTheTotal) {
  SdkHelper& first = Helper();
  RunFor(5);
  // The store now says 0 while the running total is about 5. A reload would make the last check
  // read 5 instead of 10.
  engine::Prefs::SetInt("GAMETIME", 0);  // a second Awake must not reload the total from the store
  auto* second = world.Make("SdkHelper (2)")->AddComponent<SdkHelper>();
  // The reference turns false once its object is destroyed, which the raw pointer cannot show.
  engine::Ref<SdkHelper> secondRef(second);
  world.Step(2);
  EXPECT_FALSE(secondRef);
  EXPECT_TRUE(engine::Ref<SdkHelper>(&first));
  RunFor(5);
  EXPECT_EQ(engine::Prefs::GetInt("GAMETIME", -1), 10);
}

TEST_F(SdkHelperTest, SocialStartUpSetsTheAdvertiserFlagsFromTheTrackingAnswer) {
  struct Case {
    const char* outcome;
    bool flags;
  };
  for (const Case& c : {Case{"authorised", true}, Case{"denied", false}, Case{"restricted", false},
                        Case{"notDetermined", false}}) {
    NewRun();
    sdk::ServicesConfig config;
    config.analytics.trackingAuthorisation = c.outcome;
    config.analytics.trackingDelay = 0.2f;
    config.social.initDelay = 0.1f;
    Start(config);
    SdkHelper& h = Helper();
    // Long enough for the 0.2 s tracking answer and the 0.1 s social start-up, even one after the
    // other.
    RunFor(0.5f);
    EXPECT_EQ(h.isATTAuthorized, c.flags) << c.outcome;
    for (const char* e :
         {"SetAdvertiserTrackingEnabled", "SetAutoLogAppEventsEnabled", "SetAdvertiserIDCollectionEnabled"}) {
      auto set = events().Find("social", e);
      ASSERT_EQ(set.size(), 1u) << c.outcome << " " << e;
      EXPECT_EQ(set[0]["enabled"], c.flags) << c.outcome << " " << e;
    }
    // Activation happens once whatever the answer was; only the flags depend on it.
    EXPECT_EQ(events().Count("social", "ActivateApp"), 1u);
    world->DestroyImmediate(&h.gameObject());
  }
}

TEST_F(SdkHelperTest, SocialFailureIsOnlyLogged) {
  sdk::ServicesConfig config;
  config.analytics.trackingDelay = 0.1f;
  config.social.initSucceeds = false;
  Start(config);
  testing_support::LogCapture log;
  Helper();
  RunFor(0.5f);
  EXPECT_TRUE(log.HasError("social SDK initialisation failed"));
  EXPECT_EQ(events().Count("social", "ActivateApp"), 0u);
  EXPECT_EQ(events().Count("social", "SetAdvertiserTrackingEnabled"), 0u);
}

TEST_F(SdkHelperTest, HiddenGameStopsGameTime) {
  sdk::ServicesConfig config;
  config.analytics.trackingDelay = 0.1f;
  Start(config);
  Helper();
  // Leaves time for the social start-up before the game is covered.
  RunFor(0.5f);
  services().social().CoverGame(true);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  services().social().CoverGame(false);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace

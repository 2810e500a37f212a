/*
 * Checks how the phone services start, which instance counts as current, and how analytics,
 * social, store rating and haptics behave under a given configuration. Tests either go through
 * StartServices, which reads a file, applies overrides and opens the log, or build a configuration
 * in code and start from that. Time is simulated: a test runs to just before a configured delay,
 * checks that nothing has happened, then runs past it. The event log is the second witness, since
 * it also holds calls that were refused or came too early.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/sdk/ServicesFixture.h"

namespace {

using sdktest::ServicesFixture;

TEST_F(ServicesFixture, StartServicesReadsTheFileAppliesOverridesAndOpensTheLog) {
  auto config =
      dir.Write("services.json", R"({"publisher": {"remote": {"Room": "Default", "AdTest": "T1"}}})");
  // "Room" is in both the file and the overrides, and the override wins; "Sign" exists only as an
  // override, and "AdTest" keeps the file's value.
  auto started =
      sdk::StartServices(world.world(), {config, {"Room=DfO", "Sign=Open"}, dir.File("events.jsonl")});
  ASSERT_TRUE(started) << started.error();
  auto& s = *started.value();
  EXPECT_EQ(sdk::Services::Current(), &s);
  EXPECT_EQ(s.publisher().GetRemoteString("Room", ""), "DfO");
  EXPECT_EQ(s.publisher().GetRemoteString("Sign", ""), "Open");
  EXPECT_EQ(s.publisher().GetRemoteString("AdTest", ""), "T1");
  auto read = sdk::EventLog::ReadFile(dir.File("events.jsonl"));
  ASSERT_TRUE(read);
  // One entry for each of the three remote reads above.
  EXPECT_EQ(read->size(), 3u);
}

TEST_F(ServicesFixture, StartServicesNamesWhatWentWrong) {
  auto good = dir.Write("good.json", "{}");
  auto bad = dir.Write("bad.json", R"({"ads": {"banner": true}})");
  struct Case {
    sdk::ServicesOptions options;
    const char* message;
  };
  // Each case fails at a different stage: reading the configuration, parsing an override, opening
  // the log.
  const Case cases[] = {
      {{bad, {}, ""}, "bad.json: ads: unknown key 'banner'"},
      {{good, {"Room"}, ""}, "--remote 'Room': expected KEY=VALUE"},
      {{good, {}, dir.File("no/such/folder/events.jsonl")},
       "events.jsonl': cannot open for writing: No such file"},
  };
  for (const auto& c : cases) {
    auto r = sdk::StartServices(world.world(), c.options);
    ASSERT_FALSE(r) << c.message;
    // Only a fragment is compared, because the full message can hold the scratch folder's path,
    // which differs between runs.
    EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
  }
  // A failed start must leave no half-started services behind as the current ones.
  EXPECT_EQ(sdk::Services::Current(), nullptr);
}

// Remote values come from a server: bytes that are not UTF-8 must not stop the game or its event log.
TEST_F(ServicesFixture, RemoteValuesThatAreNotUtf8AreLoggedWithReplacements) {
  auto config = dir.Write("services.json", "{}");
  auto started = sdk::StartServices(
      world.world(), {config, {"Room=\xff\xfe", "LevelCfg=\xc3\x28"}, dir.File("events.jsonl")});
  ASSERT_TRUE(started) << started.error();
  auto& s = *started.value();
  // The game still gets the raw bytes; only what goes into the log is altered.
  EXPECT_EQ(s.publisher().GetRemoteString("Room", ""), "\xff\xfe");
  // Puts bad bytes in the event name, a key, a value and a nested list, so that cleaning only the
  // top-level values would not be enough.
  s.events().Record("publisher", "Odd\xc0", {{"key\xff", "v\xfe"}, {"list", {"\xed\xa0\x80"}}});
  // The JSON library's dump throws on invalid UTF-8 by default, so the entries in memory must
  // already be clean.
  for (const auto& e : s.events().entries()) EXPECT_NO_THROW(e.dump());
  auto read = sdk::EventLog::ReadFile(dir.File("events.jsonl"));
  ASSERT_TRUE(read) << read.error();
  const auto& last = read->back();
  EXPECT_EQ(last["event"], "Odd\xEF\xBF\xBD");
  EXPECT_EQ(last["key\xEF\xBF\xBD"], "v\xEF\xBF\xBD");
  // EF BF BD is the replacement character U+FFFD. The three bytes ED A0 80 would encode a
  // surrogate, which UTF-8 forbids, and each byte gets its own replacement.
  EXPECT_EQ(last["list"][0], "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

// On Linux /dev/full opens normally but fails writes with "no space left", so the error appears
// only once recording starts. All five entries stay in memory, and the log gets one error instead
// of five.
TEST_F(ServicesFixture, AFullDiskUnderTheEventLogIsReportedOnce) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available here";
  testing_support::LogCapture log;
  sdk::EventLog events;
  ASSERT_TRUE(events.Open("/dev/full"));
  for (int i = 0; i < 5; ++i) events.Record("ads", "LoadBanner");
  EXPECT_EQ(events.entries().size(), 5u);
  EXPECT_EQ(events.writeError(), "event log '/dev/full': cannot write: the disk is full");
  EXPECT_EQ(log.errors(), std::vector<std::string>{events.writeError()});
}

TEST_F(ServicesFixture, CurrentIsTheNewestLiveServices) {
  auto a = std::make_unique<sdk::Services>(world.world(), sdk::ServicesConfig{});
  auto b = std::make_unique<sdk::Services>(world.world(), sdk::ServicesConfig{});
  EXPECT_EQ(sdk::Services::Current(), b.get());
  // The older instance goes first; its end must not clear the pointer to the newer one.
  a.reset();  // out of order
  EXPECT_EQ(sdk::Services::Current(), b.get());
  b.reset();
  EXPECT_EQ(sdk::Services::Current(), nullptr);
}

TEST_F(ServicesFixture, AnalyticsRemoteConfigsReadyAfterTheDelayOrNever) {
  // The second pass has no delay configured, which means the configs never become ready, even
  // after ten more seconds.
  for (std::optional<float> delay : {std::optional<float>(0.5f), std::optional<float>()}) {
    sdk::ServicesConfig c;
    c.analytics.remoteConfigsReadyDelay = delay;
    auto& a = Start(c).analytics();
    RunFor(0.45f);
    EXPECT_FALSE(a.IsRemoteConfigsReady());
    RunFor(10);
    EXPECT_EQ(a.IsRemoteConfigsReady(), delay.has_value());
  }
}

TEST_F(ServicesFixture, AnalyticsCustomDimensionMustBeAllowed) {
  sdk::ServicesConfig c;
  c.analytics.customDimension01Values = {"Default"};
  auto& a = Start(c).analytics();
  a.SetCustomDimension01("DfO");
  EXPECT_EQ(a.customDimension01(), "") << "refused: not in the allowed list";
  // The allowed list can be replaced while running, and the value refused a moment ago is then
  // accepted.
  a.SetAvailableCustomDimensions01({"Default", "DfO"});
  a.SetCustomDimension01("DfO");
  EXPECT_EQ(a.customDimension01(), "DfO");
  auto sets = events().Find("analytics", "SetCustomDimension01");
  // The refused attempt is recorded as well, marked by its "accepted" flag.
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0]["accepted"], false);
  EXPECT_EQ(sets[1]["accepted"], true);
}

TEST_F(ServicesFixture, AnalyticsTrackingOutcomeReachesEarlyAndLateListeners) {
  sdk::ServicesConfig c;
  c.analytics.trackingAuthorisation = "authorised";
  c.analytics.trackingDelay = 0.2f;
  auto& a = Start(c).analytics();
  std::vector<sdk::TrackingAuthorisation> early, late;
  a.onTrackingAuthorisation().Connect([&](auto o) { early.push_back(o); });
  RunFor(0.5f);
  // Connects about 0.3 s after the outcome came, yet must still hear it, and just once; the early
  // listener must not hear it again.
  a.onTrackingAuthorisation().Connect([&](auto o) { late.push_back(o); });
  RunFor(0.5f);
  EXPECT_EQ(early, (std::vector{sdk::TrackingAuthorisation::Authorised}));
  EXPECT_EQ(late, (std::vector{sdk::TrackingAuthorisation::Authorised}));

  // The 0.2 s delay is still set, but without an outcome there is nothing to deliver.
  c.analytics.trackingAuthorisation.reset();  // no prompt on this platform
  auto& quiet = Start(c).analytics();
  int heard = 0;
  quiet.onTrackingAuthorisation().Connect([&](auto) { ++heard; });
  RunFor(2);
  EXPECT_EQ(heard, 0);
}

TEST_F(ServicesFixture, AnalyticsRecordsDesignEventsAndSettings) {
  auto& a = Start().analytics();
  // Sent before Initialize on purpose: the event is kept and marked as not initialised rather than
  // dropped.
  a.AddDesignEvent("GM:early", 1);
  a.Initialize();
  a.SetUseBuildNumber(true);
  a.AddDesignEvent("GM:RunSceneStart:5", 0);
  EXPECT_TRUE(a.useBuildNumber());
  auto designs = events().Find("analytics", "DesignEvent");
  ASSERT_EQ(designs.size(), 2u);
  EXPECT_EQ(designs[0]["initialised"], false);
  EXPECT_EQ(designs[1]["id"], "GM:RunSceneStart:5");
  EXPECT_EQ(designs[1]["initialised"], true);
}

TEST_F(ServicesFixture, SocialInitialisesAfterItsDelayAndReportsHideGame) {
  for (bool succeeds : {true, false}) {
    sdk::ServicesConfig c;
    c.social.initSucceeds = succeeds;
    c.social.initDelay = 0.3f;
    auto& s = Start(c).social();
    std::vector<bool> inits, shown;
    s.Init([&](bool ok) { inits.push_back(ok); }, [&](bool isShown) { shown.push_back(isShown); });
    // Its callback would push to the same list, so the single entry expected below shows that it
    // was never called.
    s.Init([&](bool ok) { inits.push_back(ok); }, {});  // a second start while one runs is ignored
    RunFor(0.25f);
    EXPECT_TRUE(inits.empty());
    RunFor(0.1f);
    EXPECT_EQ(inits, (std::vector<bool>{succeeds}));
    EXPECT_EQ(s.IsInitialized(), succeeds);
    s.CoverGame(true);
    s.CoverGame(false);
    // The callback tells whether the game is shown, the reverse of CoverGame's argument: covering
    // reports false, uncovering true.
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
  }
}

TEST_F(ServicesFixture, ReviewRequestGivesInfoOrTheConfiguredError) {
  for (std::optional<std::string> error :
       {std::optional<std::string>(), std::optional<std::string>("no store")}) {
    sdk::ServicesConfig c;
    c.review.requestError = error;
    c.review.requestDelay = 0.2f;
    c.review.flowDuration = 1;
    auto& r = Start(c).review();
    auto request = r.RequestReviewFlow();
    RunFor(0.15f);
    EXPECT_FALSE(request->isDone);
    RunFor(0.1f);
    ASSERT_TRUE(request->isDone);
    EXPECT_EQ(request->error, error.value_or(""));
    // Result and error exclude each other: a configured error leaves no result, and no error gives
    // an empty text.
    EXPECT_EQ(request->result.has_value(), !error);
    if (request->result) {
      auto flow = r.LaunchReviewFlow(*request->result);
      // The flow lasts 1 s, so it is still open after 0.9 s and done after 1.1 s.
      RunFor(0.9f);
      EXPECT_FALSE(flow->isDone);
      RunFor(0.2f);
      EXPECT_TRUE(flow->isDone);
    }
  }
}

TEST_F(ServicesFixture, HapticPulsesAreRecorded) {
  auto& h = Start().haptics();
  h.LightImpact();
  h.MediumImpact();
  auto pulses = events().Find("haptics", "Pulse");
  ASSERT_EQ(pulses.size(), 2u);
  EXPECT_EQ(pulses[0]["strength"], "light");
  EXPECT_EQ(pulses[1]["strength"], "medium");
}

}  // namespace

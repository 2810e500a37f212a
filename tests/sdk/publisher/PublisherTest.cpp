#include <gtest/gtest.h>

#include "tests/sdk/ServicesFixture.h"

namespace {

using sdktest::ServicesFixture;

class PublisherTest : public ServicesFixture {
 protected:
  // Restarts the services, so references from an earlier call are dead. The error code 7 is there
  // to be recognised when onLoaded passes it on, and the remote values are a mix that the integer
  // reader accepts and refuses.
  sdk::Publisher& Publisher(float loaded = 0.1f, float ready = 0.5f) {
    sdk::ServicesConfig c;
    c.publisher.loadedDelay = loaded;
    c.publisher.readyDelay = ready;
    c.publisher.remoteConfigError = 7;
    c.publisher.remote = {
        {"LevelCfgTest", "4"}, {"Neg", "-12"}, {"Room", "DfO"}, {"Spaced", " 3"}, {"Big", "99999999999"}};
    return Start(c).publisher();
  }
};

TEST_F(PublisherTest, LoadedAndReadyFollowInitialiseAfterTheirDelays) {
  auto& p = Publisher(0.1f, 0.5f);
  int loaded = 0, ready = 0, error = -1;
  p.onLoaded().Connect([&](bool ok, int e) {
    // Adds the flag itself, so the count rises only for a load reported as successful.
    loaded += ok;
    error = e;
  });
  p.onReady().Connect([&] { ++ready; });
  RunFor(1);
  EXPECT_EQ(ready, 0) << "nothing before Initialize";
  p.Initialize();
  // Both delays count from Initialize. The checks fall at about 0.05 s (neither), 0.15 s (loaded,
  // past 0.1), 0.45 s (not yet ready) and 0.55 s (ready, past 0.5).
  RunFor(0.05f);
  EXPECT_EQ(loaded, 0);
  RunFor(0.1f);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(error, 7);
  RunFor(0.3f);
  EXPECT_EQ(ready, 0);
  RunFor(0.1f);
  EXPECT_EQ(ready, 1);
  EXPECT_TRUE(p.isReady());
  p.Initialize();  // a second start changes nothing
  RunFor(1);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(events().Count("publisher", "Ready"), 1u);
  auto inits = events().Find("publisher", "Initialize");
  ASSERT_EQ(inits.size(), 2u);
  // The repeated call is still logged, marked as not the first, although it starts nothing.
  EXPECT_EQ(inits[1]["first"], false);
}

TEST_F(PublisherTest, ListenerThatConnectsAfterReadyHearsItOnceOnTheNextFrame) {
  auto& p = Publisher(0, 0);
  p.Initialize();
  RunFor(0.1f);
  ASSERT_TRUE(p.isReady());
  int late = 0;
  // Ready has already been announced, so the signal has to remember it and deliver it to whoever
  // connects afterwards.
  p.onReady().Connect([&] { ++late; });
  EXPECT_EQ(late, 0) << "never inside Connect";
  world.Step();
  EXPECT_EQ(late, 1);
  int later = 0;
  p.onReady().Connect([&] { ++later; });  // a second late listener does not re-deliver to the first
  world.Step(3);
  EXPECT_EQ(late, 1);
  EXPECT_EQ(later, 1);
}

// Shows two ways for a listener to end before the notification: its owner is destroyed, or its
// connection is cut by hand. Neither stops the publisher from becoming ready.
TEST_F(PublisherTest, ListenerOfADestroyedOwnerIsDropped) {
  auto& p = Publisher(0, 0.2f);
  auto* go = world.Make("Owner");
  int heard = 0, disconnected = 0;
  p.onReady().Connect(go, [&] { ++heard; });
  engine::Connection c = p.onReady().Connect([&] { ++disconnected; });
  c.Disconnect();
  p.Initialize();
  // Destroyed after Initialize but before the 0.2 s delay is over, while the notification is still
  // pending.
  world->Destroy(go);
  RunFor(0.5f);
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(disconnected, 0);
  EXPECT_TRUE(p.isReady());
}

TEST_F(PublisherTest, LateListenerWhoseOwnerGoesBeforeTheNextFrameIsDropped) {
  auto& p = Publisher(0, 0);
  p.Initialize();
  RunFor(0.1f);
  auto* gone = world.Make("Gone");
  auto* kept = world.Make("Kept");
  std::vector<std::string> heard;
  p.onReady().Connect(gone, [&] { heard.push_back("gone"); });
  // Destroys its own owner while hearing it; the other late listener still hears it once.
  p.onReady().Connect(kept, [&] {
    heard.push_back("kept");
    world->Destroy(kept);
  });
  // Shares its owner with the listener above, which destroys that owner first. This one is
  // therefore dropped in the middle of the delivery, and its connection reports that it has ended.
  engine::Connection after = p.onReady().Connect(kept, [&] { heard.push_back("kept again"); });
  world->Destroy(gone);
  // Three frames rather than one, to show that the late delivery is not repeated.
  world.Step(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"kept"}));
  EXPECT_FALSE(after.connected());
}

// The integer reader takes a value only if the whole text is a number that fits. " 3" fails for
// its leading space and 99999999999 is too large for an int, so both give the default, while the
// text reader returns them unchanged.
TEST_F(PublisherTest, RemoteValuesAsIntegersAndTexts) {
  auto& p = Publisher();
  testing_support::LogCapture log;
  struct Case {
    const char* key;
    int def;
    int asInt;
    const char* asText;
  };
  const Case cases[] = {
      {"LevelCfgTest", -1, 4, "4"}, {"Neg", 0, -12, "-12"},       {"Room", 5, 5, "DfO"},
      {"Spaced", 1, 1, " 3"},       {"Big", 2, 2, "99999999999"}, {"Absent", 9, 9, "fallback"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(p.GetRemoteInt(c.key, c.def), c.asInt) << c.key;
    EXPECT_EQ(p.GetRemoteString(c.key, "fallback"), c.asText) << c.key;
  }
  // Reads are logged in the order of the table, so index 5 is "Absent". It is marked as not remote
  // and logs no error, which leaves three errors: Room, Spaced and Big.
  auto reads = events().Find("publisher", "GetRemoteInt");
  ASSERT_EQ(reads.size(), std::size(cases));
  EXPECT_EQ(reads[0]["key"], "LevelCfgTest");
  EXPECT_EQ(reads[0]["remote"], true);
  EXPECT_EQ(reads[5]["remote"], false);
  // A remote value that is there but not a whole number says which one and what is used instead.
  EXPECT_EQ(log.errors().size(), 3u);
  EXPECT_TRUE(log.HasError("remote value 'Room' is 'DfO', not a whole number; using the default 5"));
  EXPECT_TRUE(log.HasError("remote value 'Big' is '99999999999', not a whole number; using the default 2"));
}

TEST_F(PublisherTest, LevelNotificationsAndPagesAreRecorded) {
  auto& p = Publisher();
  int done = 0;
  p.LevelStarted(3, std::nullopt, std::nullopt);
  p.LevelCompleted(3, std::nullopt, 57, [&] { ++done; });
  p.LevelFailed(4, std::string("four"), 12, [&] { ++done; });
  EXPECT_EQ(done, 0) << "callbacks come on a later frame";
  // A single frame delivers both callbacks.
  world.Step();
  EXPECT_EQ(done, 2);
  p.ShowPrivacyPage();
  p.ShowCrossPromo();
  EXPECT_TRUE(p.isCrossPromoShown());
  p.HideCrossPromo();
  EXPECT_FALSE(p.isCrossPromoShown());

  auto started = events().Find("publisher", "LevelStarted");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0]["level"], 3);
  // A score that was not given is logged as a JSON null, so the key is still present in the entry.
  EXPECT_TRUE(started[0]["score"].is_null());
  auto completed = events().Find("publisher", "LevelCompleted");
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(completed[0]["score"], 57);
  auto failed = events().Find("publisher", "LevelFailed");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0]["name"], "four");
  EXPECT_EQ(events().Count("publisher", "ShowPrivacyPage"), 1u);
}

TEST_F(PublisherTest, EventLogFileHoldsEveryEntryInOrder) {
  auto& p = Publisher(0, 0);
  p.Log("before the file");
  // Opened after an entry has been recorded. The file must hold that earlier entry too, which is
  // why its size is compared with everything in memory.
  ASSERT_TRUE(events().Open(dir.File("events.jsonl")));
  p.Initialize();
  RunFor(0.1f);
  auto read = sdk::EventLog::ReadFile(dir.File("events.jsonl"));
  ASSERT_TRUE(read) << read.error();
  ASSERT_EQ(read->size(), events().entries().size());
  EXPECT_EQ((*read)[0]["event"], "Log");
  EXPECT_EQ((*read)[0]["message"], "before the file");
  EXPECT_EQ((*read)[1]["event"], "Initialize");
  EXPECT_EQ(read->back()["event"], "Ready");
  // Even with both delays at 0, Ready comes on a later frame than Initialize.
  EXPECT_GT(read->back()["frame"].get<int>(), (*read)[1]["frame"].get<int>());

  // The first line is a valid object, so the error must point at the second, counting from 1.
  dir.Write("bad.jsonl", "{\"event\": 1}\nnot json\n");
  auto bad = sdk::EventLog::ReadFile(dir.File("bad.jsonl"));
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("line 2: not a JSON object"), std::string::npos);
}

TEST_F(PublisherTest, ALongRunKeepsOnlyTheLatestEntriesInMemoryAndEveryOneInTheFile) {
  Publisher(0, 0);
  ASSERT_TRUE(events().Open(dir.File("events.jsonl")));
  // Counts what was recorded before the loop, so the total is exact whatever the start-up logged.
  // Three times the limit makes sure that old entries are pushed out of memory.
  const std::size_t total = events().recorded() + sdk::EventLog::kKeptInMemory * 3;
  while (events().recorded() < total) {
    events().Record("test", "Line", {{"message", "line " + std::to_string(events().recorded())}});
  }
  ASSERT_EQ(events().entries().size(), sdk::EventLog::kKeptInMemory);
  EXPECT_EQ(events().entries().back()["message"], "line " + std::to_string(total - 1));
  EXPECT_EQ(events().entries().front()["message"],
            "line " + std::to_string(total - sdk::EventLog::kKeptInMemory));
  auto read = sdk::EventLog::ReadFile(dir.File("events.jsonl"));
  ASSERT_TRUE(read) << read.error();
  // The file is not trimmed along with the memory: it holds the full total, including entries made
  // before it was opened.
  ASSERT_EQ(read->size(), total);
  EXPECT_EQ(read->back()["message"], "line " + std::to_string(total - 1));
}

}  // namespace

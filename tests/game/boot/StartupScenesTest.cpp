/*
 * Boots from copied scenes and checks when control passes from the launch scene to the game scene.
 * SetUp prepares the scenes and settings, each test fills a service configuration, and Start has
 * to receive it before the scene is loaded. RunFor then advances time past, or not as far as, the
 * configured delays.
 */
#include <gtest/gtest.h>

#include "tests/game/StartupFixture.h"

namespace {

class StartupScenesTest : public gametest::StartupFixture {
 protected:
  void SetUp() override {
    for (const char* s : {"Launch", "LoadScene", "GameScene"}) CopyScene(s);
    WriteSettings({{"Room"}, {"Sign"}, {"AdTest"}});
  }
};

TEST_F(StartupScenesTest, LaunchWaitsForReadyThenHandsOverOnce) {
  sdk::ServicesConfig c;
  c.publisher.loadedDelay = 0.5f;
  c.publisher.readyDelay = 3;
  c.publisher.remote = {{"LevelCfgTest", "4"}};
  c.analytics.remoteConfigsReadyDelay = 0;
  Start(c);
  testing_support::LogCapture log;
  ASSERT_TRUE(world->LoadScene("Launch"));
  // Stops just short of the 3 s ready delay; the next 0.5 s reaches 3.4 s and crosses it.
  RunFor(2.9f);
  EXPECT_EQ(ActiveScene(), "Launch") << "no time-out: the launch scene waits for ready";
  RunFor(0.5f);
  EXPECT_EQ(ActiveScene(), "GameScene");
  RunFor(3);
  std::vector<std::string> lines;
  // Keeps just the publisher event lines, so other logging cannot disturb the comparison of their
  // order.
  for (const auto& l : log.lines()) {
    if (l.find("OnMarlin") != std::string::npos) lines.push_back(l);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{" OnMarlinInitEvent : ", "success OnMarlinLoadedEvent : 0",
                                             " OnMarlinReadyEvent : 4", " OnMarlinReadyEvent : 4"}))
      << "the loading scene hears ready once, after the launch scene did";
  EXPECT_EQ(events().Count("publisher", "Initialize"), 2u);
  EXPECT_EQ(events().Count("ads", "LoadBanner"), 1u);
  EXPECT_EQ(world->FindObjectsOfType<game::SdkHelper>().size(), 1u);
  EXPECT_EQ(world->FindObjectsOfType<game::GameAd>().size(), 1u);
}

TEST_F(StartupScenesTest, LaunchWithoutReadyStaysPut) {
  sdk::ServicesConfig c;
  // Far beyond the 5 s run, so the loaded event arrives but ready cannot.
  c.publisher.readyDelay = 1000;
  Start(c);
  ASSERT_TRUE(world->LoadScene("Launch"));
  RunFor(5);
  EXPECT_EQ(ActiveScene(), "Launch");
  EXPECT_EQ(events().Count("publisher", "Loaded"), 1u);
}

}  // namespace

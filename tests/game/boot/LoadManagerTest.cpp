/*
 * Boots the loading scene over configured services and checks when the main scene becomes active
 * and which A/B values the game then reads. Tests begin with two copied scenes and settings
 * written from one key list. Those that boot start the services, load the scene and step the world
 * until the main scene is active. They then read the recorded service events, the captured log and
 * LoadManager's static table. Since that table and the settings are static, a test that swaps the
 * settings file must also drop what was cached from the old one.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/ui/Text.h"
#include "tests/game/StartupFixture.h"

namespace {

using game::LoadManager;

// An entry with only a name has the value "Default". The false on FurScale disables it: lookups
// still find "1.0", but a remote value does not replace it.
const std::vector<gametest::ABKey> kKeys = {
    {"Room"}, {"Sign", "Open"}, {"LevelCfg", "LevelCfg"}, {"FurScale", "1.0", false}, {"AdTest"}};

class LoadManagerTest : public gametest::StartupFixture {
 protected:
  void SetUp() override {
    CopyScene("LoadScene");
    CopyScene("GameScene");
    WriteSettings(kKeys);
  }
  /// Services whose publisher is ready after 0.2 s and whose remote configs are ready after `remoteDelay`.
  static sdk::ServicesConfig Config(std::optional<float> remoteDelay,
                                    std::map<std::string, std::string> remote = {}) {
    // The publisher becomes ready at 0.2 s in every test that leaves this alone, so the waits
    // below count from there. An empty remoteDelay means the remote configs never become ready.
    sdk::ServicesConfig c;
    c.publisher.readyDelay = 0.2f;
    c.publisher.remote = std::move(remote);
    c.analytics.remoteConfigsReadyDelay = remoteDelay;
    c.analytics.customDimension01Values = {"Default"};
    return c;
  }
  /// Loads the loading scene and runs until the main scene is active (or `limit` seconds pass).
  /// Returns the unscaled time at which it became active, or -1.
  double BootFromLoadScene(const sdk::ServicesConfig& config, float limit = 5) {
    Start(config);
    auto loaded = world->LoadScene("LoadScene");
    EXPECT_TRUE(loaded) << loaded.error();
    // The limit is compared with the world's total unscaled time, not with the time since this
    // call. The scene is checked after each step, so the result is the time of the first step that
    // ends with the main scene active.
    while (world->time().unscaledTime < limit) {
      world.Step();
      if (ActiveScene() == "GameScene") return world->time().unscaledTime;
    }
    // Callers assert that the result is above 0, so a boot that never finishes fails there instead
    // of looping forever.
    return -1;
  }
  // Time of the publisher's first "Ready" event, or -1 if there is none. Tests subtract it from
  // the activation time, which measures the wait from ready and not from the start.
  double ReadyTime() {
    auto ready = events().Find("publisher", "Ready");
    return ready.empty() ? -1 : ready[0]["time"].get<double>();
  }
};

// With a delay of 0 the remote configs are ready before the publisher is at 0.2 s, so the first
// poll already finds them.
TEST_F(LoadManagerTest, RemoteReadyAtTheFirstPollActivatesTheMainSceneAtOnce) {
  double active = BootFromLoadScene(Config(0, {{"Room", "DfO"}}));
  ASSERT_GT(active, 0);
  EXPECT_LT(active - ReadyTime(), 0.1) << "the first poll follows the ready notification";
  EXPECT_EQ(LoadManager::ABTestDirt()->at("Room"), "DfO");
  EXPECT_EQ(Values("analytics", "SetCustomDimension01", "value"), (std::vector<std::string>{"DfO"}));
  // Three more seconds go well past the two-second fallback. The counts of 1 below show that it
  // repeats neither the banner nor the dimension.
  RunFor(3);  // the 2 s call does nothing more
  EXPECT_EQ(events().Count("ads", "LoadBanner"), 1u);
  EXPECT_EQ(events().Count("analytics", "SetCustomDimension01"), 1u);
  EXPECT_EQ(ActiveScene(), "GameScene");
  ASSERT_NE(game::GameAd::Instance(), nullptr) << "the ads facade outlives the loading scene";
}

// The publisher does hold "DfO" for Room, but it is never asked for it, as the GetRemoteString
// count of 0 shows. Activation falls near 0.2 + 2.0 = 2.2 s, inside the 5 s limit of the boot
// helper.
TEST_F(LoadManagerTest, RemoteNeverReadyActivatesTwoSecondsAfterReadyWithTheDefaults) {
  testing_support::LogCapture log;
  double active = BootFromLoadScene(Config(std::nullopt, {{"Room", "DfO"}}));
  ASSERT_GT(active, 0);
  EXPECT_NEAR(active - ReadyTime(), 2.0, 0.05);
  const auto& dirt = *LoadManager::ABTestDirt();
  EXPECT_EQ(dirt.at("Room"), "Default");
  EXPECT_EQ(dirt.at("Sign"), "Open");
  EXPECT_EQ(events().Count("publisher", "GetRemoteString"), 0u);
  EXPECT_EQ(Values("analytics", "SetCustomDimension01", "value"), (std::vector<std::string>{"Default"}));
  EXPECT_EQ(events().Count("ads", "LoadBanner"), 1u);
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(LoadManagerTest, RefreshStripsWhitespaceAndOnlyChangedValuesSetTheDimension) {
  testing_support::LogCapture log;
  BootFromLoadScene(Config(0, {{"Sign", " Open\n"}, {"LevelCfg", "\tLevelCfg\r"}, {"FurScale", "2.0"}}));
  const auto& dirt = *LoadManager::ABTestDirt();
  EXPECT_EQ(dirt.at("Sign"), "Open");
  EXPECT_EQ(dirt.at("LevelCfg"), "LevelCfg");
  EXPECT_EQ(dirt.at("FurScale"), "1.0") << "a disabled key keeps its default";
  EXPECT_EQ(Values("analytics", "SetCustomDimension01", "value"), (std::vector<std::string>{"Default"}))
      << "whitespace-only differences count as equal";
  // The number at the end of each line is the length of the value after stripping: " Open\n" has 6
  // characters but is logged with 4. Five keys give four lines because the disabled FurScale is
  // left out, and the lines keep the order of the settings.
  std::vector<std::string> abLines;
  for (const auto& l : log.lines()) {
    if (l.rfind("-------------------ABTEST:", 0) == 0) abLines.push_back(l);
  }
  EXPECT_EQ(abLines, (std::vector<std::string>{"-------------------ABTEST:Default,Default,7",
                                               "-------------------ABTEST:Open,Open,4",
                                               "-------------------ABTEST:LevelCfg,LevelCfg,8",
                                               "-------------------ABTEST:Default,Default,7"}));
}

// Room and AdTest both differ from "Default", so each adds its value to the allowed list, which
// starts with the configured "Default", and then sets the dimension. The second call replaces the
// first, which leaves "T2".
TEST_F(LoadManagerTest, TwoChangedKeysAreBothAllowedAndTheLaterOneStays) {
  BootFromLoadScene(Config(0, {{"Room", "DfO"}, {"AdTest", "T2"}}));
  EXPECT_EQ(Values("analytics", "SetCustomDimension01", "value"), (std::vector<std::string>{"DfO", "T2"}));
  EXPECT_EQ(services().analytics().AvailableCustomDimensions01(),
            (std::vector<std::string>{"Default", "DfO", "T2"}));
  EXPECT_EQ(services().analytics().customDimension01(), "T2");
}

// The table keeps "Open" while the lookup answers "Close": the rule that ties Sign to Room is
// applied when a value is read and is not stored.
TEST_F(LoadManagerTest, RoomWithOAtIndexTwoClosesSign) {
  BootFromLoadScene(Config(0, {{"Room", "DfO"}, {"Sign", "Open"}}));
  EXPECT_EQ(LoadManager::ABTestDirt()->at("Sign"), "Open");
  EXPECT_EQ(LoadManager::GetABTestValueByKey("Sign", "Default"), "Close");
}

TEST_F(LoadManagerTest, SignFollowsRoomCharacterTwo) {
  struct Case {
    const char* room;
    const char* sign;
  };
  // Only a capital 'O' at index 2 closes the sign. "Dfo" has a small one, "OO" and "" are too
  // short to have that index, and in "ddOx" the characters after it do not matter.
  const Case cases[] = {{"Default", "Open"}, {"DfO", "Close"}, {"OOO", "Close"}, {"OO", "Open"},
                        {"Dfo", "Open"},     {"", "Open"},     {"ddOx", "Close"}};
  for (const auto& c : cases) {
    WriteSettings({{"Room", c.room}, {"Sign", "Open"}});
    EXPECT_EQ(LoadManager::GetABTestValueByKey("Sign", "Default"), c.sign) << c.room;
    EXPECT_EQ(LoadManager::GetABTestValueByKey("Room", "Default"), c.room);
  }
}

// No scene is loaded here, so the lookup itself has to build the table from the settings. The
// caller's fallback counts only for a key that is not listed: FurScale gives "1.0" and not "9",
// while HairColor gives "Black" and one error.
TEST_F(LoadManagerTest, LookupWorksBeforeAnyLoadingSceneAndNamesMissingKeys) {
  testing_support::LogCapture log;
  EXPECT_EQ(LoadManager::GetABTestValueByKey("LevelCfg", "Default"), "LevelCfg")
      << "the asset's default wins";
  EXPECT_EQ(LoadManager::GetABTestValueByKey("FurScale", "9"), "1.0") << "disabled keys are still listed";
  EXPECT_TRUE(log.errors().empty());
  EXPECT_EQ(LoadManager::GetABTestValueByKey("HairColor", "Black"), "Black");
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_EQ(log.errors()[0],
            "GetABTestValueByKey没找到参数Key,请在GMSettings中ABTestInfos中设置对应Key和默认值");
}

TEST_F(LoadManagerTest, ShippedSettingsListEveryKeyTheGameReads) {
  CopyContent("resources/GMSettings.asset.json");
  // The settings object, the table built from it and the catalogue's loaded asset can each keep
  // the fixture's values alive. All three are dropped so that the copied file is the one read.
  game::GMSettings::Reset();
  LoadManager::ResetABTestDirt();
  catalogue().UnloadUnused();
  testing_support::LogCapture log;
  for (const char* key : {"Room", "Sign", "HairColor", "LevelCfg", "SkinCfg", "FurScale", "SpeedScale",
                          "FirstUnlockP", "UnlockType", "AdTest"}) {
    LoadManager::GetABTestValueByKey(key, "Default");
  }
  // The streamed part runs only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
  EXPECT_EQ(LoadManager::GetABTestValueByKey("FurScale", ""), "1.0");
  EXPECT_EQ(LoadManager::GetABTestValueByKey("Room", ""), "Default");
  EXPECT_EQ(game::GMSettings::Instance()->loadLevel, -1);
}

TEST_F(LoadManagerTest, DuplicateKeysKeepTheFirstEntry) {
  WriteSettings({{"Room", "First"}, {"Room", "Second"}});
  EXPECT_EQ(LoadManager::GetABTestValueByKey("Room", "Default"), "First");
}

// Goes through a missing, a broken and a good settings file in turn. Failure must not be
// remembered: the table stays null after the first part, and the last lookup succeeds without an
// explicit reset in between.
TEST_F(LoadManagerTest, MissingSettingsAreLookedForAgainAndBrokenOnesAreLogged) {
  std::filesystem::remove(dir.File("resources/GMSettings.asset.json"));
  game::GMSettings::Reset();
  LoadManager::ResetABTestDirt();
  catalogue().UnloadUnused();
  {
    testing_support::LogCapture log;
    EXPECT_EQ(game::GMSettings::Instance(), nullptr);
    EXPECT_EQ(LoadManager::GetABTestValueByKey("Room", "Fallback"), "Fallback");
    EXPECT_FALSE(log.HasError("Could not get GMSettings")) << "a missing asset is silent";
    EXPECT_EQ(LoadManager::ABTestDirt(), nullptr);
  }
  // Text in a number field makes the whole asset fail to load. Unlike a missing file, this logs
  // one error, which names the field.
  dir.Write("resources/GMSettings.asset.json",
            R"({"type": "GMSettings", "fields": {"levelCount": "thirty"}})");
  {
    testing_support::LogCapture log;
    EXPECT_EQ(game::GMSettings::Instance(), nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0].rfind("Could not get GMSettings: ", 0), 0u) << log.errors()[0];
    EXPECT_TRUE(log.HasError("field 'levelCount'"));
  }
  WriteSettings({{"Room", "DfO"}});
  EXPECT_EQ(LoadManager::GetABTestValueByKey("Room", "Fallback"), "DfO") << "the next access tries again";
  ASSERT_NE(game::GMSettings::Instance(), nullptr);
  EXPECT_EQ(game::GMSettings::Instance()->levelCount, 30);
  EXPECT_EQ(game::GMSettings::Instance()->loadLevel, -1);
}

TEST_F(LoadManagerTest, CaptionCyclesEverySecondStartingWithTheSecondTip) {
  auto config = Config(std::nullopt);
  config.publisher.readyDelay = 100;  // keep the loading scene up
  Start(config);
  ASSERT_TRUE(world->LoadScene("LoadScene"));
  auto* label = world->Find("Canvas/LoadText")->GetComponent<engine::Text>();
  ASSERT_NE(label, nullptr);
  auto* manager = world->FindObjectOfType<LoadManager>();
  ASSERT_NE(manager, nullptr);
  std::vector<std::string> captions, shown;
  for (int s = 1; s <= 5; ++s) {
    // Runs up to s + 0.05 seconds on the world's clock rather than for a fixed second, so step
    // rounding does not add up. Each sample falls just after a caption change.
    RunFor(s - static_cast<float>(world->time().unscaledTime) + 0.05f);
    captions.push_back(manager->caption);
    shown.push_back(label->text);
  }
  // There are four captions and five samples: the cycle starts at the second, wraps to the first
  // at 4 s and is back at the second at 5 s.
  const std::vector<std::string> expected = {"加载..", "加载...", "加载....", "加载.", "加载.."};
  EXPECT_EQ(captions, expected);
  EXPECT_EQ(shown, expected);
}

TEST_F(LoadManagerTest, NoCaptionLabelNoCaptionUpdates) {
  dir.Write("scenes/Bare.scene", R"({"objects": [{"name": "LM", "components": [{"type": "LoadManager"}]}]})");
  Start(Config(std::nullopt));
  ASSERT_TRUE(world->LoadScene("Bare"));
  auto* manager = world->FindObjectOfType<LoadManager>();
  RunFor(1.5f);
  EXPECT_EQ(manager->caption, "");
  EXPECT_EQ(manager->displayIndex, 1);
  // The total is now 2.5 s, past the fallback at about 2.2 s, so the main scene must be active
  // even though the captions never ran.
  RunFor(1);  // the rest goes on without it
  EXPECT_EQ(ActiveScene(), "GameScene");
}

// The last case has a space between two multi-byte characters: only the space may go, and the
// bytes around it must stay intact.
TEST(LoadManagerStrip, RemovesEveryWhitespaceCharacterEverywhere) {
  const std::pair<const char*, const char*> cases[] = {
      {" Open\n", "Open"}, {"D e\tf\r\nO", "DefO"}, {"\n\n", ""}, {"Open", "Open"}, {"加 载", "加载"}};
  for (auto [in, out] : cases) EXPECT_EQ(LoadManager::StripWhitespace(in), out) << in;
}

}  // namespace

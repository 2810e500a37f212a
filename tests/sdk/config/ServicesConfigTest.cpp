/*
 * Checks how the services' JSON configuration becomes a ServicesConfig, and what is reported when
 * it cannot. The parser is fed text directly for values and malformed input, while the loader is
 * tried on the shipped file, a missing file and a bad one. Both return a result that is tested
 * before its value or error is read. The last case covers KEY=VALUE overrides, which change a
 * config that already exists.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "sdk/common/ServicesConfig.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(ServicesConfig, ShippedConfigurationLoads) {
  const char* root = std::getenv("FURRUN_SOURCE_DIR");
  // An unset variable fails the test here, since the shipped file cannot be found without it.
  ASSERT_NE(root, nullptr);
  auto c = sdk::LoadServicesConfig(std::string(root) + "/content/services/services.json");
  ASSERT_TRUE(c) << c.error();
  // Pins a shipped value, so changing this timer in the content file means changing it here too.
  EXPECT_EQ(c->publisher.remote.at("InterstitialsTimer"), "20");
  EXPECT_TRUE(c->analytics.remoteConfigsReadyDelay.has_value());
}

// One document mixes given, left-out and null keys. Remote values end up as text whichever way
// they are written, so the number 15 is read back as "15".
TEST(ServicesConfig, ReadsEveryServiceAndKeepsDefaultsForLeftOutKeys) {
  auto c = sdk::ParseServicesConfig(R"({
    "publisher": {"readyDelay": 1.5, "remote": {"Room": "DfO", "InterstitialsTimer": 15}},
    "analytics": {"remoteConfigsReadyDelay": null, "trackingAuthorisation": "authorised",
                  "customDimension01Values": ["Default", "B"]},
    "ads": {"interstitial": {"loads": false}, "rewarded": {"failsToShow": true}, "grantsReward": false},
    "social": {"initSucceeds": false},
    "review": {"requestError": "no store"}
  })",
                                    "t.json");
  ASSERT_TRUE(c) << c.error();
  EXPECT_FLOAT_EQ(c->publisher.readyDelay, 1.5f);
  // Compared with a default-constructed config rather than a number, so changing the default does
  // not break this test.
  EXPECT_FLOAT_EQ(c->publisher.loadedDelay, sdk::PublisherConfig{}.loadedDelay);
  EXPECT_EQ(c->publisher.remote.at("Room"), "DfO");
  EXPECT_EQ(c->publisher.remote.at("InterstitialsTimer"), "15");
  // An explicit null leaves the optional empty, so there is no delay to read.
  EXPECT_FALSE(c->analytics.remoteConfigsReadyDelay.has_value());
  EXPECT_EQ(c->analytics.trackingAuthorisation, "authorised");
  EXPECT_EQ(c->analytics.customDimension01Values, (std::vector<std::string>{"Default", "B"}));
  EXPECT_FALSE(c->ads.interstitial.loads);
  EXPECT_TRUE(c->ads.rewarded.failsToShow);
  // Defaults apply key by key: setting failsToShow leaves the loads beside it untouched.
  EXPECT_TRUE(c->ads.rewarded.loads);
  EXPECT_FALSE(c->ads.grantsReward);
  EXPECT_FALSE(c->social.initSucceeds);
  EXPECT_EQ(c->review.requestError, "no store");
}

// The message is only a part of the expected error, so a row can leave out the file name or stop
// before the list of known keys.
struct BadConfig {
  const char* name;
  const char* text;
  const char* message;
};

class BrokenServicesConfig : public ::testing::TestWithParam<BadConfig> {};

TEST_P(BrokenServicesConfig, GivesALocatedError) {
  auto c = sdk::ParseServicesConfig(GetParam().text, "services.json");
  ASSERT_FALSE(c);
  EXPECT_NE(c.error().find(GetParam().message), std::string::npos) << c.error();
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenServicesConfig,
    ::testing::Values(
        BadConfig{"BadJson", "{\"publisher\": {\n  \"readyDelay\": }\n}",
                  "services.json: not valid JSON at line 2"},
        BadConfig{"NotAnObject", "[1, 2]", "services.json: top level: expected an object, got a list"},
        BadConfig{"UnknownService", R"({"publishr": {}})",
                  "services.json: top level: unknown key 'publishr'"},
        BadConfig{"UnknownKey", R"({"publisher": {"readyDelai": 1}})",
                  "services.json: publisher: unknown key 'readyDelai' (known keys: "},
        BadConfig{"UnknownNestedKey", R"({"ads": {"interstitial": {"duraton": 1}}})",
                  "services.json: ads.interstitial: unknown key 'duraton'"},
        BadConfig{"WrongType", R"({"ads": {"interstitial": {"duration": "3"}}})",
                  "services.json: ads.interstitial.duration: expected a number, got a string"},
        BadConfig{"NegativeDelay", R"({"publisher": {"readyDelay": -1}})",
                  "services.json: publisher.readyDelay: expected a number of seconds of 0 or more"},
        BadConfig{"BoolRemoteValue", R"({"publisher": {"remote": {"Room": true}}})",
                  "services.json: publisher.remote.Room: expected an integer or a string, got true or false"},
        BadConfig{"FloatRemoteValue", R"({"publisher": {"remote": {"InterstitialsTimer": 1.5}}})",
                  "publisher.remote.InterstitialsTimer: expected an integer or a string, got a number"},
        BadConfig{"UnknownOutcome", R"({"analytics": {"trackingAuthorisation": "maybe"}})",
                  "analytics.trackingAuthorisation: unknown value \"maybe\""},
        BadConfig{"ServiceNotAnObject", R"({"social": 3})",
                  "services.json: social: expected an object, got an integer"},
        BadConfig{"DimensionNotString", R"({"analytics": {"customDimension01Values": ["a", 2]}})",
                  "analytics.customDimension01Values[1]: expected a string, got an integer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServicesConfig, MissingFileIsNamed) {
  auto c = sdk::LoadServicesConfig("/nonexistent/services.json");
  ASSERT_FALSE(c);
  EXPECT_NE(c.error().find("'/nonexistent/services.json' cannot be read"), std::string::npos);
}

TEST(ServicesConfig, FileErrorsNameTheFile) {
  testing_support::TempDir dir;
  auto path = dir.Write("s.json", R"({"review": {"flowDuration": "long"}})");
  auto c = sdk::LoadServicesConfig(path);
  ASSERT_FALSE(c);
  // The prefix is the path given to the loader, just as the parser uses the name passed to it.
  EXPECT_NE(c.error().find(path + ": review.flowDuration: expected a number"), std::string::npos)
      << c.error();
}

// The key and value are read only when ok is true; refused rows leave them empty.
struct Override {
  const char* text;
  bool ok;
  const char* key;
  const char* value;
};

// The value is taken as it stands, so the space and line break in "Sign= Open\n" survive. An empty
// value is accepted but an empty key is not: "Empty=" stores "", while "=value" is refused.
TEST(ServicesConfig, RemoteOverridesReplaceSingleValues) {
  const Override cases[] = {
      {"Room=DfO", true, "Room", "DfO"},
      {"InterstitialsTimer=5", true, "InterstitialsTimer", "5"},
      {"Sign= Open\n", true, "Sign", " Open\n"},
      {"Key=a=b", true, "Key", "a=b"},  // only the first '=' splits
      {"Empty=", true, "Empty", ""},
      {"NoEquals", false, "", ""},
      {"=value", false, "", ""},
  };
  for (const auto& c : cases) {
    sdk::ServicesConfig config;
    // Seeded so that "Room=DfO" has something to replace, and so that a refused override can be
    // shown to leave the existing value alone.
    config.publisher.remote["Room"] = "Default";
    auto s = sdk::ApplyRemoteOverride(config, c.text);
    EXPECT_EQ(s.ok(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(config.publisher.remote.at(c.key), c.value) << c.text;
    } else {
      EXPECT_NE(s.error().find("expected KEY=VALUE"), std::string::npos) << s.error();
      EXPECT_EQ(config.publisher.remote.at("Room"), "Default");
    }
  }
}

}  // namespace

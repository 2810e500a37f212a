/*
 * Turns the services JSON into a ServicesConfig whose fields start at their struct defaults.
 * ParseServicesConfig walks the sections with nested ConfigReaders that write into one shared
 * error string. That string is checked once at the end, so the first problem decides the message
 * and no partly read configuration is returned. LoadServicesConfig adds the file read, and
 * ApplyRemoteOverride changes one remote value afterwards.
 */
#include "sdk/common/ServicesConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/ContentLoader.h"
#include "sdk/common/ConfigReader.h"

namespace sdk {

namespace {

// The reader is taken by value, yet its errors still reach the caller through the shared error
// string.
void ReadUnit(ConfigReader r, AdUnitConfig& u) {
  r.Bool("loads", u.loads);
  r.Bool("loadFails", u.loadFails);
  r.Number("loadDelay", u.loadDelay);
  r.Bool("failsToShow", u.failsToShow);
  r.Number("duration", u.duration);
  r.Finish();
}

}  // namespace

engine::Result<ServicesConfig> ParseServicesConfig(std::string_view text, const std::string& source) {
  using R = engine::Result<ServicesConfig>;
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte counts from 1, so byte 5 is offset 4; the guard keeps 0 from wrapping to a huge
    // offset.
    return R::Fail(source + ": not valid JSON at " +
                   engine::DescribeOffset(text, e.byte > 0 ? e.byte - 1 : 0));
  }
  ServicesConfig c;
  std::string error;
  // Readers keep pointers to `root` and `error`, so both must outlive `top` and its children.
  ConfigReader top(&root, source, "", &error);

  ConfigReader p = top.Object("publisher");
  p.Number("loadedDelay", c.publisher.loadedDelay);
  p.Number("readyDelay", c.publisher.readyDelay);
  p.Bool("loadedSuccess", c.publisher.loadedSuccess);
  p.Integer("remoteConfigError", c.publisher.remoteConfigError);
  p.Scalars("remote", c.publisher.remote);
  p.Finish();

  ConfigReader a = top.Object("analytics");
  a.Delay("remoteConfigsReadyDelay", c.analytics.remoteConfigsReadyDelay);
  a.Strings("customDimension01Values", c.analytics.customDimension01Values);
  // These spellings must match ParseOutcome in Analytics, which turns other text into
  // NotDetermined.
  a.Choice("trackingAuthorisation", c.analytics.trackingAuthorisation,
           {"notDetermined", "restricted", "denied", "authorised"});
  a.Number("trackingDelay", c.analytics.trackingDelay);
  a.Finish();

  ConfigReader ads = top.Object("ads");
  ReadUnit(ads.Object("interstitial"), c.ads.interstitial);
  ReadUnit(ads.Object("rewarded"), c.ads.rewarded);
  ads.Bool("grantsReward", c.ads.grantsReward);
  ads.Bool("bannerLoads", c.ads.bannerLoads);
  // Follows both units because the Object calls are what mark "interstitial" and "rewarded" as
  // known here.
  ads.Finish();

  ConfigReader s = top.Object("social");
  s.Bool("initSucceeds", c.social.initSucceeds);
  s.Number("initDelay", c.social.initDelay);
  s.Finish();

  ConfigReader rv = top.Object("review");
  rv.OptionalString("requestError", c.review.requestError);
  rv.Number("requestDelay", c.review.requestDelay);
  rv.Number("flowDuration", c.review.flowDuration);
  rv.Finish();

  // Runs last, once the Object calls have marked the section names as known.
  top.Finish();
  if (!error.empty()) return R::Fail(error);
  return c;
}

engine::Result<ServicesConfig> LoadServicesConfig(const std::string& path) {
  // Binary mode keeps the bytes as stored, so offsets in parse errors fit the file.
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return engine::Result<ServicesConfig>::Fail("services configuration '" + path + "' cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseServicesConfig(text.str(), path);
}

engine::Status ApplyRemoteOverride(ServicesConfig& config, std::string_view keyEqualsValue) {
  // Splits at the first '=': "a=b=c" sets a to "b=c", and "a=" sets it to empty text, while "=x"
  // is refused.
  auto eq = keyEqualsValue.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    return engine::Status::Fail("--remote '" + std::string(keyEqualsValue) + "': expected KEY=VALUE");
  }
  // Replaces a value read from the file or adds a new key.
  config.publisher.remote[std::string(keyEqualsValue.substr(0, eq))] =
      std::string(keyEqualsValue.substr(eq + 1));
  return {};
}

}  // namespace sdk

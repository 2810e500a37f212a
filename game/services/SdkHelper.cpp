/*
 * Sends design events to analytics, adds up play time and starts the social SDK. Events raised
 * before analytics is initialised wait in a queue in the world's state, outside the component, and
 * InitAnalytics sends them. Start keeps the first helper's object across scenes and destroys that
 * of a later one. The tracking-authorisation outcome leads on to StartSocial, which passes the
 * permission to the social SDK.
 */
#include "game/services/SdkHelper.h"

#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/common/WorldState.h"
#include "sdk/Services.h"

namespace game {

ENGINE_DEFINE_COMPONENT(SdkHelper)

SdkHelper::RunState& SdkHelper::state() { return CurrentWorldState<RunState>(); }

// Adds one to a level given as text: " 4 " and "+4" both become "5". Text that is not wholly an
// integer, such as "4a", or a number too large for int, comes back unchanged.
std::string SdkHelper::ShiftLevel(const std::string& level) {
  // Surrounding spaces and a sign are allowed, as an integer parse of the level text allows them.
  std::size_t b = level.find_first_not_of(" \t\r\n");
  std::size_t e = level.find_last_not_of(" \t\r\n");
  if (b == std::string::npos) return level;
  std::string_view digits(level.data() + b, e - b + 1);
  // from_chars accepts a minus sign but not a plus, so the plus is removed by hand.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return level;
  return std::to_string(static_cast<long long>(n) + 1);  // wide, so the largest level id does not wrap
}

void SdkHelper::OnMiniGameStarted(const std::string& gameName, const std::string& level, int score) {
  OnDesignEvent(gameName + "Start", ShiftLevel(level), static_cast<float>(score));
}

void SdkHelper::OnMiniGameFinished(const std::string& gameName, bool isComplete, int score,
                                   const std::string& level) {
  OnDesignEvent(gameName + (isComplete ? "Complete" : "Fail"), ShiftLevel(level), static_cast<float>(score));
}

void SdkHelper::OnDesignEvent(const std::string& progression01, const std::string& progression02,
                              float value) {
  auto e = std::make_unique<ProgressEvent>();
  e->progress = progression01;
  e->progress2 = progression02;
  e->value = value;
  e->type = GAEventType::DesignEvent;
  RunState& run = state();
  if (run._isInitGA) {
    e->Track();
  } else {
    run.QueuedEvents.push_back(std::move(e));
  }
}

void SdkHelper::Awake() {
  // A duplicate from a later scene load must not reset the running total to the last saved whole second.
  RunState& run = state();
  if (!run._isInitGA) run.gameTime = static_cast<float>(engine::Prefs::GetInt(gameTimeKey, 0));
  InvokeRepeating([this] { UpdateGameTime(); }, 10, 10);
}

void SdkHelper::Start() {
  // The flag is already set when an earlier helper has started, so this one is a duplicate and
  // takes its whole object with it.
  if (state()._isInitGA) {
    gameObject().world().Destroy(&gameObject());
    return;
  }
  gameObject().world().DontDestroyOnLoad(&gameObject());
  auto* s = sdk::Services::Of(gameObject().world());
  if (s) s->analytics().SetUseBuildNumber(true);
  // Start marks analytics ready, so it initialises it too: otherwise the queued events would never go out.
  InitAnalytics();
  if (s) {
    s->analytics().onTrackingAuthorisation().Connect(this, [this](sdk::TrackingAuthorisation outcome) {
      // Must be set before StartSocial, whose callback reads it. InitAnalytics has already run by
      // now and returns at once.
      if (outcome == sdk::TrackingAuthorisation::Authorised) isATTAuthorized = true;
      InitAnalytics();
      StartSocial();
    });
  }
}

void SdkHelper::InitAnalytics() {
  RunState& run = state();
  if (run._isInitGA) return;
  if (auto* s = sdk::Services::Of(gameObject().world())) s->analytics().Initialize();
  while (!run.QueuedEvents.empty()) {
    // Each event leaves the queue before it is sent, oldest first. The flag goes up only after the
    // loop, so an event raised meanwhile joins the end of the queue and keeps its order.
    auto e = std::move(run.QueuedEvents.front());
    run.QueuedEvents.pop_front();
    e->Track();
  }
  run._isInitGA = true;
}

void SdkHelper::StartSocial() {
  auto* s = sdk::Services::Of(gameObject().world());
  if (!s) return;
  if (s->social().IsInitialized()) {
    s->social().ActivateApp();
    return;
  }
  // The callback may outlive this component; a helper that is gone counts as not authorised.
  engine::Ref<SdkHelper> self(this);
  s->social().Init(
      [self, services = s](bool ok) {
        if (!ok) {
          engine::Log::Error("SdkHelper: social SDK initialisation failed");
          return;
        }
        bool allowed = self.alive() && self->isATTAuthorized;
        services->social().SetAdvertiserTrackingEnabled(allowed);
        services->social().SetAutoLogAppEventsEnabled(allowed);
        services->social().SetAdvertiserIDCollectionEnabled(allowed);
        services->social().ActivateApp();
      },
      [](bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); });
}

void SdkHelper::UpdateGameTime() {
  auto now = static_cast<float>(engine::Time::realtimeSinceStartup());
  RunState& run = state();
  // With a total of 100, a mark of 30 and a clock of 40, the total becomes 110 and the mark 40.
  // Only the saved value is cut to whole seconds; the running total keeps its fraction.
  run.gameTime += now - gameStartTime;
  gameStartTime = now;
  engine::Prefs::SetInt(gameTimeKey, static_cast<int>(std::trunc(run.gameTime)));
}

void SdkHelper::OnApplicationPause(bool paused) {
  if (paused) {
    UpdateGameTime();
  } else {
    // Moves the mark to the moment of resuming, so time spent paused is not counted as play.
    gameStartTime = static_cast<float>(engine::Time::realtimeSinceStartup());
  }
}

}  // namespace game

#pragma once
#include <deque>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/services/GAEvent.h"

namespace game {

/// The facade over analytics (design events, queued until analytics is ready) and the social service's
/// start-up; it also keeps the total play time under "GAMETIME". One lives for the run.
class SdkHelper : public engine::Component {
  ENGINE_COMPONENT(SdkHelper, engine::Component)

 public:
  static constexpr const char* gameTimeKey = "GAMETIME";

  /// Design event gameName + "Start"; a level text that is an integer n is sent as n + 1.
  static void OnMiniGameStarted(const std::string& gameName, const std::string& level, int score);
  /// Design event gameName + "Complete" or "Fail", with the same level shift.
  static void OnMiniGameFinished(const std::string& gameName, bool isComplete, int score,
                                 const std::string& level);
  /// A design event, sent now when analytics is ready, else queued.
  static void OnDesignEvent(const std::string& progression01, const std::string& progression02, float value);

  /// `level` + 1 when it reads as an integer, else unchanged.
  static std::string ShiftLevel(const std::string& level);

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

  /// What lasts for the whole run, shared by every SdkHelper of the world and gone with it.
  struct RunState {
    float gameTime = 0;
    std::deque<std::unique_ptr<GAEvent>> QueuedEvents;
    bool _isInitGA = false;
  };
  /// The current world's run state.
  static RunState& state();

  float gameStartTime = 0;
  bool isATTAuthorized = false;

 private:
  void UpdateGameTime();
  void InitAnalytics();
  void StartSocial();
};

}  // namespace game

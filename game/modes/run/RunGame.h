#pragma once
// The run scene's controller: picks the track of this run (the tracks take turns), places the
// character at its start, counts the gold of every cut strand with a tip and a paced haptic pulse,
// and shows the settlement a second after the finish.
#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/level/Guide.h"
#include "game/runner/tools/RunSceneSeams.h"

namespace game {

class RunGameUI;
class RunPlayer;
class SettleRun;

class RunGame : public engine::Component, public RunSceneTips {
  ENGINE_COMPONENT(RunGame, engine::Component)
 public:
  /// The settings-store key of the track played last (1-based once stored).
  static constexpr const char* kLevelKey = "RUNSCENELEVEL";
  /// The mode's analytics name.
  static constexpr const char* kSceneName = "RunScene";
  static inline const std::string kTrackAddress = "Run/Level/level_";
  static inline const std::string kPlayerAddress = "Run/RunPlayer";

  /// The current world's controller, or null.
  static RunGame* ins();
  static RunGame* ins(engine::World& world);
  /// The track after `stored` in a rotation of `maxLevel` tracks: stored + 1, or 1 past the last.
  static int NextLevel(int stored, int maxLevel);

  // Authored.
  int rewardCount = 1;
  int maxLevel = 1;
  engine::Ref<Guide> guideComp;
  engine::Ref<RunGameUI> gameUI;
  engine::Ref<SettleRun> settle;
  engine::Ref<engine::Text> labelCount;
  float vibrateTime = 0.2f;

  int totalCount = 0;
  int curLevel = 1;
  engine::Ref<RunPlayer> player;
  engine::Ref<engine::VirtualCamera> virtualCamera;
  /// Seconds left until the next haptic pulse is allowed.
  float curTime = 0;

  /// Credits `furCount` cut strands: the total, its label, a rising tip and a paced pulse.
  void ShowTips(int furCount) override;
  /// The character reached the finish: the camera stays, the settlement follows.
  void OnEnd();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("rewardCount", &RunGame::rewardCount);
    f.Add("maxLevel", &RunGame::maxLevel);
    f.Add("guideComp", &RunGame::guideComp);
    f.Add("gameUI", &RunGame::gameUI);
    f.Add("settle", &RunGame::settle);
    f.Add("labelCount", &RunGame::labelCount);
    f.Add("vibrateTime", &RunGame::vibrateTime);
  }

 private:
  /// Builds the track and the character; false (with an error line) when either is missing.
  bool BuildTrack();

  bool built_ = false;
};

}  // namespace game

#pragma once
// The hand run's controller: builds the level of this run, turns the finger into pressing and lifting the
// shaver, follows the shaver through the bands of hair, counts the strands cut and opens the settlement at
// the finish.
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/input/Finger.h"
#include "engine/input/FingerListener.h"
#include "engine/ui/Text.h"

namespace game {

class GameUI;
class Guide;
class HandAcne;
class HandHair;
class HandPlayer;
class SettleRun;

class HandRunGame : public engine::Component {
  ENGINE_COMPONENT(HandRunGame, engine::Component)
 public:
  /// The level played last (1-based once stored).
  static constexpr const char* kLevelKey = "HANDRUNSCENELEVEL";
  /// The mode's analytics and settlement name.
  static constexpr const char* kSceneName = "HandRunScene";
  /// A level's template is this followed by its number.
  static constexpr const char* kLevelAddress = "Run/Level2/level_";
  /// Gold per strand when character 2 of "Room" is 'O'.
  static constexpr float kRoomRewardCount = 0.35f;

  /// The controller of the current world's hand run, or null.
  static HandRunGame* ins();
  static HandRunGame* ins(engine::World& world);

  /// Gold shown for `totalCount` strands: `rewardCount` × `totalCount` to the nearest whole number,
  /// halves to even.
  static int ShownGold(float rewardCount, int totalCount);
  /// The level after the stored one: `stored` + 1, or 1 past `maxLevel`.
  static int NextLevel(int stored, int maxLevel);

  float rewardCount = 1;
  int maxLevel = 1;
  /// Strands cut in this run.
  int totalCount = 0;
  engine::Ref<Guide> guideComp;
  engine::Ref<GameUI> gameUI;
  engine::Ref<engine::Text> labelCount;
  /// Shown at the finish.
  engine::Ref<engine::GameObject> effect;
  /// The settlement panel, hidden until the end.
  engine::Ref<SettleRun> settle;
  /// Index in `hairList` of the band the shaver is in; -1 when none.
  int curIdx = -1;
  int curLevel = 1;
  bool isStart = false;
  bool isPress = false;
  /// The shaver's world position at the latest finger down.
  engine::Vec3 startPos{0};
  engine::Ref<HandPlayer> player;
  /// The bands not yet passed, in hierarchy order.
  std::vector<engine::Ref<HandHair>> hairList;
  std::vector<engine::Ref<HandAcne>> acneList;
  float vibrateTime = 0.2f;
  float curTime = 0;
  engine::Ref<engine::VirtualCamera> virtualCamera;

  /// The shaver's world position.
  engine::Vec3 playerPos() const;
  /// Credits `furCount` cut strands: the shown gold, the gain tip and a light pulse (paced).
  void ShowTips(int furCount);
  /// The run is over: the camera stops, the finish effect shows and the settlement follows.
  void OnEnd();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("rewardCount", &HandRunGame::rewardCount);
    f.Add("maxLevel", &HandRunGame::maxLevel);
    f.Add("guideComp", &HandRunGame::guideComp);
    f.Add("gameUI", &HandRunGame::gameUI);
    f.Add("labelCount", &HandRunGame::labelCount);
    f.Add("effect", &HandRunGame::effect);
    f.Add("settle", &HandRunGame::settle);
    f.Add("vibrateTime", &HandRunGame::vibrateTime);
  }

 private:
  /// Instantiates this run's level and finds its shaver, bands and spots; false when it cannot.
  bool BuildLevel();
  /// Leaves the mode at once: `what` cannot be played.
  void GiveUp(const std::string& what);
  void OnFingerDown(const engine::Finger& finger);
  void OnFingerUp(const engine::Finger& finger);
  /// Which band the shaver is in, finishing the one it has left.
  void TrackBands();
  /// Ends band `index` as the shaver leaves it and takes it off the list.
  void FinishBand(int index);

  engine::FingerListener fingers_;
  bool ended_ = false;
};

}  // namespace game

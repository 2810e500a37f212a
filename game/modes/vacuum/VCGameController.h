#pragma once
// The vacuum-cleaner mode's controller: it picks the mode level from its rotation, makes the runner
// that carries the cleaner and the level, starts the run at the first touch, and at the end shows the
// ordinary settlement, whose continue stores the next mode level and goes back to the main scene.
#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

class GameUI;
class Guide;
class Settle;
class VCPlayer;

class VCGameController : public engine::Component {
  ENGINE_COMPONENT(VCGameController, engine::Component)
 public:
  enum class GameState { None = 0, Ready = 1, Gaming = 2, End = 3, Loading = 4 };

  /// The mode's name in analytics.
  static constexpr const char* gameName = "VacuumCleaner";
  /// Settings-store key of the next mode level.
  static constexpr const char* kLevelKey = "VacuumCleanerlevelId";
  /// Catalogue addresses: the runner template (no suffix) and the levels (+ 1-based number).
  static constexpr const char* kRunnerAddress = "RunPlayer3";
  static constexpr const char* kLevelAddress = "Run/Level3/level_";

  /// The controller of the current world's vacuum scene, or null.
  static VCGameController* ins();
  static VCGameController* ins(engine::World& world);

  // Authored.
  engine::Ref<engine::Transform> buildingsNode;
  engine::Ref<Guide> guideComp;
  engine::Ref<GameUI> gameUI;
  engine::Ref<Settle> settleUI;
  engine::Ref<engine::Text> goldText;
  engine::Ref<engine::VirtualCamera> virtualCamera;
  /// Shown and played when the runner wins.
  engine::Ref<engine::GameObject> successEffect;
  /// Levels in the rotation (0: no rotation, -1: always the first).
  int levelMax = 3;

  // Made at creation.
  GameState m_state = GameState::None;
  engine::Ref<VCPlayer> player;
  int levelId = 0;

  void SetState(GameState state);
  GameState GetState() const { return m_state; }
  /// The catalogue address of mode level `index` (0-based).
  static std::string LevelAddress(int index);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("buildingsNode", &VCGameController::buildingsNode);
    f.Add("guideComp", &VCGameController::guideComp);
    f.Add("gameUI", &VCGameController::gameUI);
    f.Add("settleUI", &VCGameController::settleUI);
    f.Add("goldText", &VCGameController::goldText);
    f.Add("virtualCamera", &VCGameController::virtualCamera);
    f.Add("successEffect", &VCGameController::successEffect);
    f.Add("levelMax", &VCGameController::levelMax);
  }

 private:
  void MakeRunner();
  void EndRun(bool isComplete, float settleDelay);
  void ShowSettlement();

  bool missing_ = false;  // the mode's content is missing: it is on its way back to the main scene
};

}  // namespace game

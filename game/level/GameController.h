#pragma once
// The main scene's controller: the level cycle from loading to the end of a run, the prebuilt next
// level, skins, the skin room and the main menu's buttons.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/boot/tables/PropCfg.h"
#include "game/boot/tables/SkinInfoCfg.h"
#include "game/level/LevelSeams.h"

namespace game {

class GameUI;
class Guide;
class Level;
class LevelBar;

class GameController : public engine::Component {
  ENGINE_COMPONENT(GameController, engine::Component)

 public:
  enum class GameState { None = 0, Ready = 1, Gaming = 2, End = 3, Loading = 4 };

  struct UnlockPropInfo {
    int unlockLevel = 0;
    std::string logo;
    bool isOpenPropUI = false;
    template <class F>
    static void Reflect(F& f) {
      f.Add("unlockLevel", &UnlockPropInfo::unlockLevel);
      f.Add("logo", &UnlockPropInfo::logo);
      f.Add("isOpenPropUI", &UnlockPropInfo::isOpenPropUI);
    }
  };

  /// Screens other screens ask for at the next level load: the prop screen, the skin screen
  /// scrolled to a skin (-1: nowhere). One per world, so it outlives the screen that asked.
  struct ScreenRequest {
    bool isOpenPropUI = false;
    bool isOpenSkinUI = false;
    int scrollToSkinId = -1;
  };

  /// The atlas of the skin and prop icons.
  static constexpr const char* kIconAtlas = "Icon Sprite Atlas";

  /// The controller of the current world's main scene, or null.
  static GameController* ins();
  /// `world`'s controller, or null (what a component with a world asks).
  static GameController* ins(engine::World& world);
  /// `world`'s pending screen request.
  static ScreenRequest& Requests(engine::World& world);

  // Authored scene references.
  engine::Ref<engine::Transform> buildingsNode;
  engine::Ref<engine::Transform> canvas;
  engine::Ref<Guide> guideComp;
  engine::Ref<GameUI> gameUI;
  engine::Ref<engine::VirtualCamera> virtualCamera;
  engine::Ref<LevelBar> levelBar;
  engine::Ref<engine::Image> bar;
  engine::Ref<engine::Text> LoadingText;
  engine::Ref<engine::Button> ExitButton;
  engine::Ref<engine::Button> PrivacyButton;
  engine::Ref<engine::Transform> btnNodeTf;
  engine::Ref<engine::GameObject> TernCrossPromoObj;
  engine::Ref<engine::GameObject> npcAppearEffect;
  /// Shown and played when the runner wins.
  engine::Ref<engine::GameObject> levelSuccessEffect;
  std::vector<UnlockPropInfo> unlockPropCfg;

  // Found or made at creation.
  GameState m_state = GameState::None;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::CameraBrain> cameraBrain;
  engine::Ref<Level> levelCur;
  std::vector<engine::Ref<engine::Component>> npcs;
  /// The fur materials "fur 0", "fur 1", ... as far as they go (one per skin row).
  std::vector<std::shared_ptr<engine::Material>> furMat;
  int furMaterialIndex = 0;
  std::shared_ptr<engine::Material> furHeapMat;
  std::shared_ptr<engine::Material> foamInSkyMat;
  std::shared_ptr<engine::SpriteAtlas> atlas;
  std::shared_ptr<engine::SpriteAtlas> iconAtlas;
  std::vector<Table::SkinInfoCfg> skinInfoCfgs;
  std::vector<Table::PropCfg> propCfgs;
  engine::Ref<engine::GameObject> levelPreObj;
  engine::Ref<engine::Button> exitSkinRoomBtn;
  bool isExitSkinRoomToRestartGame = false;
  engine::Ref<engine::GameObject> unlockSkin;
  engine::Ref<engine::GameObject> unlockProp;
  engine::Ref<engine::Component> skinRoom;

  /// Ends the current level and continues: the skin room, a story, a side mode or the next level.
  void RestartGame(bool isWin, bool isCheckStory, bool isCheckEnterSkinRoom);
  void SetState(GameState state);
  GameState GetState() const { return m_state; }
  /// Swaps in the prebuilt level in place of the current one, nothing more.
  void ResetLevel();
  /// Prebuilds the level for a profile level id (kept when the prebuild already is that row).
  void LoadingLevelPre(int loadingLevelId);
  /// Applies skin row `skinId` to the runner and the level.
  void UpdateSkin(int skinId);
  /// The skin screen (or, in the skin-room variant, the room); -1 scrolls nowhere.
  void ShowSkinUI(int scrollToSkinIdValue);
  void EnterSkinRoom(bool isStandInRoom);
  /// Leaves the skin room (the "DoneButton").
  void ExitSkinRoom();
  /// Shows or hides the main menu column, the level bar and the hint finger.
  void SetBtnNode(bool isVisible);
  /// The not-yet-unlocked level skin whose unlock level comes within the next ten levels, if any.
  std::optional<Table::SkinInfoCfg> GetNextLevelUnlockSkin() const;
  /// The selected skin's fur material (a random one of the first seven for an index past the loaded ones).
  std::shared_ptr<engine::Material> GetFurMaterial() const;
  /// The NPC-appear effect at each finale NPC, 0.2 s apart.
  void AppearNpcs();
  /// Gives up the level (the exit button, while playing).
  void GiveUp();
  /// Continues a failed run (the failure panel's revive): the runner re-initialised and held still at
  /// `at` facing `forward`, the game back to Gaming, the finger guide shown, the follow camera on the
  /// runner and the level reset.
  void Revive(engine::Vec3 at, engine::Vec3 forward);

  /// The runner, or null while it has not arrived.
  LevelRunner* runner() const;
  /// Score reported when a run ends: round((1 - fur fraction) x fur units of a body), 0 to that base.
  int FinishScore() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("buildingsNode", &GameController::buildingsNode);
    f.Add("canvas", &GameController::canvas);
    f.Add("guideComp", &GameController::guideComp);
    f.Add("gameUI", &GameController::gameUI);
    f.Add("virtualCamera", &GameController::virtualCamera);
    f.Add("levelBar", &GameController::levelBar);
    f.Add("bar", &GameController::bar);
    f.Add("LoadingText", &GameController::LoadingText);
    f.Add("ExitButton", &GameController::ExitButton);
    f.Add("PrivacyButton", &GameController::PrivacyButton);
    f.Add("btnNodeTf", &GameController::btnNodeTf);
    f.Add("TernCrossPromoObj", &GameController::TernCrossPromoObj);
    f.Add("npcAppearEffect", &GameController::npcAppearEffect);
    f.Add("levelSuccessEffect", &GameController::levelSuccessEffect);
    f.Add("unlockPropCfg", &GameController::unlockPropCfg);
  }

 private:
  void LoadAssets();
  /// The sprite atlas `name`, or null with an error line.
  std::shared_ptr<engine::SpriteAtlas> LoadAtlas(const std::string& name) const;
  void WireButtons();
  void SetUpSkinRoom();
  /// Hands the selected skin's fur material, foam and fur-heap materials to the world's fur look.
  void ShareFurLook();
  void TakeRunner(engine::GameObject& runnerObject);
  /// The hooks the runner reaches the level flow by, while this controller lives.
  RunnerLevel RunnerHooks();
  void StartLevel();
  void PointRigAtRunner();
  void UpdateWin();
  void UpdateDead();
  void UpdateLoading();
  void OpenSettlement();
  void SwapInPrebuilt();
  void DestroyLevels();
  // The first level under the buildings node that is not being destroyed, or null.
  Level* FindCurrentLevel() const;
  void SetRunnerVisible(bool visible);
  engine::GameObject* OpenScreen(const std::string& address);
  SkinRoomLink* room() const;
  /// The side scene the level being played leads to once won (its row's), or empty.
  std::string RewardScene() const;
  UnlockScreen* Screen(const engine::Ref<engine::GameObject>& object) const;

  engine::Ref<engine::Component> player_;
  int levelPreId_ = 0;  // the row levelPreObj is being built from
};

}  // namespace game

/*
 * Takes a level from loading to its closing screen. Awake registers the controller, loads assets,
 * applies the skin and wires the buttons; Start takes over an existing runner or loads one, and
 * requests the level. From then on Update acts on m_state: Loading waits until level and runner
 * are both there and then becomes None, while Gaming turns into End when the runner wins or dies,
 * with the closing screens opened later by tween sequences. The runner, the skin room and the
 * screens are reached through interfaces looked up on their objects, and may be absent.
 */
#include "game/level/GameController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/GMSettings.h"
#include "game/boot/LoadManagerAbValues.h"
#include "game/boot/tables/PackagedTables.h"
#include "game/common/Common.h"
#include "game/common/WorldInstance.h"
#include "game/effects/MaskCamera.h"
#include "game/level/FindSeam.h"
#include "game/level/GameUI.h"
#include "game/level/Guide.h"
#include "game/level/Level.h"
#include "game/level/LevelBar.h"
#include "game/level/RoomVariant.h"
#include "game/profile/DataManager.h"
#include "game/profile/UserModel.h"
#include "game/services/GameAd.h"

namespace game {

ENGINE_DEFINE_COMPONENT(GameController)

GameController* GameController::ins() { return WorldInstance<GameController>::Current(); }
GameController* GameController::ins(engine::World& world) { return WorldInstance<GameController>::Of(world); }

// The requests are a service of the world and not members of the controller, so one made before
// this scene's controller existed is still there when loading ends.
GameController::ScreenRequest& GameController::Requests(engine::World& world) {
  return world.services().Get<ScreenRequest>();
}

void GameController::Awake() {
  // Tables are read only into empty lists, so rows that are already present win. A failed read is
  // logged and leaves the list empty.
  if (skinInfoCfgs.empty()) {
    auto skins = Table::SkinInfoCfg::LoadBytes(Table::PackagedTables(), LoadManagerAbValues{});
    if (skins)
      skinInfoCfgs = std::move(skins.value());
    else
      engine::Log::Error("skin table: " + skins.error());
  }
  if (propCfgs.empty()) {
    auto props = Table::PropCfg::LoadBytes(Table::PackagedTables());
    if (props)
      propCfgs = std::move(props.value());
    else
      engine::Log::Error("prop table: " + props.error());
  }
  WorldInstance<GameController>::Set(*this);
  engine::Time::SetTargetFrameRate(60);
  LoadAssets();
  mainCamera = GetComponent<engine::Camera>();
  cameraBrain = GetComponent<engine::CameraBrain>();
  SetState(GameState::Loading);
  UpdateSkin(UserModel::Instance(gameObject().world()).SelectSkinId());
  engine::Transform* hud = gameUI ? &gameUI->transform() : nullptr;
  if (!btnNodeTf && hud) btnNodeTf = Common::seekChildByName(hud, "BtnNode");
  // The unlock screens sit beside the HUD, not below it, so the search starts at the HUD's parent.
  engine::Transform* screens = hud ? hud->parent() : nullptr;
  if (engine::Transform* t = Common::seekChildByName(screens, "UnlockProp")) unlockProp = &t->gameObject();
  if (engine::Transform* t = Common::seekChildByName(screens, "UnlockSkin")) unlockSkin = &t->gameObject();
  WireButtons();
  if (!atlas) atlas = LoadAtlas("UI Sprite Atlas");
  // The first skin application above used the table as shipped.
  if (LoadManager::GetABTestValueByKey("HairColor", "Default") == "Black" && skinInfoCfgs.size() > 5) {
    // The swap touches rows 0 and 5, so it needs at least six; a shorter table keeps its order.
    std::swap(skinInfoCfgs[0], skinInfoCfgs[5]);
  }
  if (auto* fingers = engine::InputSystem::Of(gameObject().world())) fingers->SetMultiTouchEnabled(false);
  if (TernCrossPromoObj) TernCrossPromoObj->SetActive(true);
}

// Null means either no catalogue, which is silent, or a failed load, which is logged.
std::shared_ptr<engine::SpriteAtlas> GameController::LoadAtlas(const std::string& name) const {
  auto* catalogue = engine::AssetCatalogue::Of(gameObject().world());
  if (!catalogue) return nullptr;
  auto loaded = engine::LoadSpriteAtlas(*catalogue, name);
  if (loaded) return loaded.value();
  engine::Log::Error(loaded.error());
  return nullptr;
}

void GameController::LoadAssets() {
  // Before the buttons are wired: the skin room takes the icons when it is set up.
  if (!iconAtlas) iconAtlas = LoadAtlas(kIconAtlas);
  foamInSkyMat = Common::LoadFromCatalogue<engine::Material>("Assets/Prefabs/foamInSky.mat");
  // Eight at least (the index rule below relies on them), then as many more as the content has.
  furMat.clear();
  engine::AssetCatalogue* catalogue = engine::AssetCatalogue::Of(gameObject().world());
  // The first eight are requested without a check, so index i stands for "fur i" whatever loads.
  // From 8 on the first gap ends the list: with materials 0 to 9 present, the loop stops at 10 and
  // furMat has ten entries, and a "fur 11" would not be reached.
  for (int i = 0;; ++i) {
    std::string address = "Assets/Prefabs/Materials/fur " + std::to_string(i) + ".mat";
    if (i >= 8 && (!catalogue || !catalogue->Exists(address))) break;
    furMat.push_back(Common::LoadFromCatalogue<engine::Material>(address));
  }
}

void GameController::WireButtons() {
  // Returns the button it connected, or null when the transform or its button is missing, so a HUD
  // may lack some of these buttons.
  auto click = [this](engine::Transform* t, std::function<void()> fn) {
    engine::Button* b = t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
    if (b) b->onClick.Connect(this, std::move(fn));
    return b;
  };
  engine::Transform* skinButton = Common::seekChildByName(btnNodeTf.get(), "SkinButton");
  click(skinButton, [this] { ShowSkinUI(-1); });
  if (RoomVariant::SkinRoom() && skinButton) SetUpSkinRoom();
  click(Common::seekChildByName(btnNodeTf.get(), "PropButton"), [this] {
    if (UnlockScreen* s = Screen(unlockProp)) s->Show();
  });
  engine::Transform* sign = Common::seekChildByName(btnNodeTf.get(), "SignButton");
  click(sign, [this] {
    // The popup flow is looked up at the click and not while wiring, so one that appears later is
    // still found.
    if (auto* popups = FindSeam<PopupFlow>(gameObject().world())) popups->ShowSignPanel();
  });
  if (sign) sign->gameObject().SetActive(LoadManager::GetABTestValueByKey("Sign", "Default") == "Open");
  engine::Transform* hud = gameUI ? &gameUI->transform() : nullptr;
  // The button stays hidden at first; its reference is kept so that it can be shown with the skin
  // room.
  if (engine::Button* done = click(Common::seekChildByName(hud, "DoneButton"), [this] { ExitSkinRoom(); })) {
    exitSkinRoomBtn = done;
    done->gameObject().SetActive(false);
  }
  if (ExitButton) ExitButton->onClick.Connect(this, [this] { GiveUp(); });
  if (PrivacyButton) {
    PrivacyButton->onClick.Connect(this, [this] {
      if (GameAd* ad = GameAd::Instance(gameObject().world())) ad->OpenPrivace();
    });
  }
}

// Relies on the caller having found the skin button, whose pointer is used here without a test.
void GameController::SetUpSkinRoom() {
  engine::Transform* skinButton = Common::seekChildByName(btnNodeTf.get(), "SkinButton");
  if (engine::Transform* image = skinButton->Find("Image")) image->gameObject().SetActive(false);
  if (engine::Transform* roomIcon = skinButton->Find("skinroom")) roomIcon->gameObject().SetActive(true);
  engine::AssetCatalogue* catalogue = engine::AssetCatalogue::Of(gameObject().world());
  // The bare name is preferred and the name with its extension is the fallback; the check below
  // then covers both being absent.
  std::string address = catalogue && catalogue->Exists("skinroom") ? "skinroom" : "skinroom.prefab";
  if (!catalogue || !catalogue->Exists(address)) return;  // a build without the skin room
  auto prefab = Common::LoadFromCatalogue<engine::PrefabAsset>(address, false);
  if (!prefab || !prefab->root()) return;
  engine::GameObject* made = gameObject().world().Instantiate(*prefab->root());
  SkinRoomLink* link = SeamOn<SkinRoomLink>(made);
  if (!link) {
    engine::Log::Error("GameController: skin room '" + address +
                       "' has no component linking it to the game (SkinRoomLink); the skin room stays shut");
    return;
  }
  // The interface itself cannot be tracked for destruction, so the component behind it is stored
  // and room() casts it back on each use.
  skinRoom = dynamic_cast<engine::Component*>(link);
  engine::Transform* tips = Common::seekChildByName(canvas.get(), "skinRoomTips");
  engine::Transform* zuan = tips && tips->parent() ? tips->parent()->Find("zuan") : nullptr;
  link->SetTipPanels(tips, zuan);
}

void GameController::Start() {
  engine::World& world = gameObject().world();
  // TakeRunner makes a runner survive scene loads, so after a reload the old one is found here,
  // though hidden. It is connected to this controller first and only then reset.
  if (LevelRunner* existing = FindSeam<LevelRunner>(world)) {
    TakeRunner(dynamic_cast<engine::Component*>(existing)->gameObject());
    existing->ReInit();
  } else {
    engine::AssetCatalogue* catalogue = engine::AssetCatalogue::Of(world);
    std::string address = catalogue && catalogue->Exists("Player") ? "Player" : "Player.prefab";
    if (catalogue && catalogue->Exists(address)) {
      // The load may finish after this controller is gone, so the callback holds a testable
      // reference instead of a bare this.
      engine::Ref<GameController> self(this);
      Common::LoadAsyncFromCatalogue<engine::PrefabAsset>(
          address,
          [self, address](std::shared_ptr<engine::PrefabAsset> p) {
            if (!self) return;
            // No runner, no game: the load error said why, and the run ends on it.
            if (!p || !p->root()) {
              self->gameObject().world().StopWithError("runner template '" + address + "' did not load");
              return;
            }
            engine::GameObject* made = self->gameObject().world().Instantiate(*p->root());
            self->TakeRunner(*made);
          },
          false);
    } else {
      engine::Log::Error(
          "GameController: no runner template 'Player' in the catalogue; the level has no runner");
    }
  }
  GMSettings* settings = GMSettings::Instance();
  // Without a settings object the level is loaded just as if isAutoLoadLevel were on.
  if (!settings || settings->isAutoLoadLevel) {
    LoadingLevelPre(UserModel::Instance(gameObject().world()).LevelId());
    SwapInPrebuilt();
  }
}

// Adopts a runner, whether found or freshly made: stores it, hands it the hooks and cameras, and
// keeps it across scene loads. An object without a runner component is logged and changes nothing.
void GameController::TakeRunner(engine::GameObject& runnerObject) {
  LevelRunner* r = SeamOn<LevelRunner>(&runnerObject);
  if (!r) {
    engine::Log::Error("GameController: '" + runnerObject.name() + "' carries no runner");
    return;
  }
  player_ = dynamic_cast<engine::Component*>(r);
  r->SetLevel(RunnerHooks());
  gameObject().world().DontDestroyOnLoad(&runnerObject.transform().root().gameObject());
  r->SetCamera(mainCamera.get(), virtualCamera.get());
  PointRigAtRunner();
  // The runner stays out of sight until UpdateLoading has a level to put it in.
  SetRunnerVisible(false);
}

// Null before a runner is taken and after it is destroyed, so callers test the result each time.
LevelRunner* GameController::runner() const {
  return player_.alive() ? dynamic_cast<LevelRunner*>(player_.get()) : nullptr;
}

// Called when the runner is taken and again when loading ends, so that the cameras of the current
// scene follow it.
void GameController::PointRigAtRunner() {
  LevelRunner* r = runner();
  if (!r || !virtualCamera) return;
  virtualCamera->follow = &r->RunnerTransform();
  virtualCamera->lookAt = &r->RunnerTransform();
  // Beams the camera looks through just after the runner passes under them turn see-through. The
  // ray starts at the runner's chest, so the colliders that stand for beams need only reach upwards.
  if (auto* mask = mainCamera ? mainCamera->GetComponent<MaskCamera>() : nullptr) {
    // A runner without a "MaskTarget" child is targeted at its own origin.
    engine::Transform* chest = r->RunnerTransform().Find("MaskTarget");
    mask->Target = chest ? chest : &r->RunnerTransform();
  }
}

void GameController::SetRunnerVisible(bool visible) {
  if (LevelRunner* r = runner()) r->RunnerTransform().gameObject().SetActive(visible);
}

int GameController::FinishScore() const {
  LevelRunner* r = runner();
  if (!r) return 0;
  // The bare share of the body in fur units: the fur score itself may run past a bare body.
  const int base = r->FurPerBase();
  // With a base of 100, a fur share of 0.35 gives 65. A share of 1.2 gives -20, which the clamp
  // below raises to 0, so the score stays between 0 and base.
  const long bare = std::lround((1.0f - r->GetFurPer()) * static_cast<float>(base));
  return static_cast<int>(std::clamp<long>(bare, 0, base));
}

void GameController::Update() {
  LevelRunner* r = runner();
  // A win is tested before a death, so a runner reporting both in one frame wins.
  if (m_state == GameState::Gaming && r && r->IsWin()) {
    UpdateWin();
  } else if (m_state == GameState::Gaming && r && r->IsDead()) {
    UpdateDead();
  } else if (m_state == GameState::Loading) {
    UpdateLoading();
  }
}

void GameController::UpdateWin() {
  // The sequence is only scheduled here: the ad comes after 2.5 s and the settlement after 3 s,
  // while the rest of this method runs at once.
  engine::tween::NewSequence(this)
      .AppendInterval(2.5f)
      .AppendCallback([this] {
        if (!RoomVariant::WinInterstitial()) return;
        if (GameAd* ad = GameAd::Instance(gameObject().world()))
          ad->OnShowInterstitialAd(UserModel::Instance(gameObject().world()).LevelId() + 1);
      })
      .AppendInterval(0.5f)
      .AppendCallback([this] { OpenSettlement(); });
  // Leaving Gaming keeps Update from coming back here next frame and scheduling a second
  // settlement.
  SetState(GameState::End);
  if (GameAd* ad = GameAd::Instance(gameObject().world()))
    ad->OnGameFinished(true, UserModel::Instance(gameObject().world()).LevelId(), FinishScore());
  // The next level is requested while the win sequence is still waiting, but only if no reward
  // scene comes in between.
  if (RewardScene().empty()) LoadingLevelPre(UserModel::Instance(gameObject().world()).LevelId() + 1);
  if (LevelRunner* r = runner()) r->PlaySound(RunnerSound::LevelWon);
}

// Empty when there is no level or it has no configuration, which UpdateWin treats like a level
// without a reward.
std::string GameController::RewardScene() const {
  return levelCur && levelCur->levelCfg ? levelCur->levelCfg->rewardScene : std::string();
}

// Works like the win, but the fail panel follows after 1 s and the same level is requested again.
void GameController::UpdateDead() {
  engine::tween::NewSequence(this).AppendInterval(1).AppendCallback([this] { OpenScreen("UI/FailPanel"); });
  SetState(GameState::End);
  LoadingLevelPre(UserModel::Instance(gameObject().world()).LevelId());
}

// The settlement always comes last. A skin to unlock puts the unlock bar before it, unless the
// skin room variant is on; if the bar cannot be shown, the settlement opens directly.
void GameController::OpenSettlement() {
  std::optional<Table::SkinInfoCfg> skin = GetNextLevelUnlockSkin();
  if (skin && !RoomVariant::SkinRoom()) {
    engine::GameObject* made = OpenScreen("UI/UnlockPropBar");
    if (auto* unlockBar = SeamOn<UnlockBarScreen>(made)) {
      engine::Ref<GameController> self(this);
      unlockBar->SetSkinBar(*skin, [self] {
        if (self) self->OpenScreen("UI/SettlePanel");
      });
      // The bar's callback opens the settlement, so going on from here would open it twice.
      return;
    }
    if (made) {
      engine::Log::Error(
          "GameController: screen 'UI/UnlockPropBar' has no unlock bar (UnlockBarScreen); the "
          "settlement follows at once");
    }
  }
  OpenScreen("UI/SettlePanel");
}

// Returns the new screen, placed under the canvas, or null if its prefab is not in the catalogue
// or does not load. Callers have to allow for null.
engine::GameObject* GameController::OpenScreen(const std::string& address) {
  std::string file = Common::CatalogueAddress<engine::PrefabAsset>(address, true);
  engine::AssetCatalogue* catalogue = engine::AssetCatalogue::Of(gameObject().world());
  if (!catalogue || !catalogue->Exists(file)) {
    engine::Log::Error("GameController: no screen '" + file + "' in the catalogue; it is not shown");
    return nullptr;
  }
  auto prefab = Common::LoadFromCatalogue<engine::PrefabAsset>(file, false);
  if (!prefab || !prefab->root()) return nullptr;
  return gameObject().world().Instantiate(*prefab->root(), canvas.get());
}

// Runs every frame while loading. The level is searched for at the end, so the setup starts in a
// later frame than the one that finds it, and only once the runner is there as well.
void GameController::UpdateLoading() {
  LevelRunner* r = runner();
  if (levelCur && r) {
    PointRigAtRunner();
    // The list is rebuilt for each level, and objects that are not active are left out.
    npcs.clear();
    gameObject().world().VisitObjects([this](engine::GameObject& go) {
      if (!go.activeInHierarchy()) return;
      if (auto* npc = SeamOn<FinaleNpc>(&go)) npcs.emplace_back(dynamic_cast<engine::Component*>(npc));
    });
    // Awake applied the skin before a runner was taken and before the rows were possibly swapped,
    // so it is applied again now.
    UpdateSkin(UserModel::Instance(gameObject().world()).SelectSkinId());
    ScreenRequest& request = Requests(gameObject().world());
    if (request.isOpenPropUI) {
      // Cleared before the screen is shown, so the request is met once and not again after the
      // next load.
      request.isOpenPropUI = false;
      if (UnlockScreen* s = Screen(unlockProp)) s->Show();
    }
    if (request.isOpenSkinUI) ShowSkinUI(request.scrollToSkinId);
    SetRunnerVisible(true);
    if (guideComp) guideComp->SetFingerVisiable(true);
    if (LoadingText) LoadingText->gameObject().SetActive(false);
    // Ends the loading branch: in None, Update does nothing until the state changes again.
    SetState(GameState::None);
    // The move has to come before the snap below, which would otherwise place the rig behind the
    // old position.
    r->RunnerTransform().SetPosition({0, 1, 0});
    // From where the runner was parked the rig would fly in across the world: it starts behind it.
    if (virtualCamera) virtualCamera->ForceSnap();
    if (RoomVariant::SkinRoom()) {
      if (SkinRoomLink* link = room()) link->UpdateRoom(true);
    }
  }
  if (!levelCur) levelCur = FindCurrentLevel();
}

void GameController::SetState(GameState state) {
  // Setting the current state again does nothing, so the level counters are reset once on entering
  // Gaming and not in the middle of a run.
  if (m_state == state) return;
  m_state = state;
  if (state != GameState::Gaming) return;
  DataManager::ResetLevelCounters();
  if (ExitButton) ExitButton->gameObject().SetActive(true);
  if (PrivacyButton) PrivacyButton->gameObject().SetActive(false);
}

void GameController::OnDestroy() { WorldInstance<GameController>::Forget(*this); }

SkinRoomLink* GameController::room() const {
  return skinRoom.alive() ? dynamic_cast<SkinRoomLink*>(skinRoom.get()) : nullptr;
}

// Null when the object is gone or carries no unlock screen; the callers then simply show nothing.
UnlockScreen* GameController::Screen(const engine::Ref<engine::GameObject>& object) const {
  return object.alive() ? SeamOn<UnlockScreen>(object.get()) : nullptr;
}

}  // namespace game

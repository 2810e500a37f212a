/*
 * Drives one vacuum round from choosing the level to opening the settlement. Awake publishes the
 * instance, picks the level and makes the runner; Start adds the level itself unless the runner
 * was missing. Setting the state to Gaming opens the round, after which Update polls the runner
 * until it reads Win or Dead and EndRun schedules the settlement. `missing_` marks content that
 * could not be loaded, and `m_state` keeps a round from ending twice.
 */
#include "game/modes/vacuum/VCGameController.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/common/Common.h"
#include "game/common/WorldInstance.h"
#include "game/level/GameUI.h"
#include "game/level/Guide.h"
#include "game/level/RoomVariant.h"
#include "game/modes/common/SideModeFlow.h"
#include "game/modes/vacuum/VCPlayer.h"
#include "game/profile/DataManager.h"
#include "game/profile/UserModel.h"
#include "game/results/Settle.h"
#include "game/services/GameAd.h"
#include "game/services/SdkHelper.h"

namespace game {

ENGINE_DEFINE_COMPONENT(VCGameController)

VCGameController* VCGameController::ins() { return WorldInstance<VCGameController>::Current(); }
VCGameController* VCGameController::ins(engine::World& world) {
  return WorldInstance<VCGameController>::Of(world);
}

std::string VCGameController::LevelAddress(int index) { return kLevelAddress + std::to_string(index + 1); }

void VCGameController::Awake() {
  WorldInstance<VCGameController>::Set(*this);
  engine::World* world = &gameObject().world();
  if (settleUI) {
    engine::Ref<VCGameController> self(this);
    settleUI->nextButtonListener = [self, world] {
      SideModeFlow::ReturnToMainScene(*world);
      // The key holds a 0-based index: after index 2 it stores 3, which in a rotation of three
      // levels comes back as index 0. The Ref is tested first, as the controller may be gone once
      // the return has been asked for.
      if (self) engine::Prefs::SetInt(kLevelKey, self->levelId + 1);
    };
  }
  levelId = SideModeFlow::LevelIndex(engine::Prefs::GetInt(kLevelKey, 0), levelMax);
  MakeRunner();
}

void VCGameController::MakeRunner() {
  engine::World& world = gameObject().world();
  engine::AssetCatalogue* catalogue = engine::AssetCatalogue::Of(world);
  std::string address = kRunnerAddress;
  // The address is tried bare first, then with the suffix.
  if (catalogue && !catalogue->Exists(address)) address += ".prefab";
  auto prefab = catalogue && catalogue->Exists(address)
                    ? Common::LoadFromCatalogue<engine::PrefabAsset>(address, false)
                    : nullptr;
  engine::Ref<engine::VirtualCamera> camera = virtualCamera;
  engine::GameObject* made = prefab && prefab->root()
                                 ? world.Instantiate(*prefab->root(), nullptr,
                                                     [camera](engine::GameObject& go) {
                                                       // Gives the runner its camera as part of
                                                       // instantiation rather than afterwards.
                                                       if (auto* runner = go.GetComponent<VCPlayer>())
                                                         runner->virtualCamera = camera;
                                                     })
                                 : nullptr;
  player = made ? made->GetComponent<VCPlayer>() : nullptr;
  if (!player) {
    missing_ = true;
    SideModeFlow::GiveUpMissing(world, gameName,
                                "runner template '" + std::string(kRunnerAddress) +
                                    (made ? "' carries no VCPlayer" : "' is missing from the content"));
    return;
  }
  if (virtualCamera) virtualCamera->follow = &made->transform();
}

void VCGameController::Start() {
  // Awake has already given up the mode, so no level is built and no second exit is asked for.
  if (missing_) return;
  std::string address = LevelAddress(levelId);
  engine::AssetCatalogue* catalogue = engine::AssetCatalogue::Of(gameObject().world());
  std::string file = Common::CatalogueAddress<engine::PrefabAsset>(address, true);
  auto prefab =
      catalogue && catalogue->Exists(file) ? Common::LoadFromCatalogue<engine::PrefabAsset>(file) : nullptr;
  if (!prefab || !prefab->root() || !buildingsNode) {
    missing_ = true;
    SideModeFlow::GiveUpMissing(gameObject().world(), gameName,
                                buildingsNode ? "level '" + address + "' is missing from the content"
                                              : "the scene has no level node (buildingsNode)");
    return;
  }
  gameObject().world().Instantiate(*prefab->root(), buildingsNode.get());
}

void VCGameController::SetState(GameState state) {
  // Repeating the current state does nothing, so a second Gaming does not wipe the gold gathered
  // since the first.
  if (m_state == state) return;
  m_state = state;
  if (state != GameState::Gaming) return;
  DataManager::ResetLevelCounters();
  SdkHelper::OnMiniGameStarted(gameName, SideModeFlow::MainLevelText(), 0);
}

void VCGameController::Update() {
  if (m_state == GameState::Gaming && player) {
    if (player->m_state == Actor::State::Win) {
      EndRun(true, 3);
    } else if (player->m_state == Actor::State::Dead) {
      EndRun(false, 1);
    }
  }
  // Refreshed in every state, so gold credited outside Gaming still shows.
  if (goldText) goldText->text = std::to_string(DataManager::LevelWaitToGainGold());
}

// A win plays out as 2.5 s, the ad if the room variant has it, then the remaining 3 - 2.5 = 0.5 s
// to the settlement. A loss waits its 1 s and goes straight there. For a win `settleDelay` must
// therefore be at least 2.5.
void VCGameController::EndRun(bool isComplete, float settleDelay) {
  engine::Sequence seq = engine::tween::NewSequence(this);
  if (isComplete) {
    seq.AppendInterval(2.5f).AppendCallback([this] {
      if (!RoomVariant::WinInterstitial()) return;
      if (GameAd* ad = GameAd::Instance(gameObject().world()))
        ad->OnShowInterstitialAd(UserModel::Instance(gameObject().world()).LevelId() + 1);
    });
    settleDelay -= 2.5f;
  }
  seq.AppendInterval(settleDelay).AppendCallback([this] { ShowSettlement(); });
  // Leaving Gaming in the same call stops Update from ending the round again next frame, while the
  // runner still reads Win or Dead.
  SetState(GameState::End);
  SdkHelper::OnMiniGameFinished(gameName, isComplete, DataManager::LevelWaitToGainGold(),
                                SideModeFlow::MainLevelText());
}

void VCGameController::ShowSettlement() {
  if (!settleUI) {
    SideModeFlow::GiveUpMissing(gameObject().world(), gameName,
                                "the scene has no settlement panel (settleUI)");
    return;
  }
  settleUI->gameObject().SetActive(true);
}

void VCGameController::OnDestroy() { WorldInstance<VCGameController>::Forget(*this); }

}  // namespace game

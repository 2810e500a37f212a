/*
 * Handlers are connected in Awake and the publisher is started in Start, so a notification raised
 * during initialisation already finds its listener. The ready handler moves the game on to
 * "LoadScene", while the loaded handler just writes a log line.
 */
#include "game/boot/MarlinLanch.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "game/services/StartupServices.h"

namespace game {

ENGINE_DEFINE_COMPONENT(MarlinLanch)

void MarlinLanch::Awake() {
  StartupServices::OnPublisherLoaded(
      this, [this](bool success, int error) { OnMarlinLoadedEvent(success, error); });
  StartupServices::OnPublisherReady(this, [this] { OnMarlinReadyEvent(); });
}

void MarlinLanch::Start() {
  StartupServices::Log(" OnMarlinInitEvent : ");
  StartupServices::InitializePublisher();
}

void MarlinLanch::OnMarlinLoadedEvent(bool /*success*/, int remoteConfigError) {
  StartupServices::Log("success OnMarlinLoadedEvent : " + std::to_string(remoteConfigError));
}

void MarlinLanch::OnMarlinReadyEvent() {
  if (!StartupServices::Available()) return;
  int test = StartupServices::RemoteInt("LevelCfgTest", -1);
  StartupServices::Log(" OnMarlinReadyEvent : " + std::to_string(test));
  // A repeated ready notification is still logged above but goes no further, because loading_ is
  // not cleared once it is set.
  if (loading_) return;
  loading_ = true;
  gameObject().world().LoadSceneAsync("LoadScene", engine::LoadSceneMode::Single);
}

}  // namespace game

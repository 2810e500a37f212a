#include "game/boot/MarlinLanch.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "sdk/Services.h"

namespace game {

ENGINE_DEFINE_COMPONENT(MarlinLanch)

void MarlinLanch::Awake() {
  auto* services = sdk::Services::Current();
  if (!services) return;
  services->publisher().onLoaded().Connect(
      this, [this](bool success, int error) { OnMarlinLoadedEvent(success, error); });
  services->publisher().onReady().Connect(this, [this] { OnMarlinReadyEvent(); });
}

void MarlinLanch::Start() {
  auto* services = sdk::Services::Current();
  if (!services) return;
  services->publisher().Log(" OnMarlinInitEvent : ");
  services->publisher().Initialize();
}

void MarlinLanch::OnMarlinLoadedEvent(bool /*success*/, int remoteConfigError) {
  if (auto* s = sdk::Services::Current())
    s->publisher().Log("success OnMarlinLoadedEvent : " + std::to_string(remoteConfigError));
}

void MarlinLanch::OnMarlinReadyEvent() {
  auto* s = sdk::Services::Current();
  if (!s) return;
  int test = s->publisher().GetRemoteInt("LevelCfgTest", -1);
  s->publisher().Log(" OnMarlinReadyEvent : " + std::to_string(test));
  if (loading_) return;
  loading_ = true;
  gameObject().world().LoadSceneAsync("LoadScene", engine::LoadSceneMode::Single);
}

}  // namespace game

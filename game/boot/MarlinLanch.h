#pragma once
#include "engine/core/Component.h"

namespace game {

/// The launch scene: starts the publisher service and, once it is ready, loads "LoadScene".
class MarlinLanch : public engine::Component {
  ENGINE_COMPONENT(MarlinLanch, engine::Component)

 public:
  void Awake() override;
  void Start() override;

  /// Publisher loaded: only logged.
  void OnMarlinLoadedEvent(bool success, int remoteConfigError);
  /// Publisher ready: loads "LoadScene" (once).
  void OnMarlinReadyEvent();

 private:
  bool loading_ = false;
};

}  // namespace game

#pragma once
// A component's hold on its world's finger events while it is enabled: Listen from OnEnable, Stop from
// OnDisable. The connections are owned by the component, so they also end with it.
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

class FingerListener {
 public:
  using Handler = std::function<void(const Finger&)>;

  /// Connects the handlers that are set to `world`'s finger input; nothing when it has none.
  void Listen(World& world, const Object* owner, Handler down, Handler update, Handler up) {
    FingerInput* fingers = InputSystem::Of(world);
    if (!fingers) return;
    if (down) down_ = fingers->onFingerDown.Connect(owner, std::move(down));
    if (update) update_ = fingers->onFingerUpdate.Connect(owner, std::move(update));
    if (up) up_ = fingers->onFingerUp.Connect(owner, std::move(up));
  }
  void Stop() {
    down_.Disconnect();
    update_.Disconnect();
    up_.Disconnect();
  }

 private:
  Connection down_, update_, up_;
};

}  // namespace engine

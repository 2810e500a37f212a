#include "game/common/ComponentExtensions.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace game {
namespace {

// Parameters are copied into the routine's frame, so nothing here refers back to the caller.
engine::Routine DelayRoutine(float seconds, std::function<void()> onFinished) {
  co_await engine::WaitForSeconds(seconds);
  if (onFinished) onFinished();
}

}  // namespace

engine::RoutineHandle ComponentExtensions::Delay(engine::Component& host, float seconds,
                                                 std::function<void()> onFinished) {
  // An inactive host could never keep the call alive, so it is refused rather than left to run.
  if (!host.gameObject().activeInHierarchy()) {
    engine::Log::Error("Delay: host '" + host.gameObject().name() + "' is inactive; the call will not run");
    return {};
  }
  return host.StartRoutine(DelayRoutine(seconds, std::move(onFinished)));
}

}  // namespace game

#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

struct ComponentExtensions {
  /// Calls `onFinished` once after `seconds` of scaled game time, always on a later frame (0 included).
  /// The call belongs to `host`: it never runs if the host's object is destroyed or deactivated first.
  /// A host that is inactive already gets an error line and no call. The returned handle can stop the
  /// call early through host.StopRoutine.
  static engine::RoutineHandle Delay(engine::Component& host, float seconds,
                                     std::function<void()> onFinished);
};

}  // namespace game

/*
 * Turns the object each frame by its rate times the frame's duration, so the spin speed doesn't
 * depend on frame rate.
 */
#include "game/runner/track/AutoRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"

namespace game {

ENGINE_DEFINE_COMPONENT(AutoRotate)

void AutoRotate::Update() {
  transform().Rotate(rotataSpeed * engine::Time::deltaTime(), engine::Space::Self);
}

}  // namespace game

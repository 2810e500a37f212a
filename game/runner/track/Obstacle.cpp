/*
 * Start records the local z; Hide and Appear switch the whole object off and on, not just its
 * renderer.
 */
#include "game/runner/track/Obstacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Obstacle)

void Obstacle::Start() { zOld = transform().localPosition().z; }

void Obstacle::Hide() { gameObject().SetActive(false); }

void Obstacle::Appear() { gameObject().SetActive(true); }

}  // namespace game

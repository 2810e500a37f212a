#include "game/runner/Actor.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Actor)

void Actor::SetState(State state) {
  if (state == m_state) return;
  m_state = state;
}

}  // namespace game

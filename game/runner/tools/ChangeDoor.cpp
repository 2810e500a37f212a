#include "game/runner/tools/ChangeDoor.h"

#include "engine/core/Layers.h"
#include "engine/core/TypeOf.h"
#include "engine/physics/Collider.h"

namespace game {

ENGINE_DEFINE_COMPONENT(ChangeDoor)

void ChangeDoor::OnCross() {
  const int layer = engine::Layers::NameToLayer("NoCollison");
  gameObject().SetLayer(layer);
  engine::Transform* parent = transform().parent();
  engine::GameObject& root = parent ? parent->gameObject() : gameObject();
  // The gates of a pair stand side by side: passing one closes both.
  for (engine::Collider* c : root.GetComponentsInChildren<engine::Collider>(true)) {
    c->gameObject().SetLayer(layer);
    c->SetEnabled(false);
  }
}

}  // namespace game

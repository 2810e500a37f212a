#include "game/common/AutoDestroy.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_DEFINE_COMPONENT(AutoDestroy)

void AutoDestroy::Start() {
  if (delay > 0) gameObject().world().Destroy(&gameObject(), delay);
}

void AutoDestroy::Update() {
  if (gameObject().isDestroying()) return;
  engine::Vec3 p = transform().position();
  // Comparisons with NaN are false, so an unset limit never triggers.
  bool outside = p.x < minX || p.y < minY || p.z < minZ || p.x > maxX || p.y > maxY || p.z > maxZ;
  if (outside) gameObject().world().Destroy(&gameObject());
}

}  // namespace game

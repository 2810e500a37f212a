/*
 * Walks up the parents, putting each name in front: Box under Road under Map gives "Map/Road/Box".
 */
#include "game/runner/track/TrackObjectPath.h"

#include "engine/core/GameObject.h"

namespace game {

std::string TrackObjectPath(const engine::GameObject& object) {
  std::string path = object.name();
  for (auto* t = object.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

}  // namespace game

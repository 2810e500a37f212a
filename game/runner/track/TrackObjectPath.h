#pragma once
// Where a track object sits in its scene, for error lines about badly authored objects.
#include <string>

namespace engine {
class GameObject;
}

namespace game {

/// The object's names from its root down, joined by '/'.
std::string TrackObjectPath(const engine::GameObject& object);

}  // namespace game

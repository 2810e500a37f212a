#pragma once
// Game state that lives as long as the current world (the game's former process-wide statics).
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/ServiceRegistry.h"

namespace game {

/// The current world's T, created on first use and destroyed with the world. Throws std::logic_error
/// when there is no world.
template <class T>
T& CurrentWorldState() {
  engine::ServiceRegistry* services = engine::ServiceRegistry::Current();
  if (!services) throw std::logic_error(std::string("no world for ") + typeid(T).name());
  return services->Get<T>();
}

/// The current world's T, or null when there is no world or it was never made.
template <class T>
T* FindWorldState() {
  engine::ServiceRegistry* services = engine::ServiceRegistry::Current();
  return services ? services->Find<T>() : nullptr;
}

}  // namespace game

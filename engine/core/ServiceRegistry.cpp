/*
 * Finds the current world's registry and takes services out of it. Removal detaches an entry under
 * the lock and destroys the service after the lock is released, one at a time when clearing.
 */
#include "engine/core/ServiceRegistry.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

ServiceRegistry* ServiceRegistry::Current() {
  World* world = World::Current();
  return world ? &world->services() : nullptr;
}

bool ServiceRegistry::creating(std::type_index type) const {
  return std::find(creating_.begin(), creating_.end(), type) != creating_.end();
}

// A null `only` matches whatever object is registered. A lent object has no holder, so only its
// entry goes.
void ServiceRegistry::RemoveIf(std::type_index type, const void* only) {
  std::unique_ptr<Holder> doomed;
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.type == type; });
    if (it == entries_.end() || (only && it->object != only)) return;
    doomed = std::move(it->owned);
    entries_.erase(it);
  }
  // Destroyed outside the lock: a service's destructor may look up others.
}

void ServiceRegistry::Clear() {
  // Taking one entry per turn leaves older services available to the destructor that is running.
  for (;;) {
    std::unique_ptr<Holder> doomed;
    {
      std::lock_guard lock(mutex_);
      if (entries_.empty()) return;
      doomed = std::move(entries_.back().owned);
      entries_.pop_back();
    }
  }
}

void ServiceRegistry::Abort(const char* typeName) {
  // A service whose construction asks for itself would recurse for ever.
  std::fprintf(stderr, "service registry: %s asked for itself while being created\n", typeName);
  std::abort();
}

}  // namespace engine

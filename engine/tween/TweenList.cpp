/*
 * Remembers started tweens by id alone and resolves them through TweenSystem's slot table, so ids
 * of finished tweens may linger until the next Add prunes them.
 */
#include "engine/tween/TweenList.h"

#include <algorithm>

#include "engine/tween/TweenSystem.h"

namespace engine {

TweenList::~TweenList() {
  for (auto it = ids_.rbegin(); it != ids_.rend(); ++it) {
    // A nested tween is skipped because it lives and dies with its sequence; a finished one no
    // longer resolves.
    if (auto* c = TweenSystem::Lookup(*it); c && !c->parent) c->system->Kill(*c, false);
  }
}

void TweenList::Remove(const TweenHandle& tween) {
  std::erase(ids_, tween.id());
}

void TweenList::KillAll(bool complete) {
  // Taken out first: a kill callback may add to or clear this list.
  std::vector<TweenId> ids = std::move(ids_);
  ids_.clear();
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) TweenHandle(*it).Kill(complete);
}

std::size_t TweenList::size() const {
  return static_cast<std::size_t>(
      std::count_if(ids_.begin(), ids_.end(), [](TweenId id) { return TweenSystem::Lookup(id) != nullptr; }));
}

void TweenList::Prune() {
  std::erase_if(ids_, [](TweenId id) { return TweenSystem::Lookup(id) == nullptr; });
}

}  // namespace engine

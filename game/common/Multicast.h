#pragma once
// The game's name for the engine signal: listeners connect with their owner and are dropped with it.
#include "engine/core/Signal.h"

namespace game {

/// Listeners run synchronously, in connection order, on the caller's thread; see engine::Signal for
/// what a listener may do while it runs.
template <class... Args>
using Multicast = engine::Signal<Args...>;

}  // namespace game

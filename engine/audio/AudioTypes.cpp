/*
 * Adds AudioSource, the single component type registered here, to the type registry.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& types) { types.Add<AudioSource>(); }

}  // namespace engine

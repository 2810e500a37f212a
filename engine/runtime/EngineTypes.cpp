/*
 * Registers the component types of the engine's subsystems in the given registry by handing it to
 * each subsystem's own function in turn, core first; a new subsystem needs its call added here.
 */
#include "engine/runtime/EngineTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/camera/CameraTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/fx/FxTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& types) {
  RegisterCoreTypes(types);
  RegisterAnimTypes(types);
  RegisterAudioTypes(types);
  RegisterCameraTypes(types);
  RegisterFxTypes(types);
  RegisterPhysicsTypes(types);
  RegisterRenderTypes(types);
  RegisterUiTypes(types);
}

}  // namespace engine

/*
 * Registers the two component types of the camera rig: the brain and the virtual camera.
 */
#include "engine/camera/CameraTypes.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

void RegisterCameraTypes(TypeRegistry& types) {
  types.Add<CameraBrain>();
  types.Add<VirtualCamera>();
}

}  // namespace engine

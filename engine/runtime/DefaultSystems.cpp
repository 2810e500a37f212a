#include "engine/runtime/DefaultSystems.h"

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraRigSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"

namespace engine {

void InstallDefaultSystems(World& world, const SystemOptions& options) {
  // Order matters only within a frame slot: systems are called in the order they are added.
  world.AddSystem(std::make_shared<InputSystem>(world));
  world.AddSystem(std::make_shared<TweenSystem>(world));
  // Headless sound is clocked by the frames, so what plays is the same run after run.
  world.AddSystem(std::make_shared<AudioSystem>(
      world, AudioDeviceOptions{options.headless ? AudioBackend::FrameClocked : AudioBackend::SystemDevice}));
  world.AddSystem(std::make_shared<CameraRigSystem>(world));
  // Draws the cameras in OnRender and shows the frame in OnEndOfFrame; overlays installed after it
  // draw on top in their own OnRender.
  world.AddSystem(std::make_shared<RenderSystem>(world));
  // Screen-space UI: after the renderer, so canvases draw over the 3D frame.
  world.AddSystem(std::make_shared<UISystem>(world));
}

}  // namespace engine

/*
 * Hands the type registry the component classes used in rendering, the Renderer base as well as
 * its concrete kinds; a new component needs its own Add line.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& types) {
  types.Add<Camera>();
  types.Add<Light>();
  types.Add<MeshFilter>();
  types.Add<MeshRenderer>();
  types.Add<Renderer>();
  types.Add<SceneRenderSettings>();
  types.Add<SpriteRenderer>();
}

}  // namespace engine

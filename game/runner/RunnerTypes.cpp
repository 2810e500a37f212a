/*
 * Adds the runner's component types to the registry, then passes the same registry on to
 * RegisterToolsTypes for the tools. A new component in this folder needs both its include and its
 * Add line here.
 */
#include "game/runner/RunnerTypes.h"

#include "game/runner/Actor.h"
#include "game/runner/ActorAnimation.h"
#include "game/runner/ActorFurManager.h"
#include "game/runner/AnimationEventListener.h"
#include "game/runner/Door.h"
#include "game/runner/Foam.h"
#include "game/runner/FurTuft.h"
#include "game/runner/Player.h"
#include "game/runner/Tape.h"
#include "game/runner/tools/ToolsTypes.h"

namespace game {

void RegisterRunnerTypes(engine::TypeRegistry& types) {
  types.Add<Actor>();
  types.Add<ActorAnimation>();
  types.Add<ActorFurManager>();
  types.Add<AnimationEventListener>();
  types.Add<Door>();
  types.Add<Foam>();
  types.Add<FurTuft>();
  types.Add<Player>();
  types.Add<Tape>();
  RegisterToolsTypes(types);
}

}  // namespace game

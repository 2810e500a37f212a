#include "game/runner/RunnerTypes.h"

#include "game/runner/Actor.h"
#include "game/runner/ActorAnimation.h"
#include "game/runner/ActorFurManager.h"
#include "game/runner/AnimationEventListener.h"
#include "game/runner/Foam.h"
#include "game/runner/FurTuft.h"
#include "game/runner/Player.h"

namespace game {

void RegisterRunnerTypes(engine::TypeRegistry& types) {
  types.Add<Actor>();
  types.Add<ActorAnimation>();
  types.Add<ActorFurManager>();
  types.Add<AnimationEventListener>();
  types.Add<Foam>();
  types.Add<FurTuft>();
  types.Add<Player>();
}

}  // namespace game

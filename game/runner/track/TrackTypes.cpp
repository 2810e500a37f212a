/*
 * Adds the track components to the type registry the caller passes in, one Add for each class. A
 * new track component needs both its include above and its own Add line in the function below,
 * since nothing here finds the classes by itself.
 */
#include "game/runner/track/TrackTypes.h"

#include "game/runner/track/AutoRotate.h"
#include "game/runner/track/Box.h"
#include "game/runner/track/FinishLine.h"
#include "game/runner/track/Floating.h"
#include "game/runner/track/Follow.h"
#include "game/runner/track/LookPoint.h"
#include "game/runner/track/MapTiling.h"
#include "game/runner/track/Obstacle.h"
#include "game/runner/track/ParticleScale.h"
#include "game/runner/track/Prop.h"
#include "game/runner/track/PropModel.h"
#include "game/runner/track/SlidingRoad.h"

namespace game {

void RegisterTrackTypes(engine::TypeRegistry& types) {
  types.Add<AutoRotate>();
  types.Add<Box>();
  types.Add<FinishLine>();
  types.Add<Floating>();
  types.Add<Follow>();
  types.Add<LookPoint>();
  types.Add<MapTiling>();
  types.Add<Obstacle>();
  types.Add<ParticleScale>();
  types.Add<Prop>();
  types.Add<PropModel>();
  types.Add<SlidingRoad>();
}

}  // namespace game

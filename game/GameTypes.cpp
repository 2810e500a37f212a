/*
 * Fills a single type registry for the game by handing the caller's registry to each subsystem's
 * own register function in turn, keeping no state of its own.
 */
#include "game/GameTypes.h"

#include "engine/runtime/EngineTypes.h"
#include "game/boot/BootTypes.h"
#include "game/common/CommonTypes.h"
#include "game/effects/EffectsTypes.h"
#include "game/level/LevelTypes.h"
#include "game/modes/common/ModesCommonTypes.h"
#include "game/modes/handrun/HandRunTypes.h"
#include "game/modes/run/RunTypes.h"
#include "game/modes/vacuum/VacuumTypes.h"
#include "game/profile/ProfileTypes.h"
#include "game/results/ResultsTypes.h"
#include "game/retention/RetentionTypes.h"
#include "game/runner/RunnerTypes.h"
#include "game/runner/track/TrackTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/skins/SkinsTypes.h"
#include "sdk/ads/AdsTypes.h"

namespace game {

// A new subsystem needs both its header above and a call in this body; with the include alone the
// code still compiles, but nothing here adds its types.
void RegisterGameTypes(engine::TypeRegistry& types) {
  engine::RegisterEngineTypes(types);
  sdk::RegisterAdsTypes(types);
  RegisterCommonTypes(types);
  RegisterProfileTypes(types);
  RegisterBootTypes(types);
  RegisterRetentionTypes(types);
  RegisterRunnerTypes(types);
  // The track sits in a folder under the runner yet has its own register function, so it takes a
  // separate call.
  RegisterTrackTypes(types);
  RegisterServicesTypes(types);
  RegisterEffectsTypes(types);
  RegisterLevelTypes(types);
  RegisterResultsTypes(types);
  RegisterSkinsTypes(types);
  RegisterModesCommonTypes(types);
  RegisterRunTypes(types);
  RegisterVacuumTypes(types);
  RegisterHandRunTypes(types);
}

}  // namespace game

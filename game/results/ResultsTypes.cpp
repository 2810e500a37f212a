/*
 * Lists the component types of this folder for the type registry. A new component needs its
 * include above and an Add line in the function below to be registered along with the others.
 */
#include "game/results/ResultsTypes.h"

#include "game/results/ADBtnGroup.h"
#include "game/results/AdFlag.h"
#include "game/results/BedNpc.h"
#include "game/results/ChangingRoom.h"
#include "game/results/Ending.h"
#include "game/results/Fail.h"
#include "game/results/Npc.h"
#include "game/results/RewardUI.h"
#include "game/results/Settle.h"

namespace game {

void RegisterResultsTypes(engine::TypeRegistry& types) {
  types.Add<ADBtnGroup>();
  types.Add<AdFlag>();
  types.Add<Settle>();
  types.Add<Fail>();
  types.Add<RewardUI>();
  types.Add<Npc>();
  types.Add<ChangingRoom>();
  types.Add<BedNpc>();
  types.Add<Ending>();
}

}  // namespace game

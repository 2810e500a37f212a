#include "game/results/ResultsTypes.h"

#include "game/results/ADBtnGroup.h"
#include "game/results/AdFlag.h"
#include "game/results/Fail.h"
#include "game/results/RewardUI.h"
#include "game/results/Settle.h"

namespace game {

void RegisterResultsTypes(engine::TypeRegistry& types) {
  types.Add<ADBtnGroup>();
  types.Add<AdFlag>();
  types.Add<Settle>();
  types.Add<Fail>();
  types.Add<RewardUI>();
}

}  // namespace game

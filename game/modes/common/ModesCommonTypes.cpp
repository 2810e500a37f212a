#include "game/modes/common/ModesCommonTypes.h"

#include "game/modes/common/SettleRun.h"

namespace game {

void RegisterModesCommonTypes(engine::TypeRegistry& types) { types.Add<SettleRun>(); }

}  // namespace game

/*
 * Formats the number alone; uints, maxNumber and uintList do not affect the text.
 */
#include "game/common/BigNumber.h"

#include "game/common/FloatExtensions.h"

namespace game {

std::string BigNumber::ToString() const { return FloatExtensions::FormatMoney(number, 3); }

}  // namespace game

/*
 * Formats a BigNumber as text through FloatExtensions::FormatMoney, passing 3.
 */
#include "game/boot/BigNumber.h"

#include "game/boot/FloatExtensions.h"

namespace game {

std::string BigNumber::ToString() const { return FloatExtensions::FormatMoney(number, 3); }

}  // namespace game

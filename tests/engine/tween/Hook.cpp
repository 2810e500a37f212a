/*
 * Supplies the component definition for Hook, whose methods are inline.
 */
#include "tests/engine/tween/Hook.h"

#include "engine/core/TypeOf.h"

namespace tweentest {
ENGINE_DEFINE_COMPONENT(Hook)
}  // namespace tweentest

/*
 * Supplies the engine's component definition for EventRecorder, outside the header.
 */
#include "tests/engine/anim/AnimTestSupport.h"

namespace animtest {
ENGINE_DEFINE_COMPONENT(EventRecorder)
}  // namespace animtest

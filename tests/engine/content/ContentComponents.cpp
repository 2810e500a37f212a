/*
 * Defines the three shared component types once, outside their header.
 */
#include "tests/engine/content/ContentComponents.h"

#include "engine/core/TypeOf.h"

namespace contenttest {
ENGINE_DEFINE_COMPONENT(Probe)
ENGINE_DEFINE_COMPONENT(Spinner)
ENGINE_DEFINE_COMPONENT(Life)
}  // namespace contenttest

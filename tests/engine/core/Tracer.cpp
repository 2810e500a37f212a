/*
 * Expands the component definition macro once for each test component.
 */
#include "tests/engine/core/Tracer.h"

#include "engine/core/TypeOf.h"

namespace coretest {
ENGINE_DEFINE_COMPONENT(Tracer)
ENGINE_DEFINE_COMPONENT(Quiet)
}  // namespace coretest

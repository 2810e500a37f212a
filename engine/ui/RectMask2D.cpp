/*
 * Defines a component that adds no fields of its own.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(RectMask2D)

}  // namespace engine

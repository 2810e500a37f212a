/*
 * Adds the five demo component types to the registry it is given, so a new demo component needs an
 * include and an Add line here.
 */
#include "app/demo/DemoTypes.h"

#include "app/demo/DemoFur.h"
#include "app/demo/DemoRankRoll.h"
#include "app/demo/DemoRunner.h"
#include "app/demo/DemoSettle.h"
#include "app/demo/DemoTrack.h"

namespace demo {

void RegisterDemoTypes(engine::TypeRegistry& types) {
  types.Add<DemoFur>();
  types.Add<DemoRankRoll>();
  types.Add<DemoRunner>();
  types.Add<DemoSettle>();
  types.Add<DemoTrack>();
}

}  // namespace demo

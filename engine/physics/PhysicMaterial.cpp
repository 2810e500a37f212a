/*
 * Registers the material as a data asset type during static initialisation, builds materials with
 * one friction value for both moving and resting contact, and blends two surfaces' values.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"

namespace engine {
namespace {
[[maybe_unused]] const bool registered = (DataAssetTypes::Register<PhysicMaterial>("PhysicMaterial"), true);
}

std::shared_ptr<PhysicMaterial> PhysicMaterial::Make(float friction, float bounciness,
                                                     PhysicMaterialCombine frictionCombine) {
  auto m = std::make_shared<PhysicMaterial>();
  m->dynamicFriction = friction;
  m->staticFriction = friction;
  m->bounciness = bounciness;
  m->frictionCombine = frictionCombine;
  return m;
}

// When the rules differ, the one with the larger enum value wins, so argument order does not
// matter. Values 0.4 and 0.6 give 0.5 under Average and 0.24 under Multiply.
float PhysicMaterial::Combine(float a, PhysicMaterialCombine ra, float b, PhysicMaterialCombine rb) {
  switch (std::max(ra, rb)) {
    case PhysicMaterialCombine::Average:
      return (a + b) * 0.5f;
    case PhysicMaterialCombine::Minimum:
      return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
      return a * b;
    case PhysicMaterialCombine::Maximum:
      return std::max(a, b);
  }
  return (a + b) * 0.5f;
}

}  // namespace engine

#pragma once
// Surface properties of a collider: friction and bounciness, with the rule that combines the values of
// the two surfaces in contact. A data asset ("type": "PhysicMaterial") or a value made in code.
#include <array>
#include <memory>

#include "engine/assets/DataAsset.h"

namespace engine {

/// How two surfaces' values combine. When the two differ, the later one in this list wins.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

template <>
struct EnumNames<PhysicMaterialCombine> {
  static constexpr std::array names = {"Average", "Minimum", "Multiply", "Maximum"};
};

class PhysicMaterial : public DataAsset {
 public:
  /// Friction while sliding (0 = ice); the simulation uses it for resting contacts too.
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  /// 0 = no bounce, 1 = no energy lost.
  float bounciness = 0;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  /// A material made in code.
  static std::shared_ptr<PhysicMaterial> Make(
      float friction, float bounciness = 0,
      PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average);
  /// Combines one value of two surfaces by their rules.
  static float Combine(float a, PhysicMaterialCombine ra, float b, PhysicMaterialCombine rb);

  template <class F>
  static void Reflect(F& f) {
    f.Add("dynamicFriction", &PhysicMaterial::dynamicFriction);
    f.Add("staticFriction", &PhysicMaterial::staticFriction);
    f.Add("bounciness", &PhysicMaterial::bounciness);
    f.Add("frictionCombine", &PhysicMaterial::frictionCombine);
    f.Add("bounceCombine", &PhysicMaterial::bounceCombine);
  }
};

}  // namespace engine

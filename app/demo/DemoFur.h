#pragma once
// The demo runner's fur: many thin strands standing out of a capsule, all one mesh and one material
// so the renderer draws them as a single instanced batch.
#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace demo {

class DemoFur : public engine::Component {
  ENGINE_COMPONENT(DemoFur, engine::Component)
 public:
  int count = 3000;
  float capsuleRadius = 0.5f;
  float capsuleHeight = 2.0f;
  float strandLength = 0.16f;
  float strandWidth = 0.018f;
  unsigned seed = 7;
  engine::AssetRef<engine::Material> material;

  void Awake() override;
  /// Replaces the strands with `n` new ones.
  void Regrow(int n);
  int strandCount() const;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("count", &DemoFur::count);
    f.Add("capsuleRadius", &DemoFur::capsuleRadius);
    f.Add("capsuleHeight", &DemoFur::capsuleHeight);
    f.Add("strandLength", &DemoFur::strandLength);
    f.Add("strandWidth", &DemoFur::strandWidth);
    f.Add("seed", &DemoFur::seed);
    f.Add("material", &DemoFur::material);
  }
};

}  // namespace demo

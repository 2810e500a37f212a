#pragma once
// Gives a fur piece its mesh: a tuft of thin spikes in a unit box (base at y = 0, tips at y = 1),
// built once per strand count and shared by every piece, so all pieces draw as one instanced batch.
#include <memory>

#include "engine/core/World.h"
#include "engine/render/Mesh.h"

namespace game {

class FurTuft : public engine::Component {
  ENGINE_COMPONENT(FurTuft, engine::Component)
 public:
  /// Spikes in the tuft (1 to 32).
  int strands = 7;

  void Awake() override;

  /// The shared tuft mesh with `strands` spikes.
  static std::shared_ptr<engine::Mesh> Mesh(int strands);

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("strands", &FurTuft::strands);
  }
};

}  // namespace game

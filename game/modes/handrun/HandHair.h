#pragma once
// One band of hair strands across the limb. A strand is a child of the band; its first child is the
// piece that flies off when a pressed shaver cuts it. Strands passed with the shaver lifted are lost.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class HandHair : public engine::Component {
  ENGINE_COMPONENT(HandHair, engine::Component)
 public:
  /// Pieces this far below the shaver are gone.
  static constexpr float kFallenDepth = 12;

  /// The band's extent upwards from its own position.
  float height = 2.85f;
  /// The strands not yet cut or passed, lowest first.
  std::vector<engine::Ref<engine::Transform>> hairList;
  /// Pieces of strands cut or passed, until they are far below the shaver.
  std::vector<engine::Ref<engine::Transform>> hairFallList;

  /// The sideways push of a piece cut at `strandX` by a shaver at `shaverX`: away from the shaver, or
  /// `middle` (a random -3..3) when the strand is within 0.2 of it.
  static float CutPushX(float shaverX, float strandX, float middle);

  /// A pressed shaver at `pos`: cuts every strand at or below it.
  void CheckFall(engine::Vec3 pos);
  /// A lifted shaver at `pos`: every strand at or below it is lost.
  void CheckPass(engine::Vec3 pos);
  /// The shaver leaves the band: pressed, the strands at or above `pos` are cut; the rest are lost.
  void RemoveAll(engine::Vec3 pos, bool isPress);

  void Start() override;
  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("height", &HandHair::height);
  }

 private:
  /// Cuts the strand at `index` of `hairList` for a shaver at `pos`.
  void Cut(std::size_t index, engine::Vec3 pos);
  /// Loses the strand at `index`: its piece stays where it is.
  void Pass(std::size_t index);
  /// Takes the strand at `index` off `hairList`, keeping its piece in `hairFallList`; returns the piece.
  engine::Transform* TakeStrand(std::size_t index);
};

}  // namespace game

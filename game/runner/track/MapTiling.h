#pragma once
// A floor piece's texture tiling, stretched with the piece's length so floors of any length show the
// texture at the same density; it also takes the level's floor material.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class MapTiling : public engine::Component {
  ENGINE_COMPONENT(MapTiling, engine::Component)
 public:
  engine::Vec2 tiling{1, 1};
  /// The renderer's material slot it tiles.
  int matIndex = 0;

  void Start() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("tiling", &MapTiling::tiling);
    f.Add("matIndex", &MapTiling::matIndex);
  }
};

}  // namespace game

#pragma once
// The demo scene's track: a row of boxes with rails, built when the scene wakes.
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace demo {

class DemoTrack : public engine::Component {
  ENGINE_COMPONENT(DemoTrack, engine::Component)
 public:
  int segments = 50;
  float segmentLength = 4.0f;
  float width = 5.0f;
  /// Segment materials, used in turn.
  std::vector<engine::AssetRef<engine::Material>> tiles;
  engine::AssetRef<engine::Material> rail;
  engine::AssetRef<engine::Material> post;

  void Awake() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("segments", &DemoTrack::segments);
    f.Add("segmentLength", &DemoTrack::segmentLength);
    f.Add("width", &DemoTrack::width);
    f.Add("tiles", &DemoTrack::tiles);
    f.Add("rail", &DemoTrack::rail);
    f.Add("post", &DemoTrack::post);
  }
};

}  // namespace demo

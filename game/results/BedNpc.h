#pragma once
// The partner lying on the bed: its first child is shown for a female skin, its second for a male
// one, so the partner is always of the other sex.
#include <any>

#include "engine/core/Component.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

class BedNpc : public engine::Component {
  ENGINE_COMPONENT(BedNpc, engine::Component)
 public:
  /// Answers the level's "UpdatePose" broadcast.
  void UpdatePose();

  void Start() override { UpdatePose(); }

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Message("UpdatePose", &BedNpc::OnUpdatePose);
  }

 private:
  void OnUpdatePose(const std::any&) { UpdatePose(); }
};

/// Whether `world`'s selected skin is a man's (false without a controller or a valid row).
bool SelectedSkinIsMan(engine::World& world);

}  // namespace game

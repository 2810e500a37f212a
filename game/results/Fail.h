#pragma once
// The failure panel: the level's gold (never paid), a revive through a rewarded ad that puts the
// runner back at the start of the track piece it died on, or a plain restart of the level.
#include "engine/core/Math.h"
#include "game/results/Settle.h"

namespace engine {
class Transform;
}

namespace game {

class Fail : public Settle {
  ENGINE_COMPONENT(Fail, Settle)
 public:
  /// The start point "SP" of the track piece under `diePos`: the ground straight below (within 100
  /// units of a point 1 above), then an "SP" below the hit collider's parent, grandparent or
  /// great-grandparent. Null when there is none.
  static engine::Transform* FindRevivePoint(const engine::Vec3& diePos);

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
  }

 protected:
  void Show() override;

 private:
  void OnRevive();
  void OnGiveUp();
  void StartFailEntrance();
};

}  // namespace game

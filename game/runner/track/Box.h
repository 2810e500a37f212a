#pragma once
// A box on the track the runner cuts in two: the runner's shield reaching it starts the swing, the
// blade ("Slice") reaching it during the swing cuts it along the blade into two falling halves.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Mesh;
}

namespace game {

class Box : public engine::Component {
  ENGINE_COMPONENT(Box, engine::Component)
 public:
  /// Speed given to each half, along the cut's normal (upper half) or against it (lower half).
  static constexpr float kCutImpulse = 10;

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  /// Cuts the box by the world-space plane through `point` with normal `normal`: two halves with
  /// bodies, convex colliders and impulses take its place and the box goes. False (and nothing
  /// changes) when the box has no mesh or the plane misses it.
  bool Cut(const engine::Vec3& point, const engine::Vec3& normal);
  /// False for a box authored without a mesh and renderer: it stays as it is.
  bool IsCuttable() const;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
  }

 private:
  void Touch(engine::Collider& other);
  /// Once per box: the error line naming it.
  void ReportNoMesh();
  void MakeHalf(std::shared_ptr<engine::Mesh> mesh, const std::string& suffix, const engine::Vec3& impulse);

  bool cut_ = false;
  bool reported_ = false;
};

}  // namespace game

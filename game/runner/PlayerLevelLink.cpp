// The runner's side of the level flow: the hooks and the camera the controller hands it.
#include "game/runner/Player.h"

namespace game {

void Player::SetLevel(RunnerLevel hooks) {
  level = std::move(hooks);
  if (!bar && level.bar) bar = level.bar();
}

// The first argument is ignored. With a null followCamera, FixedUpdate skips the blend of the
// follow offset.
void Player::SetCamera(engine::Camera* /*camera*/, engine::VirtualCamera* followCamera) {
  virtualCamera = followCamera;
}

float Player::GetFurPer() const { return furManager ? furManager->GetFurPer() : 0.0f; }

void Player::SetBodyKinematic(bool on) {
  if (rig) rig->SetKinematic(on);
}

}  // namespace game

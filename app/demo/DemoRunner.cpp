/*
 * Gathers finger drags between frames and applies them in Update, which also advances, wraps and
 * sways the runner.
 */
#include "app/demo/DemoRunner.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/input/InputSystem.h"

namespace demo {

ENGINE_DEFINE_COMPONENT(DemoRunner)

void DemoRunner::Start() {
  startZ_ = transform().position().z;
  if (auto* fingers = engine::InputSystem::Current()) {
    fingers->onFingerUpdate.Connect(this, [this](const engine::Finger& f) {
      // Adds up because several finger events may come before one Update. At 540 pixels wide and 6
      // units per screen, a 270 pixel drag steers 3 units.
      pendingSteer_ += f.screenDelta.x / static_cast<float>(engine::Screen::width()) * steerPerScreen;
    });
  }
}

void DemoRunner::Update() {
  float dt = engine::Time::deltaTime();
  engine::Vec3 p = transform().position();
  p.x = engine::math::Clamp(p.x + pendingSteer_, -halfWidth, halfWidth);
  // Cleared so that each drag moves the runner once.
  pendingSteer_ = 0;
  p.z += speed * dt;
  bool wrapped = false;
  if (p.z > startZ_ + trackLength) {
    p.z = startZ_;
    wrapped = true;
  }
  // A small bob and sway so the fur reads as moving.
  phase_ += dt * speed * 1.2f;
  p.y = 1.0f + 0.06f * std::abs(std::sin(phase_));
  transform().SetPosition(p);
  transform().SetLocalEulerAngles({0, 0, 4.0f * std::sin(phase_ * 0.5f)});
  // Snaps after the new position is set, so the camera doesn't glide back along the track.
  if (wrapped && followCamera) followCamera->ForceSnap();
}

}  // namespace demo

/*
 * Runs a particle effect on the CPU from start to stop notification. Starting resets the cycle
 * clock, delay, burst counts and emission remainder but keeps particles that are still alive. Each
 * simulation step then ages the living, emits new particles for the time that passed, drops the
 * dead and recolours the rest. active_ marks a run whose end has not been reported; CheckFinished
 * clears it once emission is over and no particle is left, so a run is reported at most once.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(ParticleSystem)

namespace {

constexpr float kGravity = -9.81f;
// Keeps the emission loop in Simulate moving: a looping cycle of zero length would use up no time
// and never end.
constexpr double kMinDuration = 0.05;

Vec3 RandomUnitVector() {
  // Uniform on the sphere: z uniform in [-1, 1], angle uniform.
  float z = Random::Range(-1.0f, 1.0f);
  float a = Random::Range(0.0f, 2 * math::kPi);
  float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return Vec3(r * std::cos(a), r * std::sin(a), z);
}

Color Multiply(const Color& a, const Color& b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void ParticleSystem::Play(bool withChildren) {
  if (!withChildren) {
    PlaySelf();
    return;
  }
  for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>()) ps->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  if (!withChildren) {
    StopSelf(behavior);
    return;
  }
  for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
    ps->StopSelf(behavior);
}

void ParticleSystem::Pause(bool withChildren) {
  auto pause = [](ParticleSystem& ps) {
    // An idle system is not marked paused. One that was stopped but still has particles can be,
    // which freezes them.
    if (ps.playing_ || !ps.particles_.empty()) ps.paused_ = true;
  };
  if (!withChildren) {
    pause(*this);
    return;
  }
  for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true)) pause(*ps);
}

void ParticleSystem::Clear(bool withChildren) {
  auto clear = [](ParticleSystem& ps) {
    ps.particles_.clear();
    // Removing the last particles may finish a system that has stopped emitting; one still
    // emitting carries on.
    ps.CheckFinished();
  };
  if (!withChildren) {
    clear(*this);
    return;
  }
  for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true)) clear(*ps);
}

void ParticleSystem::PlaySelf() {
  if (paused_) {
    paused_ = false;
    // Resuming keeps the cycle time. A system paused after it was stopped falls through and starts
    // a new cycle.
    if (playing_) return;
  }
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  active_ = true;
  cycleTime_ = 0;
  delayLeft_ = std::max(0.0f, main.startDelay);
  emitAccumulator_ = 0;
  burstCyclesDone_.assign(emission.bursts.size(), 0);
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
  // Unpausing lets the remaining particles age and die, which the stop notification waits for.
  paused_ = false;
  playing_ = false;
  emitting_ = false;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
  CheckFinished();
}

void ParticleSystem::CheckFinished() {
  if (!active_ || emitting_ || !particles_.empty()) return;
  // Cleared before the listeners run, so a listener that calls Stop or Clear does not trigger a
  // second notification.
  active_ = false;
  playing_ = false;
  // Listeners may remove themselves (or others) while being called.
  auto listeners = listeners_;
  for (auto& [id, fn] : listeners) {
    if (fn) fn(*this);
  }
  // Carried out after the listeners have been called.
  switch (main.stopAction) {
    case ParticleStopAction::None:
      break;
    case ParticleStopAction::Disable:
      gameObject().SetActive(false);
      break;
    case ParticleStopAction::Destroy:
      gameObject().world().Destroy(&gameObject());
      break;
    case ParticleStopAction::Callback:
      gameObject().SendMessage("OnParticleSystemStopped", nullptr, SendMessageOptions::DontRequireReceiver);
      break;
  }
}

int ParticleSystem::AddStoppedListener(StoppedListener listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

// An unknown id does nothing. A listener removed during a notification may still be called in that
// round, which works on a copy.
void ParticleSystem::RemoveStoppedListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void ParticleSystem::OnEnable() {
  if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  // Hidden effects start over when shown again; no stop notification for that.
  particles_.clear();
  playing_ = emitting_ = paused_ = active_ = false;
}

void ParticleSystem::Update() {
  Simulate(main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

// Scales the spawn position. In Shape mode it is the hierarchy's scale, whereas ModeScale, used
// for speed and size, is 1.
Vec3 ParticleSystem::ShapeScale() const {
  return main.scalingMode == ParticleScalingMode::Local ? transform().localScale() : transform().lossyScale();
}

Vec3 ParticleSystem::ModeScale() const {
  switch (main.scalingMode) {
    case ParticleScalingMode::Hierarchy:
      return transform().lossyScale();
    case ParticleScalingMode::Local:
      return transform().localScale();
    case ParticleScalingMode::Shape:
      break;
  }
  return Vec3(1);
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (main.simulationSpace == ParticleSimulationSpace::World) return p.position;
  return transform().position() + transform().rotation() * p.position;
}

// `age` is the number of seconds between the particle's birth and the end of the simulated step.
void ParticleSystem::Emit(float age) {
  // At the limit the particle is dropped, not postponed. Particles that expired in this step still
  // count, as they are removed after emission.
  if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
  Vec3 pos(0), dir(0, 0, 1);
  if (shape.enabled) {
    const float thickness = math::Clamp01(shape.radiusThickness);
    switch (shape.shapeType) {
      case ParticleShapeType::Point:
        dir = RandomUnitVector();
        break;
      case ParticleShapeType::Sphere: {
        dir = RandomUnitVector();
        // The cube root spreads particles evenly over the volume at thickness 1. Radius 2,
        // thickness 0.5 and a random value of 0.125 give 2 * (0.5 + 0.5 * 0.5) = 1.5.
        float r = shape.radius * ((1 - thickness) + thickness * std::cbrt(Random::value()));
        pos = dir * r;
        break;
      }
      case ParticleShapeType::Cone: {
        float a = Random::Range(0.0f, 2 * math::kPi);
        float frac = (1 - thickness) + thickness * std::sqrt(Random::value());  // uniform over the disc
        Vec3 radial(std::cos(a), std::sin(a), 0);
        pos = radial * (shape.radius * frac);
        float spread = math::Clamp(shape.angle, 0.0f, 90.0f) * math::kDeg2Rad;
        // The tilt grows from the axis to the rim, where it equals the cone angle. It depends on
        // frac, not on the radius, so a cone of radius 0 still spreads.
        dir = math::Normalize(radial * (frac * std::sin(spread)) + Vec3(0, 0, std::cos(spread)));
        break;
      }
    }
  }
  const Vec3 modeScale = ModeScale();
  // Size is a single number, so the axes are averaged: (1, 2, 3) gives 2. Absolute values keep
  // mirrored scales from making sizes negative.
  const float sizeScale = (std::abs(modeScale.x) + std::abs(modeScale.y) + std::abs(modeScale.z)) / 3.0f;
  Particle p;
  // The lower bound keeps the age calculation in Simulate from dividing by zero.
  p.startLifetime = std::max(1e-4f, main.startLifetime.Pick());
  p.remainingLifetime = p.startLifetime;
  Vec3 localPos = pos * ShapeScale();
  Vec3 localVel = dir * main.startSpeed.Pick() * modeScale;
  p.size = main.startSize.Pick() * sizeScale;
  p.startColor = main.startColor;
  p.color = p.startColor;
  if (main.simulationSpace == ParticleSimulationSpace::World) {
    Quat rot = transform().rotation();
    p.position = transform().position() + rot * localPos;
    p.velocity = rot * localVel;
  } else {
    p.position = localPos;
    p.velocity = localVel;
  }
  particles_.push_back(p);
  if (age <= 0) return;
  // Emitted partway through the frame: catch up with the rest of it.
  Particle& q = particles_.back();
  Vec3 g(0, kGravity * main.gravityModifier, 0);
  // Gravity points down in the world, so it is turned into the system's frame for local particles.
  if (main.simulationSpace == ParticleSimulationSpace::Local) g = math::Inverse(transform().rotation()) * g;
  q.velocity += g * age;
  q.position += q.velocity * age;
  // May drop to zero or below; Simulate then removes the particle at the end of the same step.
  q.remainingLifetime -= age;
}

void ParticleSystem::Simulate(float seconds) {
  // The negated test also catches NaN.
  if (paused_ || !(seconds > 0)) {
    CheckFinished();
    return;
  }
  const float dt = seconds;

  // Age what is alive.
  if (!particles_.empty()) {
    Vec3 g(0, kGravity * main.gravityModifier, 0);
    if (main.simulationSpace == ParticleSimulationSpace::Local) g = math::Inverse(transform().rotation()) * g;
    for (Particle& p : particles_) {
      p.remainingLifetime -= dt;
      p.velocity += g * dt;
      p.position += p.velocity * dt;
    }
  }

  // Emit over this frame's part of the cycle, wrapping when looping.
  double left = dt;
  // The delay uses up the step first: 0.3 s of delay in a 0.5 s step leaves 0.2 s for emission.
  if (emitting_ && delayLeft_ > 0) {
    double used = std::min<double>(delayLeft_, left);
    delayLeft_ -= static_cast<float>(used);
    left -= used;
  }
  const double duration = std::max<double>(kMinDuration, main.duration);
  // Bursts may be edited while the system plays; new ones start uncounted.
  burstCyclesDone_.resize(emission.bursts.size(), 0);
  while (emitting_ && left > 0) {
    // A segment stops at the cycle's end. With duration 1, cycle time 0.9 and 0.3 s left, a
    // looping system runs 0.1 s and then 0.2 s.
    double seg = std::min(left, duration - cycleTime_);
    const double a = cycleTime_, b = cycleTime_ + seg;
    left -= seg;
    if (emission.enabled) {
      const double rate = std::max(0.0f, emission.rateOverTime);
      if (rate > 0) {
        // The fraction carries over between steps. From zero, rate 10 over 0.25 s gives 2.5: two
        // particles, aged 0.15 s and 0.05 s at the segment's end, and 0.5 kept.
        emitAccumulator_ += rate * seg;
        while (emitAccumulator_ >= 1) {
          emitAccumulator_ -= 1;
          Emit(static_cast<float>(emitAccumulator_ / rate + left));
        }
      }
      const bool cycleEnds = b >= duration;
      for (std::size_t i = 0; i < emission.bursts.size(); ++i) {
        const ParticleBurst& burst = emission.bursts[i];
        // With unlimited cycles, a zero interval would repeat the same moment forever.
        const double interval = std::max(0.0001f, burst.interval);
        while (burst.cycles <= 0 || burstCyclesDone_[i] < burst.cycles) {
          double tb = burst.time + burstCyclesDone_[i] * interval;
          // A burst whose time has already passed, for instance one added during play, is not
          // fired late; it waits for the next loop.
          if (tb > duration || tb < a) break;
          // A burst exactly at b belongs to the next segment, except at the cycle's end, where no
          // later segment would fire it.
          if (!(tb < b || (cycleEnds && tb <= b))) break;
          for (int k = 0; k < burst.count; ++k) Emit(static_cast<float>(b - tb + left));
          ++burstCyclesDone_[i];
        }
      }
    }
    cycleTime_ = b;
    if (cycleTime_ >= duration) {
      if (main.loop) {
        cycleTime_ = 0;
        std::fill(burstCyclesDone_.begin(), burstCyclesDone_.end(), 0);
      } else {
        // playing_ stays set until CheckFinished sees the last particle gone.
        emitting_ = false;
      }
    }
  }

  // Drop the dead (keeping the order of the living) and colour the rest.
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
  if (colorOverLifetime.enabled) {
    for (Particle& p : particles_) {
      float age01 = 1 - p.remainingLifetime / p.startLifetime;
      // Starts from startColor, not the current colour, so the tint does not build up from step to
      // step.
      p.color = Multiply(p.startColor, colorOverLifetime.color.Evaluate(age01));
    }
  }
  // Runs after the dead are removed, so the end is noticed in the step in which the last particle
  // dies.
  CheckFinished();
}

}  // namespace engine

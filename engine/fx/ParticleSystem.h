#pragma once
// A CPU particle system. It simulates in the per-frame updates (its own Update, scaled time unless
// `main.useUnscaledTime`), headless too, so stop notifications arrive without a renderer; the renderer
// only reads the live particles.
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodecFwd.h"
#include "engine/core/Math.h"
#include "engine/fx/Gradient.h"
#include "engine/fx/RandomRange.h"

namespace engine {

enum class ParticleSimulationSpace { Local, World };
/// Which scale applies: the whole hierarchy's, the system's own local scale only, or (Shape) the
/// hierarchy's on the emitter shape alone. Except in Shape mode it scales the shape, start speed and size.
enum class ParticleScalingMode { Hierarchy, Local, Shape };
/// What happens once the system has stopped and its last particle has died.
enum class ParticleStopAction { None, Disable, Destroy, Callback };
enum class ParticleShapeType { Point, Sphere, Cone };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

template <>
struct EnumNames<ParticleSimulationSpace> {
  static constexpr std::array names = {"Local", "World"};
};
template <>
struct EnumNames<ParticleScalingMode> {
  static constexpr std::array names = {"Hierarchy", "Local", "Shape"};
};
template <>
struct EnumNames<ParticleStopAction> {
  static constexpr std::array names = {"None", "Disable", "Destroy", "Callback"};
};
template <>
struct EnumNames<ParticleShapeType> {
  static constexpr std::array names = {"Point", "Sphere", "Cone"};
};

struct ParticleMainModule {
  float duration = 5;  // seconds of one emission cycle (at least 0.05)
  bool loop = true;
  float startDelay = 0;
  RandomRange startLifetime{5};
  RandomRange startSpeed{5};
  RandomRange startSize{1};
  Color startColor;
  float gravityModifier = 0;  // times the world's gravity (-9.81 on Y)
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  ParticleScalingMode scalingMode = ParticleScalingMode::Local;
  bool playOnAwake = true;  // plays whenever the component becomes active and enabled
  int maxParticles = 1000;
  bool useUnscaledTime = false;
  ParticleStopAction stopAction = ParticleStopAction::None;
  template <class F>
  static void Reflect(F& f) {
    f.Add("duration", &ParticleMainModule::duration);
    f.Add("loop", &ParticleMainModule::loop);
    f.Add("startDelay", &ParticleMainModule::startDelay);
    f.Add("startLifetime", &ParticleMainModule::startLifetime);
    f.Add("startSpeed", &ParticleMainModule::startSpeed);
    f.Add("startSize", &ParticleMainModule::startSize);
    f.Add("startColor", &ParticleMainModule::startColor);
    f.Add("gravityModifier", &ParticleMainModule::gravityModifier);
    f.Add("simulationSpace", &ParticleMainModule::simulationSpace);
    f.Add("scalingMode", &ParticleMainModule::scalingMode);
    f.Add("playOnAwake", &ParticleMainModule::playOnAwake);
    f.Add("maxParticles", &ParticleMainModule::maxParticles);
    f.Add("useUnscaledTime", &ParticleMainModule::useUnscaledTime);
    f.Add("stopAction", &ParticleMainModule::stopAction);
  }
};

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 30;
  int cycles = 1;  // 0 repeats for the whole cycle
  float interval = 0.01f;
  template <class F>
  static void Reflect(F& f) {
    f.Add("time", &ParticleBurst::time);
    f.Add("count", &ParticleBurst::count);
    f.Add("cycles", &ParticleBurst::cycles);
    f.Add("interval", &ParticleBurst::interval);
  }
};

struct ParticleEmissionModule {
  bool enabled = true;
  float rateOverTime = 10;  // particles per second
  std::vector<ParticleBurst> bursts;
  template <class F>
  static void Reflect(F& f) {
    f.Add("enabled", &ParticleEmissionModule::enabled);
    f.Add("rateOverTime", &ParticleEmissionModule::rateOverTime);
    f.Add("bursts", &ParticleEmissionModule::bursts);
  }
};

/// Where particles start and which way they fly: a point (every direction), a sphere (outwards from
/// inside it; `radiusThickness` 0 = on the surface, 1 = the whole volume) or a cone along local +Z.
struct ParticleShapeModule {
  bool enabled = true;
  ParticleShapeType shapeType = ParticleShapeType::Cone;
  float radius = 1;
  float angle = 25;  // cone half-angle in degrees
  float radiusThickness = 1;
  template <class F>
  static void Reflect(F& f) {
    f.Add("enabled", &ParticleShapeModule::enabled);
    f.Add("shapeType", &ParticleShapeModule::shapeType);
    f.Add("radius", &ParticleShapeModule::radius);
    f.Add("angle", &ParticleShapeModule::angle);
    f.Add("radiusThickness", &ParticleShapeModule::radiusThickness);
  }
};

struct ParticleColorOverLifetimeModule {
  bool enabled = false;
  Gradient color;  // multiplies the start colour over each particle's life
  template <class F>
  static void Reflect(F& f) {
    f.Add("enabled", &ParticleColorOverLifetimeModule::enabled);
    f.Add("color", &ParticleColorOverLifetimeModule::color);
  }
};

/// One live particle. Position and velocity are in world space, or in the system's frame (its
/// position and rotation, scale already applied at emission) when simulating locally.
struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  float size = 1;
  Color startColor;
  Color color;
  float startLifetime = 1;
  float remainingLifetime = 1;
};

class ParticleSystem : public Component {
  ENGINE_COMPONENT(ParticleSystem, Component)
 public:
  ParticleMainModule main;
  ParticleEmissionModule emission;
  ParticleShapeModule shape;
  ParticleColorOverLifetimeModule colorOverLifetime;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("main", &ParticleSystem::main);
    f.Add("emission", &ParticleSystem::emission);
    f.Add("shape", &ParticleSystem::shape);
    f.Add("colorOverLifetime", &ParticleSystem::colorOverLifetime);
  }

  using StoppedListener = std::function<void(ParticleSystem&)>;

  /// Starts (or resumes when paused) emitting from the start of a cycle; a system already playing
  /// goes on. With children, every particle system below does the same.
  void Play(bool withChildren = true);
  /// Stops emitting; live particles finish their lives unless cleared.
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  /// Removes every live particle.
  void Clear(bool withChildren = true);
  /// Simulates `seconds` now (the per-frame update calls this with the frame time).
  void Simulate(float seconds);

  /// Playing: started and not yet stopped (still true after a non-looping cycle while particles live).
  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return emitting_ && !paused_; }
  bool isPaused() const { return paused_; }
  /// Not playing and no particle left.
  bool isStopped() const { return !playing_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Seconds into the current cycle.
  float time() const { return static_cast<float>(cycleTime_); }

  /// The live particles, oldest first.
  const std::vector<Particle>& particles() const { return particles_; }
  Vec3 WorldPosition(const Particle& p) const;

  /// Called once each time the system comes to a stop with no particle left (after `main.stopAction`
  /// is carried out, "OnParticleSystemStopped" is sent to the object's components when it is Callback).
  int AddStoppedListener(StoppedListener listener);
  void RemoveStoppedListener(int id);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void PlaySelf();
  void StopSelf(ParticleStopBehavior behavior);
  void Emit(float age);
  void CheckFinished();
  Vec3 ShapeScale() const;
  Vec3 ModeScale() const;

  std::vector<Particle> particles_;
  bool playing_ = false;   // started and not stopped
  bool emitting_ = false;  // still inside the emission cycles
  bool paused_ = false;
  bool active_ = false;  // something to finish: a stop notification is due when it ends
  double cycleTime_ = 0;
  float delayLeft_ = 0;
  double emitAccumulator_ = 0;
  std::vector<int> burstCyclesDone_;
  std::vector<std::pair<int, StoppedListener>> listeners_;
  int nextListener_ = 1;
};

}  // namespace engine

/*
 * Forwards static calls to the clock of whichever world is current at that moment, caching nothing
 * between calls. Only time() and deltaTime() switch to fixed-step values during a fixed step.
 */
#include "engine/core/Time.h"

#include <cassert>

#include "engine/core/World.h"

namespace engine {
namespace {
// A current world is a precondition for every accessor here.
TimeState& Clock() {
  World* w = World::Current();
  assert(w && "no world is running");
  return w->time();
}
}  // namespace

double Time::time() {
  auto& t = Clock();
  return t.inFixedStep ? t.fixedTime : t.time;
}
float Time::deltaTime() {
  auto& t = Clock();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
double Time::unscaledTime() { return Clock().unscaledTime; }
float Time::unscaledDeltaTime() { return Clock().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Clock().fixedDeltaTime; }
// Zero or less is ignored and the old step stays, whereas SetTimeScale turns a negative scale into
// 0.
void Time::SetFixedDeltaTime(float seconds) {
  if (seconds > 0) Clock().fixedDeltaTime = seconds;
}
float Time::timeScale() { return Clock().timeScale; }
void Time::SetTimeScale(float scale) { Clock().timeScale = scale < 0 ? 0 : scale; }
double Time::realtimeSinceStartup() { return Clock().realtimeSinceStartup; }
int Time::frameCount() { return Clock().frameCount; }
int Time::targetFrameRate() { return Clock().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Clock().targetFrameRate = fps; }

}  // namespace engine

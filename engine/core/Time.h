#pragma once

namespace engine {

/// The clock of one world. Game time is scaled; unscaled and real time are not.
struct TimeState {
  double time = 0;      // scaled seconds since start, at the start of this frame
  float deltaTime = 0;  // scaled seconds of this frame
  double unscaledTime = 0;
  float unscaledDeltaTime = 0;
  double fixedTime = 0;  // scaled time of the current or last fixed step
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 0.333f;
  double realtimeSinceStartup = 0;
  int frameCount = 0;  // frames started so far; 1 during the first frame
  int targetFrameRate = -1;
  bool inFixedStep = false;
};

/// Static access to the current world's clock, as game code expects.
class Time {
 public:
  /// Scaled time; inside a fixed step, the fixed step's time.
  static double time();
  /// Scaled frame time; inside a fixed step, the fixed step length.
  static float deltaTime();
  static double unscaledTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float timeScale();
  static void SetTimeScale(float scale);
  static double realtimeSinceStartup();
  static int frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace engine

#pragma once
// What the run scene's blade, size gates and hair strands need of that scene's controller and
// character, which implement it; each looks its part up and skips the call when the scene has none.

namespace game {

/// The run scene's score and tips.
class RunSceneTips {
 public:
  virtual ~RunSceneTips() = default;
  /// Credits `furCount` cut strands and shows the gain.
  virtual void ShowTips(int furCount) = 0;
};

/// The run scene's character, which carries the blade.
class RunSceneRunner {
 public:
  virtual ~RunSceneRunner() = default;
  /// Whether the character has reached the finish.
  virtual bool HasFinished() const = 0;
};

}  // namespace game

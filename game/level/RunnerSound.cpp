#include "game/level/RunnerSound.h"

#include <array>

namespace game {
namespace {

constexpr std::array<std::string_view, kRunnerSoundCount> kClips = {
    "audio/runner_pickup_blip.sfx.json",    "audio/runner_fur_grow_woman.sfx.json",
    "audio/runner_fur_pull_woman.sfx.json", "audio/runner_fur_pick_woman.sfx.json",
    "audio/runner_fur_grow_man.sfx.json",   "audio/runner_fur_pull_man.sfx.json",
    "audio/runner_fur_pick_man.sfx.json",   "audio/runner_die_woman.sfx.json",
    "audio/runner_die_man.sfx.json",        "audio/runner_spring.sfx.json",
    "audio/runner_reward_door.sfx.json",    "audio/runner_level_win.sfx.json",
    "audio/runner_photo.sfx.json",          "audio/runner_ad_flag.sfx.json",
};

}  // namespace

std::string_view RunnerSoundClip(RunnerSound sound) {
  const int id = SoundIndex(sound);
  return id >= 0 && id < kRunnerSoundCount ? kClips[static_cast<std::size_t>(id)] : std::string_view();
}

std::vector<std::string> CheckRunnerSounds(const std::vector<std::string>& clips) {
  std::vector<std::string> problems;
  if (clips.empty()) return problems;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const std::string where = "audio source " + std::to_string(i) + " plays '" + clips[i] + "'";
    if (i >= kClips.size()) {
      problems.push_back(where + ", but there is no sound " + std::to_string(i));
    } else if (clips[i] != kClips[i]) {
      problems.push_back(where + " where sound " + std::to_string(i) + " is '" + std::string(kClips[i]) +
                         "'");
    }
  }
  if (clips.size() < kClips.size()) {
    problems.push_back("sounds " + std::to_string(clips.size()) + " to " + std::to_string(kClips.size() - 1) +
                       " have no audio source");
  }
  return problems;
}

}  // namespace game

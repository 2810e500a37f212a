#pragma once
// The runner's sounds. A sound's id is the place of its audio source on the runner, so this order is the
// order of the runner prefab's audio sources; each id names the clip its source must play, and the runner
// checks its sources against these when it starts. A plain name is the woman's voice; PlaySexSound turns
// it into the man's.
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class RunnerSound : int {
  Blip = 0,       // pickups and removals, the skin room, the finale NPCs
  FurGrown = 1,   // fur grows on the body
  FurPulled = 2,  // fur is pulled off (tape, tools, changing room)
  FurPicked = 3,  // fur is picked up from a tape, or won in the changing room
  FurGrownMan = 4,
  FurPulledMan = 5,
  FurPickedMan = 6,
  Death = 7,
  DeathMan = 8,
  Spring = 9,       // a spring throws the runner up
  RewardDoor = 10,  // a reward door opens (pitched up door by door)
  LevelWon = 11,    // played by the game controller
  PhotoPose = 12,   // the photo pose at the finale
  AdFlag = 13,      // the advertising flag gate
};

/// How many sounds the runner has.
inline constexpr int kRunnerSoundCount = 14;

/// The sound's index into the runner's audio sources.
constexpr int SoundIndex(RunnerSound sound) { return static_cast<int>(sound); }

/// The voice of `sound` for the runner's sex: a man's is 3 ids on up to FurPickedMan, else 1 on (an id
/// past the last sound plays nothing).
constexpr RunnerSound Voiced(RunnerSound sound, bool isMan) {
  const int id = SoundIndex(sound);
  return isMan ? static_cast<RunnerSound>(id <= 6 ? id + 3 : id + 1) : sound;
}

/// The catalogue address of the clip `sound` plays ("audio/runner_spring.sfx.json").
std::string_view RunnerSoundClip(RunnerSound sound);

/// What is wrong with a runner whose audio sources play `clips` (addresses, in source order): one line per
/// source that plays another sound's clip or has no sound id, and one for sounds with no source. None for
/// an empty list (a runner without sounds is silent by design).
std::vector<std::string> CheckRunnerSounds(const std::vector<std::string>& clips);

}  // namespace game

// The runner's sound ids against the clips of its audio sources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/RunnerSound.h"

namespace {

using game::CheckRunnerSounds;
using game::RunnerSound;
using game::RunnerSoundClip;

// Builds the expected list from the ids themselves, so position i holds the clip of sound i and
// the cases below only state how they depart from it.
std::vector<std::string> ShippedOrder() {
  std::vector<std::string> clips;
  for (int i = 0; i < game::kRunnerSoundCount; ++i)
    clips.emplace_back(RunnerSoundClip(static_cast<RunnerSound>(i)));
  return clips;
}

TEST(RunnerSound, IdsNameTheirClips) {
  EXPECT_EQ(RunnerSoundClip(RunnerSound::Blip), "audio/runner_pickup_blip.sfx.json");
  EXPECT_EQ(RunnerSoundClip(RunnerSound::FurPulledMan), "audio/runner_fur_pull_man.sfx.json");
  EXPECT_EQ(RunnerSoundClip(RunnerSound::AdFlag), "audio/runner_ad_flag.sfx.json");
  // The count is 14 and ids run from 0 to 13, so this is the first value past the end; it gives an
  // empty name.
  EXPECT_EQ(RunnerSoundClip(static_cast<RunnerSound>(game::kRunnerSoundCount)), "");
}

TEST(RunnerSound, ASourceListThatBreaksTheOrderIsReportedSourceBySource) {
  struct Case {
    const char* name;
    std::vector<std::string> clips;
    std::vector<std::string> problems;
  };
  std::vector<std::string> swapped = ShippedOrder();
  // One swap puts two sources out of place, and each gets its own line, in source order.
  std::swap(swapped[9], swapped[10]);
  std::vector<std::string> extra = ShippedOrder();
  // Lands at index 14, one past the last sound.
  extra.push_back("audio/whoosh.sfx.json");
  const Case cases[] = {
      {"shipped order", ShippedOrder(), {}},
      {"no sources (a silent runner)", {}, {}},
      {"two swapped",
       swapped,
       {"audio source 9 plays 'audio/runner_reward_door.sfx.json' where sound 9 is "
        "'audio/runner_spring.sfx.json'",
        "audio source 10 plays 'audio/runner_spring.sfx.json' where sound 10 is "
        "'audio/runner_reward_door.sfx.json'"}},
      {"one too many", extra, {"audio source 14 plays 'audio/whoosh.sfx.json', but there is no sound 14"}},
      {"too few",
       {"audio/runner_pickup_blip.sfx.json", "audio/runner_fur_grow_woman.sfx.json"},
       {"sounds 2 to 13 have no audio source"}},
  };
  // An empty list passes as a silent runner, while a list that stops early is reported once as a
  // range: two clips leave sounds 2 to 13 uncovered.
  for (const Case& c : cases) EXPECT_EQ(CheckRunnerSounds(c.clips), c.problems) << c.name;
}

}  // namespace

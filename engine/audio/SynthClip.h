#pragma once
// Sounds described as data and synthesised at load (".sfx.json"): short blips, whooshes and jingles.
//   {"sampleRate": 22050, "volume": 0.8,
//    "notes": [{"wave": "sine", "frequency": 880, "to": 1320, "duration": 0.08, "attack": 0.005, "release": 0.03},
//              {"wave": "noise", "frequency": 4000, "duration": 0.3, "at": 0.05, "volume": 0.4}]}
// Waves: "sine", "square", "triangle", "saw", "noise" (a new random value "frequency" times a second, or
// every sample without it; "seed" picks the sequence). "to" sweeps the frequency over the note, "sweep"
// "exponential" (default) or "linear". The envelope rises over "attack", falls over "decay" to "sustain"
// (a level 0..1) and fades out over the last "release" seconds. A note starts at "at" seconds, or "gap"
// seconds after the previous note ends. Notes are mixed and the sum clipped.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Result.h"

namespace engine {

/// Renders the description; errors start with `where`.
Result<std::shared_ptr<AudioClip>> SynthesizeClip(const nlohmann::json& description, const std::string& where);

}  // namespace engine

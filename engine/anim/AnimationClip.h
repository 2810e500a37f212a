#pragma once
// Keyframed local poses of named nodes, loaded from ".anim.json" files:
//   {"length": 1.0, "loop": true,
//    "curves": [{"node": "Arm_L", "property": "rotation", "keys": [[0, 0, 0, 0], [0.5, 0, 90, 0]]},
//               {"node": "Body/Hip", "property": "position", "interpolation": "step", "keys": [[0, 0, 1, 0]]}],
//    "events": [{"time": 0.4, "function": "OnAnimationEvent", "parameter": "cutFinish"}]}
// A key is [time, x, y, z]; rotations are Euler degrees (Z, then X, then Y) and are slerped. Node names are
// looked up below the animated object (a direct child or path first, then depth first); "." is the object
// itself. Without "length" the clip lasts until its last key or event.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

class AnimationClip : public Asset {
 public:
  enum class Property { Position, Rotation, Scale };

  struct Key {
    float time = 0;
    Vec4 value{0};  // position/scale in xyz; a rotation as a quaternion (x, y, z, w)
  };

  struct Curve {
    std::string node;
    Property property = Property::Position;
    bool step = false;      // hold each key until the next one instead of interpolating
    std::vector<Key> keys;  // sorted by time, at least one

    /// The value at clip time `t` (held before the first and after the last key).
    Vec4 Sample(float t) const;
  };

  struct Event {
    float time = 0;
    std::string function;   // message name sent to the animated object's components
    std::string parameter;  // handed to the handler as a std::string
  };

  /// Builds a clip from parsed JSON; errors start with `where`.
  static Result<std::shared_ptr<AnimationClip>> FromJson(const nlohmann::json& j, const std::string& where);

  float length() const { return length_; }
  bool loop() const { return loop_; }
  const std::vector<Curve>& curves() const { return curves_; }
  /// Sorted by time.
  const std::vector<Event>& events() const { return events_; }

  /// Appends the events with a time in (from, to] of clip time (or [from, to] when `includeFrom`).
  void CollectEvents(float from, float to, bool includeFrom, std::vector<const Event*>& out) const;

 private:
  float length_ = 0;
  bool loop_ = false;
  std::vector<Curve> curves_;
  std::vector<Event> events_;
};

}  // namespace engine

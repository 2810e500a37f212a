#pragma once
// A state machine of animation states, loaded from ".controller.json" files:
//   {"parameters": [{"name": "run", "type": "trigger"}, {"name": "Blend", "type": "float", "default": 0.2}],
//    "layers": [
//      {"name": "Base", "defaultState": "idle",
//       "states": [{"name": "idle", "clip": "anim/idle.anim.json"},
//                  {"name": "run", "blend": {"parameter": "Blend", "children": [
//                      {"threshold": 0, "clip": "anim/walk.anim.json"}, {"threshold": 1, "clip": "anim/run.anim.json"}]}}],
//       "transitions": [{"from": "*", "to": "run", "conditions": [{"parameter": "run"}], "duration": 0.1},
//                       {"from": "land", "to": "run", "exitTime": 1.0}]},
//      {"name": "Upper", "weight": 1, "mask": ["Spine", "Arm_L"], "defaultState": "idle", "states": [...]}]}
// Parameter types: "trigger", "bool", "int", "float". Condition modes: "if" (trigger set / bool true, the
// default), "ifNot", "greater", "less", "equals", "notEqual" (against "value"). A transition "from": "*"
// leaves any state; "exitTime" (normalised) makes it wait for that point of the state; "duration" is the
// cross-fade in seconds. Layers after the first override the nodes their playing clips animate (only those
// in "mask", when it is given), by the layer weight. A state without "clip" or "blend" animates nothing.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/Asset.h"
#include "engine/core/Result.h"

namespace engine {

class AssetCatalogue;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

class AnimatorController : public Asset {
 public:
  struct Parameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;  // bools and triggers: non-zero is true
  };

  struct Condition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float value = 0;
  };

  struct Transition {
    int from = -1;  // -1: any state
    int to = -1;
    std::vector<Condition> conditions;
    float duration = 0;   // seconds
    float exitTime = -1;  // normalised; < 0: no exit time
    float offset = 0;     // normalised start time of the destination
    bool canTransitionToSelf = false;
  };

  struct BlendChild {
    float threshold = 0;
    std::shared_ptr<AnimationClip> clip;
  };

  struct State {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // null for a blend or an empty state
    int blendParameter = -1;              // a float parameter when the state is a 1D blend
    std::vector<BlendChild> children;     // sorted by threshold
    float speed = 1;
  };

  struct Layer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<std::string> mask;  // empty: every node its clips animate
    std::vector<State> states;
    std::vector<Transition> transitions;  // in file order; any-state ones are checked first

    int FindState(const std::string& name) const;
  };

  /// Builds a controller from parsed JSON, loading its clips through `catalogue`; errors start with `where`.
  static Result<std::shared_ptr<AnimatorController>> FromJson(const nlohmann::json& j, AssetCatalogue& catalogue,
                                                              const std::string& where);

  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<Layer>& layers() const { return layers_; }
  /// Index of a parameter, or -1.
  int FindParameter(const std::string& name) const;
  /// Every distinct clip the controller can play.
  std::vector<const AnimationClip*> clips() const;

 private:
  std::vector<Parameter> parameters_;
  std::unordered_map<std::string, int> parameterIndex_;
  std::vector<Layer> layers_;
};

}  // namespace engine

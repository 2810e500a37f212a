#pragma once
// Plays an animator controller on the nodes below its object. It evaluates once per frame in the per-frame
// updates (its own Update), so parameters set by components that update earlier in the same frame take
// effect that frame and the rest the next; animation events are delivered after the pose is written,
// by message name to the components of this object (receivers optional).
#include <array>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };
template <>
struct EnumNames<AnimatorUpdateMode> {
  static constexpr std::array names = {"Normal", "UnscaledTime"};
};

/// What one layer is playing.
struct AnimatorStateInfo {
  std::string name;          // empty when nothing plays
  float normalizedTime = 0;  // passes through the state; 1.5 = halfway through the second pass
  float length = 0;          // seconds of one pass at speed 1
  bool loop = false;
  bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Component {
  ENGINE_COMPONENT(Animator, Component)
 public:
  AssetRef<AnimatorController> controller;
  /// Playback speed of every layer.
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  /// When false, deactivating resets the states and parameters to the controller's defaults.
  bool keepAnimatorStateOnDisable = false;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("controller", &Animator::controller);
    f.Add("speed", &Animator::speed);
    f.Add("updateMode", &Animator::updateMode);
    f.Add("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable);
  }

  Animator();
  ~Animator() override;

  /// Replaces the controller; states, parameters and node bindings start afresh.
  void SetController(std::shared_ptr<AnimatorController> c);

  // Parameters. An unknown name or a name of another type is reported once per animator and ignored.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name);
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  /// Also reads a trigger: true while it is set and not yet used by a transition.
  bool GetBool(const std::string& name);
  bool HasParameter(const std::string& name) const;

  /// Jumps to a state now. `layer` -1 takes the first layer that has the state; a NaN or negative
  /// infinite `normalizedTime` restarts only a state that is not already playing. Returns false (and
  /// reports it) when there is no such state.
  bool Play(const std::string& state, int layer = -1,
            float normalizedTime = -std::numeric_limits<float>::infinity());
  /// Fades from what the layer plays into `state` over `duration` seconds, starting it at
  /// `normalizedTimeOffset`.
  bool CrossFade(const std::string& state, float duration, int layer = -1, float normalizedTimeOffset = 0);

  int layerCount() const;
  int GetLayerIndex(const std::string& layerName) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  /// The state being faded into, or an empty info when not in a transition.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;

  /// Advances by `deltaSeconds` (already scaled), writes the pose and delivers the events passed.
  void Evaluate(float deltaSeconds);
  /// Binds the clips' nodes again and takes their current local poses as the rest pose.
  void Rebind();

  void Update() override;
  void OnDisable() override;

 private:
  struct Playback;
  struct LayerState;
  struct Binding;
  struct Channels;
  struct Impl;

  bool Ready();
  void ResetStates();
  int ParamIndex(const std::string& name, AnimatorParameterType type);
  void Warn(const std::string& message);
  int ResolveLayer(const std::string& state, int layer);

  std::unique_ptr<Impl> impl_;
  std::unordered_set<std::string> warned_;
};

}  // namespace engine

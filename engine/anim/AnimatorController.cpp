/*
 * Turns controller JSON into an AnimatorController whose cross-references have been checked.
 * FromJson reads the JSON into plain Def structs, which still refer to things by name, then
 * converts them in dependency order: parameters first, then each layer's states, default state and
 * transitions. On the way names become indices into the controller's vectors, so a later step can
 * only refer to what an earlier one has stored. The first problem ends the build, so the caller
 * gets either a complete controller or one message that says where the problem lies.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/FieldCodec.h"

namespace engine {

// The position in the array is the enumerator's value, so both must be kept in the same order:
// Bool is 2 and names[2] is "bool". FromJson also indexes this array directly for an error
// message.
template <>
struct EnumNames<AnimatorParameterType> {
  static constexpr std::array names = {"float", "int", "bool", "trigger"};
};
template <>
struct EnumNames<AnimatorConditionMode> {
  // Paired by position with AnimatorConditionMode in the same way: Greater is 2 and names[2] is
  // "greater".
  static constexpr std::array names = {"if", "ifNot", "greater", "less", "equals", "notEqual"};
};

namespace {

/// A parameter default: a number, or true/false for bools.
struct DefaultValue {
  float value = 0;
};

}  // namespace

// A codec of its own lets "default" accept both JSON booleans and numbers while one float stores
// either. It has to be declared before ParameterDef's reflection uses it, and outside the unnamed
// namespace because it specialises an engine template.
template <>
struct FieldCodec<DefaultValue> {
  static Status Read(DefaultValue& out, const Json& j, ReadContext&) {
    if (j.is_boolean()) {
      // True becomes 1, which fits the rule that a non-zero default is true for bools and
      // triggers.
      out.value = j.get<bool>() ? 1.0f : 0.0f;
    } else if (j.is_number()) {
      out.value = j.get<float>();
    } else {
      return Status::Fail("expected a number or true/false, got " + detail::JsonKind(j));
    }
    return {};
  }
  // The boolean form is not kept: a default read as true is written back as the number 1.
  static Json Write(const DefaultValue& v) { return v.value; }
};

namespace {

// Marks a number that was not given. JSON has no way to write NaN, so it cannot be confused with a
// value from the file, not even 0 or a negative one.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The Def structs mirror the file's keys one to one. Their initial values stand for keys that are
// left out, and no cross-checks happen here; those are FromJson's work.
struct ParameterDef {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  DefaultValue defaultValue;
  template <class F>
  static void Reflect(F& f) {
    f.Add("name", &ParameterDef::name);
    f.Add("type", &ParameterDef::type);
    f.Add("default", &ParameterDef::defaultValue);
  }
};

struct ConditionDef {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float value = 0;
  template <class F>
  static void Reflect(F& f) {
    f.Add("parameter", &ConditionDef::parameter);
    f.Add("mode", &ConditionDef::mode);
    f.Add("value", &ConditionDef::value);
  }
};

struct TransitionDef {
  std::string from;
  std::string to;
  std::vector<ConditionDef> conditions;
  // This is the cross-fade a transition gets when the file gives none. FromJson copies it
  // unconditionally, so the 0 in AnimatorController::Transition does not show through.
  float duration = 0.1f;
  // NaN here means no exit time, whereas the built Transition uses a negative number for that.
  // FromJson translates between the two.
  float exitTime = kNaN;
  float offset = 0;
  bool canTransitionToSelf = false;
  template <class F>
  static void Reflect(F& f) {
    f.Add("from", &TransitionDef::from);
    f.Add("to", &TransitionDef::to);
    f.Add("conditions", &TransitionDef::conditions);
    f.Add("duration", &TransitionDef::duration);
    f.Add("exitTime", &TransitionDef::exitTime);
    f.Add("offset", &TransitionDef::offset);
    f.Add("canTransitionToSelf", &TransitionDef::canTransitionToSelf);
  }
};

struct BlendChildDef {
  // Starts as NaN so that a forgotten threshold is reported instead of counting as 0.
  float threshold = kNaN;
  std::string clip;
  template <class F>
  static void Reflect(F& f) {
    f.Add("threshold", &BlendChildDef::threshold);
    f.Add("clip", &BlendChildDef::clip);
  }
};

struct BlendDef {
  std::string parameter;
  std::vector<BlendChildDef> children;
  template <class F>
  static void Reflect(F& f) {
    f.Add("parameter", &BlendDef::parameter);
    f.Add("children", &BlendDef::children);
  }
};

// A state may fill in "clip" or "blend" or neither, but not both.
struct StateDef {
  std::string name;
  std::string clip;
  BlendDef blend;
  float speed = 1;
  template <class F>
  static void Reflect(F& f) {
    f.Add("name", &StateDef::name);
    f.Add("clip", &StateDef::clip);
    f.Add("blend", &StateDef::blend);
    f.Add("speed", &StateDef::speed);
  }
};

struct LayerDef {
  std::string name;
  float weight = 1;
  // Left empty, the layer starts in its first state, because Layer::defaultState is initialised to
  // 0.
  std::string defaultState;
  std::vector<std::string> mask;
  std::vector<StateDef> states;
  std::vector<TransitionDef> transitions;
  template <class F>
  static void Reflect(F& f) {
    f.Add("name", &LayerDef::name);
    f.Add("weight", &LayerDef::weight);
    f.Add("defaultState", &LayerDef::defaultState);
    f.Add("mask", &LayerDef::mask);
    f.Add("states", &LayerDef::states);
    f.Add("transitions", &LayerDef::transitions);
  }
};

struct ControllerDef {
  std::vector<ParameterDef> parameters;
  std::vector<LayerDef> layers;
  template <class F>
  static void Reflect(F& f) {
    f.Add("parameters", &ControllerDef::parameters);
    f.Add("layers", &ControllerDef::layers);
  }
};

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

// A linear, case-sensitive search that returns -1 when nothing matches. FromJson also calls it on
// a half-built layer, where it sees just the states pushed so far; that is how duplicates are
// found.
int AnimatorController::Layer::FindState(const std::string& stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) return static_cast<int>(i);
  }
  return -1;
}

// The map is filled beside parameters_ in FromJson, so the number found is a valid position in
// that vector.
int AnimatorController::FindParameter(const std::string& name) const {
  auto it = parameterIndex_.find(name);
  return it == parameterIndex_.end() ? -1 : it->second;
}

// Collects clips in order of first appearance, single clips and blend children alike. The pointers
// do not own anything: they stay good while the controller, or another holder, keeps the clips
// alive.
std::vector<const AnimationClip*> AnimatorController::clips() const {
  std::vector<const AnimationClip*> out;
  auto add = [&out](const std::shared_ptr<AnimationClip>& c) {
    // Empty and blend states have a null clip, and one clip may serve several states; both cases
    // are filtered out here.
    if (c && std::find(out.begin(), out.end(), c.get()) == out.end()) out.push_back(c.get());
  };
  for (const Layer& l : layers_) {
    for (const State& s : l.states) {
      add(s.clip);
      for (const BlendChild& b : s.children) add(b.clip);
    }
  }
  return out;
}

Result<std::shared_ptr<AnimatorController>> AnimatorController::FromJson(const Json& j, AssetCatalogue& catalogue,
                                                                         const std::string& where) {
  using R = Result<std::shared_ptr<AnimatorController>>;
  ControllerDef def;
  ReadContext ctx;
  if (auto s = ReadStruct(StructFields<ControllerDef>(), &def, j, ctx); !s) return R::Fail(where + ": " + s.error());
  auto ctrl = std::make_shared<AnimatorController>();

  for (std::size_t i = 0; i < def.parameters.size(); ++i) {
    const ParameterDef& p = def.parameters[i];
    if (p.name.empty()) return R::Fail(where + ": parameter " + std::to_string(i) + ": \"name\" is missing");
    // Names must be unique because the map holds one index per name; a second entry would make the
    // first unreachable by name.
    if (ctrl->parameterIndex_.count(p.name)) return R::Fail(where + ": parameter " + Quoted(p.name) + " is declared twice");
    // The size is taken before the push, so it is the index the new parameter is about to get: the
    // third one gets 2.
    ctrl->parameterIndex_[p.name] = static_cast<int>(ctrl->parameters_.size());
    ctrl->parameters_.push_back({p.name, p.type, p.defaultValue.value});
  }
  if (def.layers.empty()) return R::Fail(where + ": a controller needs at least one layer");

  // Adds the place in the controller to a clip's load error. One clip that fails to load makes the
  // whole controller fail.
  auto loadClip = [&](const std::string& address, const std::string& at) -> Result<std::shared_ptr<AnimationClip>> {
    auto clip = catalogue.LoadAs<AnimationClip>(address);
    if (!clip) return Result<std::shared_ptr<AnimationClip>>::Fail(at + ": clip " + Quoted(address) + ": " + clip.error());
    return clip.value();
  };

  for (std::size_t li = 0; li < def.layers.size(); ++li) {
    const LayerDef& ld = def.layers[li];
    Layer layer;
    // The fallback name uses the zero-based index, so an unnamed second layer is called "Layer 1".
    layer.name = ld.name.empty() ? "Layer " + std::to_string(li) : ld.name;
    const std::string layerAt = where + ": layer " + Quoted(layer.name);
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused as well.
    if (!(ld.weight >= 0 && ld.weight <= 1)) return R::Fail(layerAt + ": \"weight\" must be between 0 and 1");
    layer.weight = li == 0 ? 1.0f : ld.weight;  // the base layer always counts fully
    layer.mask = ld.mask;
    if (ld.states.empty()) return R::Fail(layerAt + ": a layer needs at least one state");
    for (const StateDef& sd : ld.states) {
      if (sd.name.empty()) return R::Fail(layerAt + ": a state without \"name\"");
      const std::string stateAt = layerAt + " state " + Quoted(sd.name);
      if (layer.FindState(sd.name) >= 0) return R::Fail(stateAt + ": declared twice");
      // Zero and negative speeds pass; only infinities and NaN are refused.
      if (!std::isfinite(sd.speed)) return R::Fail(stateAt + ": \"speed\" must be a number");
      State state;
      state.name = sd.name;
      state.speed = sd.speed;
      // Either half of a blend makes the state a blend, so that an incomplete one is reported
      // below instead of silently becoming an empty state. Children without a parameter, for
      // instance, fail the look-up of the name ''.
      const bool isBlend = !sd.blend.parameter.empty() || !sd.blend.children.empty();
      if (isBlend && !sd.clip.empty()) return R::Fail(stateAt + ": give either \"clip\" or \"blend\", not both");
      if (!sd.clip.empty()) {
        auto clip = loadClip(sd.clip, stateAt);
        if (!clip) return R::Fail(clip.error());
        state.clip = clip.value();
      } else if (isBlend) {
        int p = ctrl->FindParameter(sd.blend.parameter);
        if (p < 0) return R::Fail(stateAt + ": blend parameter " + Quoted(sd.blend.parameter) + " is not declared");
        if (ctrl->parameters_[p].type != AnimatorParameterType::Float) {
          return R::Fail(stateAt + ": blend parameter " + Quoted(sd.blend.parameter) + " is not a float");
        }
        if (sd.blend.children.empty()) return R::Fail(stateAt + ": a blend needs at least one child");
        state.blendParameter = p;
        for (std::size_t c = 0; c < sd.blend.children.size(); ++c) {
          const BlendChildDef& cd = sd.blend.children[c];
          // The child number in messages is its position in the file, as these checks run before
          // the children are sorted.
          const std::string childAt = stateAt + " blend child " + std::to_string(c);
          if (!std::isfinite(cd.threshold)) return R::Fail(childAt + ": \"threshold\" is missing");
          if (cd.clip.empty()) return R::Fail(childAt + ": \"clip\" is missing");
          auto clip = loadClip(cd.clip, childAt);
          if (!clip) return R::Fail(clip.error());
          state.children.push_back({cd.threshold, clip.value()});
        }
        // The file may list children in any order: thresholds 1, 0, 0.5 are stored as 0, 0.5, 1.
        std::stable_sort(state.children.begin(), state.children.end(),
                         [](const BlendChild& a, const BlendChild& b) { return a.threshold < b.threshold; });
        // Relies on the sort above: equal thresholds are now neighbours, so comparing each child
        // with the one before finds every clash. Two equal ones would leave a span of zero width
        // to blend across.
        for (std::size_t c = 1; c < state.children.size(); ++c) {
          if (state.children[c].threshold == state.children[c - 1].threshold) {
            return R::Fail(stateAt + ": two blend children share the threshold " +
                           std::to_string(state.children[c].threshold));
          }
        }
      }
      layer.states.push_back(std::move(state));
    }
    if (!ld.defaultState.empty()) {
      layer.defaultState = layer.FindState(ld.defaultState);
      if (layer.defaultState < 0) return R::Fail(layerAt + ": default state " + Quoted(ld.defaultState) + " does not exist");
    }
    for (std::size_t ti = 0; ti < ld.transitions.size(); ++ti) {
      const TransitionDef& td = ld.transitions[ti];
      const std::string tAt = layerAt + " transition " + std::to_string(ti);
      Transition t;
      if (td.from.empty()) return R::Fail(tAt + ": \"from\" is missing (a state name, or \"*\" for any state)");
      // For "*" the index stays -1, the mark of an any-state transition that later steps test for.
      if (td.from != "*") {
        t.from = layer.FindState(td.from);
        if (t.from < 0) return R::Fail(tAt + ": from state " + Quoted(td.from) + " does not exist");
      }
      // A missing "to" ends up here too: no state has an empty name, so the look-up gives -1.
      t.to = layer.FindState(td.to);
      if (t.to < 0) return R::Fail(tAt + ": to state " + Quoted(td.to) + " does not exist");
      // The first test catches negative values and NaN, the second infinity. Zero is allowed.
      if (!(td.duration >= 0) || !std::isfinite(td.duration)) return R::Fail(tAt + ": \"duration\" must be >= 0");
      t.duration = td.duration;
      if (!std::isnan(td.exitTime)) {
        if (!(td.exitTime >= 0)) return R::Fail(tAt + ": \"exitTime\" must be >= 0");
        // An exit time is a point in the source state, and an any-state transition has no
        // particular source.
        if (t.from < 0) return R::Fail(tAt + ": an any-state transition cannot have an exit time");
        t.exitTime = td.exitTime;
      }
      t.offset = td.offset;
      t.canTransitionToSelf = td.canTransitionToSelf;
      // An exit time of 0 counts as given, since only a negative value means none. With neither an
      // exit time nor conditions, nothing would say when to leave the state.
      if (td.conditions.empty() && t.exitTime < 0) {
        return R::Fail(tAt + ": a transition needs conditions or an exit time");
      }
      for (std::size_t ci = 0; ci < td.conditions.size(); ++ci) {
        const ConditionDef& cd = td.conditions[ci];
        const std::string cAt = tAt + " condition " + std::to_string(ci);
        int p = ctrl->FindParameter(cd.parameter);
        if (p < 0) return R::Fail(cAt + ": parameter " + Quoted(cd.parameter) + " is not declared");
        AnimatorParameterType type = ctrl->parameters_[p].type;
        bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        bool flagMode = cd.mode == AnimatorConditionMode::If || cd.mode == AnimatorConditionMode::IfNot;
        // Tested before the general check because "ifNot" would pass that one: it is a flag mode
        // and a trigger is a flag.
        if (type == AnimatorParameterType::Trigger && cd.mode != AnimatorConditionMode::If) {
          return R::Fail(cAt + ": trigger " + Quoted(cd.parameter) + " only takes the mode \"if\"");
        }
        // Bools take "if" and "ifNot", numbers the four comparisons. A condition on a float that
        // omits "mode" is refused here, because the default "if" makes flagMode true while flag is
        // false.
        if (flag != flagMode) {
          return R::Fail(cAt + ": mode does not fit the " + EnumNames<AnimatorParameterType>::names[int(type)] +
                         " parameter " + Quoted(cd.parameter));
        }
        t.conditions.push_back({p, cd.mode, cd.value});
      }
      layer.transitions.push_back(std::move(t));
    }
    // Any-state transitions are checked before the current state's own ones.
    std::stable_partition(layer.transitions.begin(), layer.transitions.end(),
                          [](const Transition& t) { return t.from < 0; });
    // The partition kept file order within both groups: A to B, * to C, B to A, * to D has become
    // * to C, * to D, A to B, B to A.
    ctrl->layers_.push_back(std::move(layer));
  }
  return ctrl;
}

}  // namespace engine

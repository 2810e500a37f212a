/*
 * Plays an AnimatorController's layered states on the nodes below a game object. Ready binds the
 * controller on first use and again whenever the controller pointer changes, so most entry points
 * call it first. The parameter setters, Play and CrossFade only alter stored state; Evaluate acts
 * on it. For each layer Evaluate picks a transition, advances time and gathers events, then it
 * blends all layers into one pose, writes the transforms and sends the events last.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Animator)

namespace {

using Property = AnimationClip::Property;
using State = AnimatorController::State;

// Most passes of a looping clip whose events are delivered in one evaluation (a huge frame time would
// otherwise loop for ever).
constexpr int kMaxPassesPerStep = 16;

// The Quat constructor takes w first while the Vec4 form stores it last, so conversions should go
// through these two helpers.
Quat ToQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
Vec4 ToVec4(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }

// Turns an accumulated sum back into a usable value. Positions and scales are divided by their
// total weight, so a sum of 3 at weight 1.5 gives 2; rotations are brought to unit length, and one
// too close to zero becomes the identity.
Vec4 Normalised(Property p, const Vec4& v, float weight) {
  if (p == Property::Rotation) {
    float len = glm::length(v);
    return len > 1e-8f ? v / len : Vec4(0, 0, 0, 1);
  }
  return weight > 0 ? v / weight : v;
}

Vec4 Mix(Property p, const Vec4& a, const Vec4& b, float t) {
  if (t >= 1) return b;
  if (t <= 0) return a;
  if (p == Property::Rotation) return ToVec4(math::Slerp(ToQuat(a), ToQuat(b), t));
  return a + (b - a) * t;
}

}  // namespace

// One animated property of one node. Curves from different clips that name the same node and
// property share a binding, which is what lets them blend.
struct Animator::Binding {
  Ref<Transform> node;
  std::string nodeName;
  Property property = Property::Position;
  // Value the property had when it was bound; it fills whatever share the base layer leaves
  // uncovered.
  Vec4 rest{0};
};

// Position within a state, counted in passes: 2.25 is a quarter of the way through the third pass.
// The count is not wrapped or clamped here, since exit times and event collection need the whole
// passes.
struct Animator::Playback {
  int state = -1;
  double norm = 0;      // normalised time now
  double prevNorm = 0;  // normalised time before the last advance
  bool fresh = true;    // events at the very start are still due
};

// What one layer is playing. The next playback, elapsed and duration only have meaning while
// inTransition is set; when the fade ends, next is moved into current.
struct Animator::LayerState {
  Playback current;
  Playback next;
  bool inTransition = false;
  float elapsed = 0;
  float duration = 0;
  float weight = 1;
  std::vector<char> inMask;  // per binding
};

// Weighted sums of sampled values (rotations: their running blend), one per binding.
struct Animator::Channels {
  std::vector<Vec4> sum;
  std::vector<float> weight;
  void Reset(std::size_t n) {
    sum.assign(n, Vec4(0));
    weight.assign(n, 0.0f);
  }
  void Add(int b, Property p, Vec4 v, float w) {
    if (w <= 0) return;
    // The factor is the new share of the total so far. Weights 0.2, 0.3 and 0.5 give factors 0.3 /
    // 0.5 = 0.6 and then 0.5 / 1 = 0.5. The first rotation is stored unscaled.
    if (p == Property::Rotation) {
      // Rotations are slerped in one by one, so a blend of two is an exact slerp.
      sum[b] = weight[b] > 0 ? ToVec4(math::Slerp(ToQuat(sum[b]), ToQuat(v), w / (weight[b] + w))) : v;
    } else {
      sum[b] += v * w;
    }
    weight[b] += w;
  }
};

struct Animator::Impl {
  // Controller that the bindings and layers below were built for. Ready compares it with the
  // public controller field, and null forces a rebuild.
  const AnimatorController* ctrl = nullptr;
  std::shared_ptr<AnimatorController> hold;  // keeps the bound controller alive
  std::vector<float> params;
  std::vector<LayerState> layers;
  std::vector<Binding> bindings;
  // For each clip, one binding index per curve in the clip's own curve order, or -1 where the node
  // was not found.
  std::unordered_map<const AnimationClip*, std::vector<int>> curveBindings;
  Channels base, layer;
  std::vector<Vec4> pose;

  std::vector<const AnimationClip::Event*> events;

  // Clips of a state with their blend weights (empty for an empty state).
  void Motions(const State& s, std::vector<std::pair<const AnimationClip*, float>>& out) const {
    out.clear();
    if (s.clip) {
      out.emplace_back(s.clip.get(), 1.0f);
      return;
    }
    if (s.children.empty()) return;
    const float p = params[s.blendParameter];
    const auto& c = s.children;
    // Written as a negation so that a NaN parameter also ends up on the first clip instead of
    // matching no range.
    if (!(p > c.front().threshold)) {
      out.emplace_back(c.front().clip.get(), 1.0f);
      return;
    }
    if (p >= c.back().threshold) {
      out.emplace_back(c.back().clip.get(), 1.0f);
      return;
    }
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
      if (p >= c[i].threshold && p < c[i + 1].threshold) {
        // With thresholds 0 and 2 and a parameter of 0.5, u is 0.25, so the clips get weights 0.75
        // and 0.25. The test above implies the two thresholds differ, so the division is never by
        // zero.
        float u = (p - c[i].threshold) / (c[i + 1].threshold - c[i].threshold);
        out.emplace_back(c[i].clip.get(), 1.0f - u);
        out.emplace_back(c[i + 1].clip.get(), u);
        return;
      }
    }
  }

  // The heaviest clip speaks for the whole blend: its events are sent and its loop flag decides.
  // On a tie the earlier one wins, and an empty list gives null.
  static const AnimationClip* Dominant(const std::vector<std::pair<const AnimationClip*, float>>& m) {
    const AnimationClip* best = nullptr;
    float w = -1;
    for (auto& [clip, weight] : m) {
      if (weight > w) {
        best = clip;
        w = weight;
      }
    }
    return best;
  }

  // Seconds of one pass (empty states last one second, so exit times still work on them).
  float Length(const State& s, std::vector<std::pair<const AnimationClip*, float>>& scratch) const {
    Motions(s, scratch);
    if (scratch.empty()) return 1.0f;
    float len = 0;
    // Average by weight: clips of 1 s and 2 s at 0.75 and 0.25 give 1.25 s. Blended clips thus run
    // at a common normalised pace. The lower bound below keeps advance from dividing by zero.
    for (auto& [clip, w] : scratch) len += clip->length() * w;
    return std::max(len, 1e-4f);
  }

  bool Loops(const State& s, std::vector<std::pair<const AnimationClip*, float>>& scratch) const {
    Motions(s, scratch);
    const AnimationClip* d = Dominant(scratch);
    return d && d->loop();
  }
};

Animator::Animator() : impl_(std::make_unique<Impl>()) {}
Animator::~Animator() = default;

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
  controller = AssetRef<AnimatorController>(std::move(c));
  // Clearing this makes Ready rebind and restart even when the same controller is set again.
  impl_->ctrl = nullptr;
  Ready();
}

bool Animator::Ready() {
  if (!controller) return false;
  if (impl_->ctrl == controller.get()) return true;
  impl_->ctrl = controller.get();
  impl_->hold = controller.shared();
  // Rebind has to come before ResetStates, which sizes each layer's mask by the number of
  // bindings.
  Rebind();
  ResetStates();
  return true;
}

// Links every curve of the controller's clips to a binding and records rest values from the
// transforms as they are now. A rebind after the animator has posed the nodes therefore takes that
// pose as the new rest.
void Animator::Rebind() {
  Impl& m = *impl_;
  if (!m.ctrl) return;
  m.bindings.clear();
  m.curveBindings.clear();
  std::unordered_map<std::string, int> byKey;
  std::vector<std::string> missing;
  for (const AnimationClip* clip : m.ctrl->clips()) {
    std::vector<int>& map = m.curveBindings[clip];
    for (const AnimationClip::Curve& c : clip->curves()) {
      // The property is part of the key, so the position and rotation of one node get separate
      // bindings.
      std::string key = c.node + '\n' + std::to_string(int(c.property));
      auto it = byKey.find(key);
      if (it != byKey.end()) {
        map.push_back(it->second);
        continue;
      }
      Transform* node = c.node == "." ? &transform() : transform().FindInDescendants(c.node);
      if (!node) {
        if (std::find(missing.begin(), missing.end(), c.node) == missing.end()) missing.push_back(c.node);
        // The placeholder keeps the map in step with the clip's curve list, which Evaluate indexes
        // in parallel.
        map.push_back(-1);
        continue;
      }
      Binding b;
      b.node = node;
      b.nodeName = c.node;
      b.property = c.property;
      switch (c.property) {
        case Property::Position: b.rest = Vec4(node->localPosition(), 0); break;
        case Property::Rotation: b.rest = ToVec4(node->localRotation()); break;
        case Property::Scale: b.rest = Vec4(node->localScale(), 0); break;
      }
      int index = static_cast<int>(m.bindings.size());
      m.bindings.push_back(std::move(b));
      byKey[key] = index;
      map.push_back(index);
    }
  }
  if (!missing.empty()) {
    std::string list;
    for (const auto& n : missing) list += (list.empty() ? "'" : ", '") + n + "'";
    Warn("animator on '" + gameObject().name() + "' (" + controller.address() + "): no node named " + list +
         " below it; those curves are ignored");
  }
  for (std::size_t l = 0; l < m.layers.size(); ++l) {
    const auto& mask = m.ctrl->layers()[l].mask;
    m.layers[l].inMask.assign(m.bindings.size(), 1);
    if (mask.empty()) continue;
    for (std::size_t b = 0; b < m.bindings.size(); ++b) {
      m.layers[l].inMask[b] = std::find(mask.begin(), mask.end(), m.bindings[b].nodeName) != mask.end();
    }
  }
}

// Puts parameters, states and layer weights back to the controller's defaults. Bindings and their
// rest values stay, and no transform is touched until the next Evaluate.
void Animator::ResetStates() {
  Impl& m = *impl_;
  if (!m.ctrl) return;
  m.params.clear();
  for (const auto& p : m.ctrl->parameters()) m.params.push_back(p.defaultValue);
  m.layers.assign(m.ctrl->layers().size(), LayerState{});
  for (std::size_t l = 0; l < m.layers.size(); ++l) {
    const auto& def = m.ctrl->layers()[l];
    LayerState& ls = m.layers[l];
    ls.current.state = def.defaultState;
    ls.weight = def.weight;
    const auto& mask = def.mask;
    ls.inMask.assign(m.bindings.size(), 1);
    // An empty mask lets the layer affect every binding. Names are compared exactly as the curves
    // write them, so a mask entry "Hip" does not match a curve on "Body/Hip".
    if (!mask.empty()) {
      for (std::size_t b = 0; b < m.bindings.size(); ++b) {
        ls.inMask[b] = std::find(mask.begin(), mask.end(), m.bindings[b].nodeName) != mask.end();
      }
    }
  }
}

void Animator::Warn(const std::string& message) {
  // Each distinct message is logged once, so a wrong name used every frame does not flood the log.
  if (warned_.insert(message).second) Log::Error(message);
}

// Gives the parameter's index, or -1 with no controller, an unknown name or another type. Callers
// treat -1 as nothing to do, or return zero or false.
int Animator::ParamIndex(const std::string& name, AnimatorParameterType type) {
  if (!Ready()) return -1;
  int p = impl_->ctrl->FindParameter(name);
  const std::string where = "animator on '" + gameObject().name() + "' (" + controller.address() + ")";
  if (p < 0) {
    Warn(where + ": parameter '" + name + "' does not exist");
    return -1;
  }
  if (impl_->ctrl->parameters()[p].type != type) {
    Warn(where + ": parameter '" + name + "' is of another type");
    return -1;
  }
  return p;
}

void Animator::SetTrigger(const std::string& name) {
  // Stays set until a transition that tests it is taken, or until ResetTrigger or ResetStates
  // clears it.
  if (int p = ParamIndex(name, AnimatorParameterType::Trigger); p >= 0) impl_->params[p] = 1;
}
void Animator::ResetTrigger(const std::string& name) {
  if (int p = ParamIndex(name, AnimatorParameterType::Trigger); p >= 0) impl_->params[p] = 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (int p = ParamIndex(name, AnimatorParameterType::Float); p >= 0) impl_->params[p] = value;
}
float Animator::GetFloat(const std::string& name) {
  int p = ParamIndex(name, AnimatorParameterType::Float);
  return p >= 0 ? impl_->params[p] : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
  // All parameter types share one float array, so integers are exact only up to 16777216 in size.
  if (int p = ParamIndex(name, AnimatorParameterType::Int); p >= 0) impl_->params[p] = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) {
  int p = ParamIndex(name, AnimatorParameterType::Int);
  return p >= 0 ? static_cast<int>(impl_->params[p]) : 0;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (int p = ParamIndex(name, AnimatorParameterType::Bool); p >= 0) impl_->params[p] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) {
  // Triggers read as bools too: true while set and not yet used by a transition.
  const bool trigger = controller && controller->FindParameter(name) >= 0 &&
                       controller->parameters()[controller->FindParameter(name)].type == AnimatorParameterType::Trigger;
  int p = ParamIndex(name, trigger ? AnimatorParameterType::Trigger : AnimatorParameterType::Bool);
  return p >= 0 && impl_->params[p] != 0;
}
bool Animator::HasParameter(const std::string& name) const {
  return controller && controller->FindParameter(name) >= 0;
}

// A negative layer means the first layer that has the state; otherwise the given layer must
// contain it. Failure is logged and returned as -1.
int Animator::ResolveLayer(const std::string& state, int layer) {
  if (!Ready()) return -1;
  const auto& layers = impl_->ctrl->layers();
  const std::string where = "animator on '" + gameObject().name() + "' (" + controller.address() + ")";
  if (layer >= static_cast<int>(layers.size())) {
    Warn(where + ": no layer " + std::to_string(layer));
    return -1;
  }
  if (layer >= 0) {
    if (layers[layer].FindState(state) < 0) {
      Warn(where + ": layer " + std::to_string(layer) + " has no state '" + state + "'");
      return -1;
    }
    return layer;
  }
  for (std::size_t l = 0; l < layers.size(); ++l) {
    if (layers[l].FindState(state) >= 0) return static_cast<int>(l);
  }
  Warn(where + ": no state '" + state + "'");
  return -1;
}

bool Animator::Play(const std::string& state, int layer, float normalizedTime) {
  int l = ResolveLayer(state, layer);
  if (l < 0) return false;
  LayerState& ls = impl_->layers[l];
  int s = impl_->ctrl->layers()[l].FindState(state);
  // A NaN or infinite time asks for no particular start: a state that is already playing carries
  // on, and another one starts at 0.
  const bool keep = std::isnan(normalizedTime) || std::isinf(normalizedTime);
  // During a fade the target counts as the playing state, so asking for it again finishes the fade
  // at once and keeps its time.
  const int playing = ls.inTransition ? ls.next.state : ls.current.state;
  if (keep && playing == s) {
    if (ls.inTransition) ls.current = ls.next;
  } else {
    // Both times start equal and fresh is set, so an event exactly at the start point is still
    // sent by the next Evaluate.
    ls.current = Playback{s, keep ? 0.0 : normalizedTime, keep ? 0.0 : normalizedTime, true};
  }
  ls.inTransition = false;
  return true;
}

bool Animator::CrossFade(const std::string& state, float duration, int layer, float normalizedTimeOffset) {
  int l = ResolveLayer(state, layer);
  if (l < 0) return false;
  LayerState& ls = impl_->layers[l];
  Playback to{impl_->ctrl->layers()[l].FindState(state), normalizedTimeOffset, normalizedTimeOffset, true};
  // Zero, negative and NaN durations all switch at once, so a stored fade always has a duration
  // above zero.
  if (!(duration > 0)) {
    ls.current = to;
    ls.inTransition = false;
    return true;
  }
  if (ls.inTransition) ls.current = ls.next;  // an interrupted fade continues from where it was heading
  ls.next = to;
  ls.inTransition = true;
  ls.elapsed = 0;
  ls.duration = duration;
  return true;
}

int Animator::layerCount() const { return controller ? static_cast<int>(controller->layers().size()) : 0; }

int Animator::GetLayerIndex(const std::string& layerName) const {
  if (!controller) return -1;
  const auto& layers = controller->layers();
  for (std::size_t l = 0; l < layers.size(); ++l) {
    if (layers[l].name == layerName) return static_cast<int>(l);
  }
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  // This getter does not bind. Until the current controller is bound it reports the weight from
  // the controller's definition, or 0 for a layer that does not exist.
  if (impl_->ctrl != controller.get() || layer < 0 || layer >= static_cast<int>(impl_->layers.size())) {
    return layer >= 0 && layer < layerCount() ? controller->layers()[layer].weight : 0.0f;
  }
  return impl_->layers[layer].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!Ready() || layer <= 0 || layer >= static_cast<int>(impl_->layers.size())) return;  // the base stays at 1
  impl_->layers[layer].weight = math::Clamp01(weight);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  // Asking for state information may bind the controller first, which changes this object despite
  // the const signature.
  auto* self = const_cast<Animator*>(this);
  AnimatorStateInfo info;
  if (!self->Ready() || layer < 0 || layer >= static_cast<int>(impl_->layers.size())) return info;
  const Playback& p = impl_->layers[layer].current;
  const State& s = impl_->ctrl->layers()[layer].states[p.state];
  std::vector<std::pair<const AnimationClip*, float>> scratch;
  info.name = s.name;
  info.normalizedTime = static_cast<float>(p.norm);
  info.length = impl_->Length(s, scratch);
  info.loop = impl_->Loops(s, scratch);
  return info;
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  auto* self = const_cast<Animator*>(this);
  AnimatorStateInfo info;
  if (!self->Ready() || layer < 0 || layer >= static_cast<int>(impl_->layers.size())) return info;
  const LayerState& ls = impl_->layers[layer];
  // Outside a transition the caller gets a default info, because next may still hold an old
  // playback.
  if (!ls.inTransition) return info;
  const State& s = impl_->ctrl->layers()[layer].states[ls.next.state];
  std::vector<std::pair<const AnimationClip*, float>> scratch;
  info.name = s.name;
  info.normalizedTime = static_cast<float>(ls.next.norm);
  info.length = impl_->Length(s, scratch);
  info.loop = impl_->Loops(s, scratch);
  return info;
}

bool Animator::IsInTransition(int layer) const {
  return impl_->ctrl == controller.get() && layer >= 0 && layer < static_cast<int>(impl_->layers.size()) &&
         impl_->layers[layer].inTransition;
}

void Animator::Update() {
  float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  // Speed scales the whole step, so it also shortens or stretches crossfades.
  Evaluate(dt * speed);
}

void Animator::OnDisable() {
  if (!keepAnimatorStateOnDisable) ResetStates();
}

void Animator::Evaluate(float dt) {
  if (!Ready()) return;
  Impl& m = *impl_;
  const auto& layerDefs = m.ctrl->layers();
  // Scratch list shared by the lambdas below; each call that fills it discards what was there.
  std::vector<std::pair<const AnimationClip*, float>> motions;
  m.events.clear();

  auto conditionsHold = [&m](const AnimatorController::Transition& t) {
    // All conditions must hold, and a transition without conditions passes.
    for (const auto& c : t.conditions) {
      float v = m.params[c.parameter];
      bool ok = false;
      switch (c.mode) {
        case AnimatorConditionMode::If: ok = v != 0; break;
        case AnimatorConditionMode::IfNot: ok = v == 0; break;
        case AnimatorConditionMode::Greater: ok = v > c.value; break;
        case AnimatorConditionMode::Less: ok = v < c.value; break;
        case AnimatorConditionMode::Equals: ok = v == c.value; break;
        case AnimatorConditionMode::NotEqual: ok = v != c.value; break;
      }
      if (!ok) return false;
    }
    return true;
  };

  auto advance = [&](const State& s, Playback& p, float delta) {
    float len = m.Length(s, motions);
    p.prevNorm = p.norm;
    // Converts seconds to passes: 0.1 s at state speed 1 in a 2 s state adds 0.05. A negative
    // speed runs the count backwards.
    p.norm += static_cast<double>(delta) * s.speed / len;
  };

  auto collectEvents = [&](const State& s, Playback& p) {
    m.Motions(s, motions);
    const AnimationClip* clip = Impl::Dominant(motions);
    const bool fresh = p.fresh;
    // Cleared even when there is nothing to send, so a clip that becomes dominant later does not
    // count as just started.
    p.fresh = false;
    if (!clip || clip->events().empty()) return;
    const float len = clip->length();
    double a = std::max(0.0, p.prevNorm), b = std::max(0.0, p.norm);
    if (b < a) return;  // negative speed plays no events
    if (!clip->loop()) {
      // Past the end both bounds become 1, so the range is empty and a finished clip does not
      // repeat its last events.
      a = std::min(a, 1.0);
      b = std::min(b, 1.0);
      if (b > a || fresh) clip->CollectEvents(float(a * len), float(b * len), fresh, m.events);
      return;
    }
    // The range is split at each loop point. Going from 0.9 to 1.2 in a 1 s clip collects (0.9, 1]
    // and then [0, 0.2], so events at the very start fire again on every new pass.
    double firstPass = std::floor(a), lastPass = std::floor(b);
    if (lastPass - firstPass > kMaxPassesPerStep) firstPass = lastPass - kMaxPassesPerStep;
    for (double k = firstPass; k <= lastPass; k += 1) {
      // If the cap above skipped passes, this is false throughout and the oldest one delivered
      // starts at 0 inclusive.
      const bool first = k == std::floor(a);
      float from = first ? float((a - k) * len) : 0.0f;
      float to = k == lastPass ? float((b - k) * len) : len;
      clip->CollectEvents(from, to, first ? fresh : true, m.events);
    }
  };

  auto exitTimeReached = [&](const State& s, const Playback& p, float exitTime) {
    // From 1 upwards, or on a state that does not loop, the exit time counts total passes, so 2.5
    // means two and a half.
    if (exitTime >= 1 || !m.Loops(s, motions)) return p.norm >= exitTime;
    double frac = p.norm - std::floor(p.norm);
    // The second test catches a step that jumped over the exit point. With exit time 0.9 and a
    // step from 0.85 to 1.05, the fraction is only 0.05, but the pass number rose.
    return frac >= exitTime || std::floor(p.norm) > std::floor(p.prevNorm);
  };

  for (std::size_t l = 0; l < m.layers.size(); ++l) {
    LayerState& ls = m.layers[l];
    const auto& def = layerDefs[l];
    // A running fade is not interrupted by the controller's own transitions. Otherwise the first
    // match in list order wins, with at most one taken per layer in each Evaluate.
    if (!ls.inTransition) {
      for (const auto& t : def.transitions) {
        // A negative from means the transition can start in any state; the next line keeps it from
        // restarting its own target unless allowed.
        if (t.from >= 0 && t.from != ls.current.state) continue;
        if (t.from < 0 && t.to == ls.current.state && !t.canTransitionToSelf) continue;
        // A negative exit time means there is none. The test sees the times of the previous step,
        // as advance runs further down.
        if (t.exitTime >= 0 && !exitTimeReached(def.states[ls.current.state], ls.current, t.exitTime)) continue;
        if (!conditionsHold(t)) continue;
        for (const auto& c : t.conditions) {
          // Used triggers are cleared at once, so a later layer testing the same trigger in this
          // Evaluate no longer sees it.
          if (m.ctrl->parameters()[c.parameter].type == AnimatorParameterType::Trigger) m.params[c.parameter] = 0;
        }
        Playback to{t.to, t.offset, t.offset, true};
        if (t.duration > 0) {
          ls.next = to;
          ls.inTransition = true;
          ls.elapsed = 0;
          ls.duration = t.duration;
        } else {
          ls.current = to;
        }
        break;
      }
    }
    // Runs after the transition choice, so a newly entered state already moves by this step's
    // time.
    advance(def.states[ls.current.state], ls.current, dt);
    collectEvents(def.states[ls.current.state], ls.current);
    if (ls.inTransition) {
      advance(def.states[ls.next.state], ls.next, dt);
      collectEvents(def.states[ls.next.state], ls.next);
      ls.elapsed += dt;
      if (ls.elapsed >= ls.duration) {
        // The target keeps the time it reached while fading in, so its motion goes on without a
        // jump.
        ls.current = ls.next;
        ls.inTransition = false;
      }
    }
  }

  // Pose: the base layer over the rest pose, then each further layer over it on the nodes it animates.
  const std::size_t n = m.bindings.size();
  auto sample = [&](const State& s, const Playback& p, float weight, Channels& into) {
    m.Motions(s, motions);
    const double norm = std::max(0.0, p.norm);
    for (auto& [clip, w] : motions) {
      // Looping clips wrap and others hold their end: at 2.25 passes a 2 s clip is sampled at 0.5
      // s if it loops and at 2 s if not.
      float t = clip->loop() ? float((norm - std::floor(norm)) * clip->length())
                             : float(std::min(norm, 1.0) * clip->length());
      const auto& map = m.curveBindings[clip];
      const auto& curves = clip->curves();
      for (std::size_t c = 0; c < curves.size(); ++c) {
        if (map[c] >= 0) into.Add(map[c], curves[c].property, curves[c].Sample(t), w * weight);
      }
    }
  };
  auto sampleLayer = [&](std::size_t l, Channels& into) {
    into.Reset(n);
    const LayerState& ls = m.layers[l];
    const auto& def = layerDefs[l];
    // Share of the incoming state: 0.1 s into a 0.4 s fade gives it 0.25 and leaves the outgoing
    // state 0.75.
    float u = ls.inTransition ? math::Clamp01(ls.duration > 0 ? ls.elapsed / ls.duration : 1.0f) : 0.0f;
    sample(def.states[ls.current.state], ls.current, 1.0f - u, into);
    if (ls.inTransition) sample(def.states[ls.next.state], ls.next, u, into);
  };

  m.pose.resize(n);
  sampleLayer(0, m.base);
  for (std::size_t b = 0; b < n; ++b) {
    const Binding& bind = m.bindings[b];
    float w = m.base.weight[b];
    // Tops the weight up to 1 with the rest value. If only the outgoing state moves a node from
    // rest 0 to 2, a quarter of the way through the fade it stands at 1.5. A property no current
    // clip animates goes fully to rest, so outside changes to bound properties are overwritten.
    if (w < 1) m.base.Add(static_cast<int>(b), bind.property, bind.rest, 1.0f - w);
    m.pose[b] = Normalised(bind.property, m.base.sum[b], m.base.weight[b]);
  }
  for (std::size_t l = 1; l < m.layers.size(); ++l) {
    if (m.layers[l].weight <= 0) continue;
    sampleLayer(l, m.layer);
    for (std::size_t b = 0; b < n; ++b) {
      // How much of the property this layer's states animate; the remainder shows the layers
      // below. An upper layer fading to an empty state therefore lets go gradually instead of
      // pulling towards rest.
      float cover = std::min(m.layer.weight[b], 1.0f);
      if (cover <= 0 || !m.layers[l].inMask[b]) continue;
      Vec4 v = Normalised(m.bindings[b].property, m.layer.sum[b], m.layer.weight[b]);
      // Half coverage on a layer of weight 0.5 moves the pose a quarter of the way to the layer's
      // value.
      m.pose[b] = Mix(m.bindings[b].property, m.pose[b], v, cover * m.layers[l].weight);
    }
  }
  for (std::size_t b = 0; b < n; ++b) {
    Transform* node = m.bindings[b].node.get();
    // A node that no longer exists is skipped; its binding stays so that the indices remain valid.
    if (!node) continue;
    const Vec4& v = m.pose[b];
    switch (m.bindings[b].property) {
      case Property::Position: node->SetLocalPosition(Vec3(v)); break;
      case Property::Rotation: node->SetLocalRotation(ToQuat(v)); break;
      case Property::Scale: node->SetLocalScale(Vec3(v)); break;
    }
  }

  if (m.events.empty()) return;
  // Handlers may change this animator (or its controller), so deliver from a copy.
  std::vector<const AnimationClip::Event*> due;
  due.swap(m.events);
  // The event pointers lead into clips of the bound controller, so a share of it is kept until the
  // loop ends, even if a handler sets another one.
  auto keep = impl_->hold;
  for (const AnimationClip::Event* e : due) {
    // Each event gets its own copy of the parameter, so a handler that changes it does not affect
    // the clip.
    std::any arg = e->parameter;
    gameObject().SendMessage(e->function, &arg, SendMessageOptions::DontRequireReceiver);
  }
}

}  // namespace engine

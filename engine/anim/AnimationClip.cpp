/*
 * Turns clip JSON into checked, sorted keyframe data and samples it. FromJson reads the file into
 * plain definition structs, checks them and builds the clip; the first problem ends the load with
 * an error naming the curve, key or event. Later code relies on those checks: Sample needs at
 * least one key and increasing times, and CollectEvents needs sorted events. Both work in clip
 * seconds and leave wrapping of looped time to the caller.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/FieldCodec.h"

namespace engine {

template <>
struct EnumNames<AnimationClip::Property> {
  static constexpr std::array names = {"position", "rotation", "scale"};
};

namespace {

enum class Interpolation { Linear, Step };

}  // namespace

template <>
struct EnumNames<Interpolation> {
  static constexpr std::array names = {"linear", "step"};
};

namespace {

struct CurveDef {
  std::string node;
  AnimationClip::Property property = AnimationClip::Property::Position;
  Interpolation interpolation = Interpolation::Linear;
  std::vector<std::vector<float>> keys;
  template <class F>
  static void Reflect(F& f) {
    f.Add("node", &CurveDef::node);
    f.Add("property", &CurveDef::property);
    f.Add("interpolation", &CurveDef::interpolation);
    f.Add("keys", &CurveDef::keys);
  }
};

struct EventDef {
  // NaN stands for a time that was not given; the isfinite check in FromJson then rejects the
  // event.
  float time = std::numeric_limits<float>::quiet_NaN();
  std::string function;
  std::string parameter;
  template <class F>
  static void Reflect(F& f) {
    f.Add("time", &EventDef::time);
    f.Add("function", &EventDef::function);
    f.Add("parameter", &EventDef::parameter);
  }
};

struct ClipDef {
  // NaN means no length was given, so that an explicit 0 can still be told apart and rejected.
  float length = std::numeric_limits<float>::quiet_NaN();
  bool loop = false;
  std::vector<CurveDef> curves;
  std::vector<EventDef> events;
  template <class F>
  static void Reflect(F& f) {
    f.Add("length", &ClipDef::length);
    f.Add("loop", &ClipDef::loop);
    f.Add("curves", &ClipDef::curves);
    f.Add("events", &ClipDef::events);
  }
};

// Expects a full row of four numbers, which FromJson checks first. Euler angles become quaternions
// once at load, so Sample can slerp them directly.
Vec4 ToValue(AnimationClip::Property p, const std::vector<float>& k) {
  if (p == AnimationClip::Property::Rotation) {
    Quat q = math::Euler(Vec3(k[1], k[2], k[3]));
    return Vec4(q.x, q.y, q.z, q.w);
  }
  return Vec4(k[1], k[2], k[3], 0);
}

}  // namespace

Vec4 AnimationClip::Curve::Sample(float t) const {
  if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Here t lies strictly between the first and last key times, so the result is neither begin nor
  // end and has a key before it. With keys at 0, 0.5 and 1, t = 0.5 finds the key at 1, and a is
  // the key at 0.5 with u = 0.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  const Key& b = *it;
  const Key& a = *(it - 1);
  if (step) return a.value;
  float span = b.time - a.time;
  float u = span > 0 ? (t - a.time) / span : 1.0f;
  if (property == Property::Rotation) {
    Quat qa(a.value.w, a.value.x, a.value.y, a.value.z);
    Quat qb(b.value.w, b.value.x, b.value.y, b.value.z);
    Quat q = math::Slerp(qa, qb, u);
    return Vec4(q.x, q.y, q.z, q.w);
  }
  return a.value + (b.value - a.value) * u;
}

Result<std::shared_ptr<AnimationClip>> AnimationClip::FromJson(const Json& j, const std::string& where) {
  using R = Result<std::shared_ptr<AnimationClip>>;
  ClipDef def;
  ReadContext ctx;
  if (auto s = ReadStruct(StructFields<ClipDef>(), &def, j, ctx); !s) return R::Fail(where + ": " + s.error());
  auto clip = std::make_shared<AnimationClip>();
  clip->loop_ = def.loop;
  // Latest key or event time seen so far. It becomes the length when none is given and the lower
  // limit when one is.
  float last = 0;
  for (std::size_t c = 0; c < def.curves.size(); ++c) {
    const CurveDef& cd = def.curves[c];
    const std::string at = where + ": curve " + std::to_string(c);
    if (cd.node.empty()) return R::Fail(at + ": \"node\" is missing");
    if (cd.keys.empty()) return R::Fail(at + " (node '" + cd.node + "'): no keys");
    Curve curve;
    curve.node = cd.node;
    curve.property = cd.property;
    curve.step = cd.interpolation == Interpolation::Step;
    for (std::size_t k = 0; k < cd.keys.size(); ++k) {
      const auto& key = cd.keys[k];
      const std::string keyAt = at + " (node '" + cd.node + "') key " + std::to_string(k);
      if (key.size() != 4) return R::Fail(keyAt + ": expected [time, x, y, z], got " + std::to_string(key.size()) + " numbers");
      for (float v : key) {
        if (!std::isfinite(v)) return R::Fail(keyAt + ": values must be finite numbers");
      }
      if (key[0] < 0) return R::Fail(keyAt + ": negative time");
      // Equal times are refused too, which keeps the span between two neighbouring keys above zero
      // in Sample.
      if (!curve.keys.empty() && key[0] <= curve.keys.back().time) {
        return R::Fail(keyAt + ": key times must increase");
      }
      curve.keys.push_back({key[0], ToValue(cd.property, key)});
      last = std::max(last, key[0]);
    }
    clip->curves_.push_back(std::move(curve));
  }
  for (std::size_t e = 0; e < def.events.size(); ++e) {
    const EventDef& ed = def.events[e];
    const std::string at = where + ": event " + std::to_string(e);
    if (!std::isfinite(ed.time) || ed.time < 0) return R::Fail(at + ": \"time\" must be a number of seconds >= 0");
    if (ed.function.empty()) return R::Fail(at + ": \"function\" is missing");
    clip->events_.push_back({ed.time, ed.function, ed.parameter});
    last = std::max(last, ed.time);
  }
  if (!std::isnan(def.length)) {
    if (!(def.length > 0) || !std::isfinite(def.length)) return R::Fail(where + ": \"length\" must be above 0");
    if (def.length < last) return R::Fail(where + ": \"length\" is shorter than its last key or event");
    clip->length_ = def.length;
  } else {
    clip->length_ = last;
  }
  // A clip whose keys and events all sit at 0 needs an explicit length, otherwise it ends here.
  if (!(clip->length_ > 0)) return R::Fail(where + ": the clip has no length (give \"length\" or keys after 0)");
  // The sort lets CollectEvents stop early, and being stable it keeps events with equal times in
  // file order.
  std::stable_sort(clip->events_.begin(), clip->events_.end(),
                   [](const Event& a, const Event& b) { return a.time < b.time; });
  return clip;
}

void AnimationClip::CollectEvents(float from, float to, bool includeFrom, std::vector<const Event*>& out) const {
  for (const Event& e : events_) {
    if (e.time > to) break;
    // The open start keeps adjoining ranges from sending an event twice: with (0, 0.4] and then
    // (0.4, 0.8], an event at 0.4 is collected only by the first. The pointers lead into this
    // clip's own list, so they must not outlive the clip.
    if (e.time > from || (includeFrom && e.time == from)) out.push_back(&e);
  }
}

}  // namespace engine

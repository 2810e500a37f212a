/*
 * Creates tweens and sequences in the current world's TweenSystem and applies kill, complete,
 * pause and play to roots picked by target. The tween creators wrap their callbacks in a driver
 * and pass it to StartTween, which fills a new core and returns a handle carrying its id.
 * Functions acting on many tweens take a list of roots first and then walk it, since callbacks may
 * kill or create tweens meanwhile. Without a system, creating logs an error and gives a default
 * handle, while the bulk functions quietly return 0 or false.
 */
#include "engine/tween/Tweens.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/tween/TextTween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueDriver.h"

namespace engine {

using tween_detail::TweenCore;

namespace tween_detail {

namespace {
TweenSystem* SystemOrComplain(const char* what) {
  TweenSystem* s = TweenSystem::Current();
  if (!s)
    Log::Error(std::string(what) + ": the current world has no TweenSystem (InstallDefaultSystems adds it)");
  return s;
}
}  // namespace

// Takes ownership of the driver; without a system it is destroyed on return, together with the
// callbacks it holds.
Tween StartTween(std::unique_ptr<TweenDriver> driver, float duration, const Object* target) {
  TweenSystem* s = SystemOrComplain("tween");
  if (!s) return Tween();
  TweenCore* c = s->Create(TweenCore::Kind::Tweener);
  c->driver = std::move(driver);
  // A negative duration such as -1 becomes 0 and so counts as zero-length.
  c->duration = std::max(0.0f, duration);
  Tween t(c->id);
  if (target) t.SetTarget(target);
  return t;
}

}  // namespace tween_detail

namespace tween {

// std::type_identity_t keeps the callbacks out of deduction, so T comes from `end` alone and plain
// lambdas convert to std::function: an end of 0.0f selects float.
template <Tweenable T>
Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
         T end, float duration) {
  // Rotations need slerp instead of start + change × k, so they get their own driver. A relative
  // end is start * end, which turns about the start rotation's own axes.
  if constexpr (std::is_same_v<T, Quat>) {
    return tween_detail::StartTween(
        std::make_unique<tween_detail::QuatDriver>(
            std::move(getter), std::move(setter),
            [end](const Quat& start, bool relative) { return relative ? start * end : end; }),
        duration);
  } else {
    return tween_detail::StartTween(
        std::make_unique<tween_detail::ValueDriver<T>>(std::move(getter), std::move(setter), end), duration);
  }
}

// The template's body is visible in this file alone, so a type added to Tweenable also needs an
// instantiation here or its callers fail to link.
template Tween To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween To<int>(std::function<int()>, std::function<void(int)>, int, float);
template Tween To<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template Tween To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template Tween To<Vec4>(std::function<Vec4()>, std::function<void(Vec4)>, Vec4, float);
template Tween To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);
template Tween To<Quat>(std::function<Quat()>, std::function<void(Quat)>, Quat, float);

// The getter returns the fixed `from`, so the start value is the same whenever it is captured.
Tween Value(float from, float to, float duration, std::function<void(float)> onValue) {
  return To<float>([from] { return from; }, std::move(onValue), to, duration);
}

Tween Value(int from, int to, float duration, std::function<void(int)> onValue) {
  return To<int>([from] { return from; }, std::move(onValue), to, duration);
}

Tween Text(std::function<void(const std::string&)> setter, std::string text, float duration, bool richText) {
  return tween_detail::StartTween(
      std::make_unique<tween_detail::TextDriver>(std::move(setter), std::move(text), richText), duration);
}

Sequence NewSequence(const Object* owner) {
  TweenSystem* s = tween_detail::SystemOrComplain("tween::NewSequence");
  if (!s) return Sequence();
  Sequence sequence(s->Create(TweenCore::Kind::Sequence)->id);
  if (owner) sequence.SetTarget(owner);
  return sequence;
}

int Kill(const Object* target, bool complete) {
  TweenSystem* s = TweenSystem::Current();
  if (!s) return 0;
  auto roots = s->RootsOf(target);
  int n = 0;
  for (TweenCore* c : roots) {
    // Skipped roots are not counted, so the result covers just those this call killed itself.
    if (c->killed) continue;  // a callback of an earlier one may have killed it
    s->KillRoot(*c, complete);
    ++n;
  }
  return n;
}

int KillAllOn(const GameObject& object, bool complete) {
  TweenSystem* s = TweenSystem::Current();
  if (!s) return 0;
  std::vector<TweenCore*> mine;
  // Matching roots are gathered before any is killed, so targets are inspected before a callback
  // gets the chance to destroy them.
  for (TweenCore* c : s->Roots()) {
    Object* target = c->hasTarget ? c->target.get() : nullptr;
    if (!target) continue;
    auto* component = dynamic_cast<Component*>(target);
    if (target == &object || (component && &component->gameObject() == &object)) mine.push_back(c);
  }
  int n = 0;
  for (TweenCore* c : mine) {
    if (c->killed) continue;
    s->KillRoot(*c, complete);
    ++n;
  }
  return n;
}

int Complete(const Object* target) {
  TweenSystem* s = TweenSystem::Current();
  if (!s) return 0;
  int n = 0;
  for (TweenCore* c : s->RootsOf(target)) {
    if (c->killed) continue;
    s->CompleteRoot(*c);
    ++n;
  }
  return n;
}

int Pause(const Object* target) {
  TweenSystem* s = TweenSystem::Current();
  if (!s) return 0;
  auto roots = s->RootsOf(target);
  for (TweenCore* c : roots) c->playing = false;
  return static_cast<int>(roots.size());
}

int Play(const Object* target) {
  TweenSystem* s = TweenSystem::Current();
  if (!s) return 0;
  auto roots = s->RootsOf(target);
  // A tween that has completed but is kept stays stopped; it is still included in the returned
  // count.
  for (TweenCore* c : roots) c->playing = !c->complete;
  return static_cast<int>(roots.size());
}

bool IsTweening(const Object* target) {
  TweenSystem* s = TweenSystem::Current();
  return s && !s->RootsOf(target).empty();
}

int KillAll(bool complete) {
  TweenSystem* s = TweenSystem::Current();
  if (!s) return 0;
  int n = 0;
  // Roots returns its list by value, so tweens that callbacks start during the loop are not in it
  // and survive.
  for (TweenCore* c : s->Roots()) {
    if (c->killed) continue;
    s->KillRoot(*c, complete);
    ++n;
  }
  return n;
}

}  // namespace tween
}  // namespace engine

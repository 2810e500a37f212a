#pragma once
// Starting tweens and sequences, and acting on them by target. Every function works on the current
// world's TweenSystem; without one it logs an error and returns an inactive handle.
//
//   tween::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.3f).SetTarget(image);
//   Sequence s = tween::NewSequence(this).AppendInterval(0.5f).AppendCallback([this] { ... });
//
// Transform shortcuts live in TransformTweens.h. Shortcuts for other objects are one-liners on To
// with the object as target, for example a fade of a UI image:
//
//   tween::To<float>([img] { return img->color().a; },
//                    [img](float a) { Color c = img->color(); c.a = a; img->SetColor(c); }, 0.0f, 0.3f)
//       .SetTarget(img);
#include <concepts>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;
class Object;

/// Types a generic tween can drive.
template <class T>
concept Tweenable = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vec2> ||
    std::same_as<T, Vec3> || std::same_as<T, Vec4> || std::same_as<T, Color> || std::same_as<T, Quat>;

namespace tween {

/// Tweens whatever `getter` reads and `setter` writes from its value at the start to `end` over
/// `duration` seconds. Quaternions take the shortest arc. Set a target when the setter touches an
/// object, so the tween dies with it.
template <Tweenable T>
Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
         T end, float duration);

/// Tweens a value from `from` to `to`, handing each new value to `onValue`.
Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
/// Whole numbers (rounded to the nearest).
Tween Value(int from, int to, float duration, std::function<void(int)> onValue);

/// Typewriter: hands `setter` a growing prefix of `text` (whole UTF-8 characters), from empty to the
/// whole text over `duration`. With `richText`, tags such as "<color=#f00>" appear whole and take
/// no time.
Tween Text(std::function<void(const std::string&)> setter, std::string text, float duration,
           bool richText = true);

/// A new, empty sequence owned by `owner` (a component passes `this`): it dies with its owner, and
/// none of its callbacks runs once the owner is destroyed, not even later in the same update. It
/// starts playing at once (add its items in the same frame). nullptr: it belongs to no object.
/// SetTarget afterwards changes the owner.
Sequence NewSequence(const Object* owner);

/// Kills every tween and sequence whose target is `target`, with or without completing; returns
/// how many. Tweens inside sequences belong to their sequence and are left alone.
int Kill(const Object* target, bool complete = false);
/// Kills every tween whose target is `object` itself or one of its components (its transform, its
/// UI elements...), with or without completing; returns how many.
int KillAllOn(const GameObject& object, bool complete = false);
/// Completes every tween targeting `target` (running their callbacks); returns how many.
int Complete(const Object* target);
int Pause(const Object* target);
int Play(const Object* target);
/// Whether any live tween targets `target`.
bool IsTweening(const Object* target);
/// Kills every tween of the current world.
int KillAll(bool complete = false);

}  // namespace tween
}  // namespace engine

#pragma once
// A sequence: tweens, intervals and callbacks placed on one timeline and played as a single tween.
//
// Placing: Append puts an item at the current end; Join at the start of the last placed item; Insert
// at a time; Prepend at the start, pushing everything else later. Intervals only extend the timeline.
// A sequence is built before it first updates; items added after that are refused with an error.
//
// Playing: items are visited in order of their place (same place: order added), so callbacks at the
// same instant run in the order they were added and a tween that follows another on the same property
// starts from where the earlier one ended. A callback at time t runs in the first update whose
// position reaches t. Callbacks run only while the timeline plays forwards (a yoyo's way back is
// silent); the timeline itself is linear (no ease).
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public TweenSettings<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(TweenId id) : TweenSettings(id) {}
  /// Adds `tween` at the end. The tween is taken over by the sequence (it no longer runs by itself).
  Sequence Append(const TweenHandle& tween);
  /// Adds `tween` at the start of the last placed item, so both run together.
  Sequence Join(const TweenHandle& tween);
  /// Adds `tween` at `seconds` from the start.
  Sequence Insert(float seconds, const TweenHandle& tween);
  /// Adds `tween` at the start and moves everything else later by its length.
  Sequence Prepend(const TweenHandle& tween);
  /// Adds `seconds` of nothing at the end.
  Sequence AppendInterval(float seconds);
  /// Adds `seconds` of nothing at the start.
  Sequence PrependInterval(float seconds);
  Sequence AppendCallback(std::function<void()> fn);
  Sequence JoinCallback(std::function<void()> fn);
  Sequence InsertCallback(float seconds, std::function<void()> fn);
  Sequence PrependCallback(std::function<void()> fn);
};

extern template class TweenSettings<Sequence>;

}  // namespace engine

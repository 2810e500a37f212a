/*
 * Builds a sequence's timeline as one list of tweens and callbacks, kept sorted by start time.
 * Each public call goes through Editable first, and tweens then pass Adopt, which checks them and
 * takes them over before they are placed. The core's duration is where the next Append goes, and
 * its lastPlacedStart is where the next Join goes. Calls return the same handle, so they can be
 * chained even when one was refused.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

using tween_detail::SequenceItem;
using tween_detail::TweenCore;

namespace {

TweenCore* Editable(TweenId id, const char* op) {
  TweenCore* c = TweenSystem::Lookup(id);
  if (!c || c->kind != TweenCore::Kind::Sequence) return nullptr;  // stale handles are inert
  if (c->locked) {
    Log::Error(std::string("Sequence.") + op +
               ": the sequence has already started or sits in another sequence; items must be added "
               "before its first update");
    return nullptr;
  }
  return c;
}

// Finds the slot by binary search, so the list never needs sorting. Among equal starts upper_bound
// puts the new item last, which keeps the order of adding, and lower_bound puts it first.
void InsertItem(TweenCore& seq, SequenceItem item, bool beforeSameStart) {
  auto cmp = [](const SequenceItem& a, const SequenceItem& b) { return a.start < b.start; };
  auto at = beforeSameStart ? std::lower_bound(seq.items.begin(), seq.items.end(), item, cmp)
                            : std::upper_bound(seq.items.begin(), seq.items.end(), item, cmp);
  // The duration only grows here: on a 5 second timeline, an item of length 2 placed at 1 leaves
  // it at 5, and one placed at 4 makes it 6.
  seq.duration = std::max(seq.duration, static_cast<float>(item.start + item.length));
  seq.items.insert(at, std::move(item));
}

// Takes `handle`'s tween into `seq`; null (with a message) when it cannot be nested.
TweenCore* Adopt(TweenCore& seq, const TweenHandle& handle, const char* op) {
  TweenCore* child = TweenSystem::Lookup(handle.id());
  std::string where = std::string("Sequence.") + op + ": ";
  if (!child) {
    Log::Error(where + "the tween is not active (killed or never created); skipped");
    return nullptr;
  }
  // Walks from the sequence up through its ancestors, since adopting one of them would close a
  // loop in the parent chain.
  for (TweenCore* p = &seq; p; p = p->parent) {
    if (p == child) {
      Log::Error(where + "a sequence cannot contain itself; skipped");
      return nullptr;
    }
  }
  if (child->parent) {
    Log::Error(where + "the tween already sits in a sequence; skipped");
    return nullptr;
  }
  if (child->position >= 0 || child->startFired) {
    Log::Error(where + "the tween has already started playing; skipped");
    return nullptr;
  }
  if (child->system != seq.system) {
    Log::Error(where + "the tween belongs to another world; skipped");
    return nullptr;
  }
  if (child->infinite()) {
    Log::Error(where + "a tween inside a sequence cannot loop forever; it plays once");
    // Done before the caller reads FullLength, so the item gets the length of a single pass.
    child->loops = 1;
  }
  // Nothing can refuse from here on, so a rejected tween is left unlinked. The lock makes later
  // SetLoops and SetDelay calls fail, and setting playing drops a pause made before the tween was
  // added.
  child->parent = &seq;
  child->locked = true;
  child->playing = true;
  return child;
}

void Place(TweenCore& seq, TweenCore& child, double at) {
  SequenceItem item;
  item.tween = &child;
  item.start = at;
  item.length = child.FullLength();
  seq.lastPlacedStart = at;
  InsertItem(seq, std::move(item), false);
}

// Moving all starts by one amount keeps them sorted.
void Shift(TweenCore& seq, double by) {
  for (auto& it : seq.items) it.start += by;
  seq.duration += static_cast<float>(by);
}

// Callbacks do not touch lastPlacedStart, so a Join after AppendCallback still lines up with the
// last placed tween.
SequenceItem CallbackAt(double at, std::function<void()> fn) {
  SequenceItem item;
  item.callback = std::move(fn);
  item.start = at;
  return item;
}

}  // namespace

Sequence Sequence::Append(const TweenHandle& tween) {
  if (TweenCore* s = Editable(id_, "Append")) {
    // On a 2 second timeline, a tween of length 3 starts at 2 and the duration becomes 5.
    if (TweenCore* child = Adopt(*s, tween, "Append")) Place(*s, *child, s->duration);
  }
  return *this;
}

Sequence Sequence::Join(const TweenHandle& tween) {
  if (TweenCore* s = Editable(id_, "Join")) {
    if (TweenCore* child = Adopt(*s, tween, "Join")) Place(*s, *child, s->lastPlacedStart);
  }
  return *this;
}

Sequence Sequence::Insert(float seconds, const TweenHandle& tween) {
  if (TweenCore* s = Editable(id_, "Insert")) {
    if (TweenCore* child = Adopt(*s, tween, "Insert")) Place(*s, *child, std::max(0.0f, seconds));
  }
  return *this;
}

Sequence Sequence::Prepend(const TweenHandle& tween) {
  if (TweenCore* s = Editable(id_, "Prepend")) {
    if (TweenCore* child = Adopt(*s, tween, "Prepend")) {
      double length = child->FullLength();
      Shift(*s, length);
      SequenceItem item;
      item.tween = child;
      item.start = 0;
      item.length = length;
      s->lastPlacedStart = 0;
      // Goes in front of equal starts, which matters for a tween of zero length: the shifted items
      // may then still start at 0.
      InsertItem(*s, std::move(item), true);
    }
  }
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
  // Stores no item, only moves the end. A negative interval counts as 0, so it cannot shorten the
  // timeline.
  if (TweenCore* s = Editable(id_, "AppendInterval")) s->duration += std::max(0.0f, seconds);
  return *this;
}

Sequence Sequence::PrependInterval(float seconds) {
  if (TweenCore* s = Editable(id_, "PrependInterval")) Shift(*s, std::max(0.0f, seconds));
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) {
  if (TweenCore* s = Editable(id_, "AppendCallback")) InsertItem(*s, CallbackAt(s->duration, std::move(fn)), false);
  return *this;
}

Sequence Sequence::JoinCallback(std::function<void()> fn) {
  if (TweenCore* s = Editable(id_, "JoinCallback")) {
    InsertItem(*s, CallbackAt(s->lastPlacedStart, std::move(fn)), false);
  }
  return *this;
}

Sequence Sequence::InsertCallback(float seconds, std::function<void()> fn) {
  if (TweenCore* s = Editable(id_, "InsertCallback")) {
    InsertItem(*s, CallbackAt(std::max(0.0f, seconds), std::move(fn)), false);
  }
  return *this;
}

Sequence Sequence::PrependCallback(std::function<void()> fn) {
  // Goes before anything already at 0, including callbacks prepended earlier.
  if (TweenCore* s = Editable(id_, "PrependCallback")) InsertItem(*s, CallbackAt(0, std::move(fn)), true);
  return *this;
}

}  // namespace engine

#pragma once
// The tweens and sequences a component has started, so it can kill them when it goes away:
//
//   TweenList sequences;                          // a member
//   sequences.Add(tween::NewSequence(this)...);  // keep what you start
//   void OnDestroy() override { sequences.KillAll(); }  // newest first, not completed
#include <cstddef>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class TweenList {
 public:
  TweenList() = default;
  /// Kills what is still running, silently (no OnKill: the owner is being torn down).
  ~TweenList();
  TweenList(const TweenList&) = delete;
  TweenList& operator=(const TweenList&) = delete;

  /// Keeps `tween` and hands it back, so starting and keeping is one expression.
  template <class T>
  T Add(T tween) {
    Prune();
    ids_.push_back(tween.id());
    return tween;
  }
  /// Forgets `tween` (it keeps running).
  void Remove(const TweenHandle& tween);
  /// Kills every kept tween, newest first, with or without completing, and empties the list.
  void KillAll(bool complete = false);
  /// Kept tweens that are still active.
  std::size_t size() const;
  bool empty() const { return size() == 0; }

 private:
  void Prune();
  std::vector<TweenId> ids_;
};

}  // namespace engine

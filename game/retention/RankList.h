#pragma once
// A results list revealed entry by entry: queued entries pop into the child row of their rank.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

namespace game {

struct RankInfo {
  int rank = 0;
  std::string name;
  int gold = 0;
};

class RankList : public engine::Component {
  ENGINE_COMPONENT(RankList, engine::Component)
 public:
  /// The entry shown with an endless pulse.
  static constexpr const char* kPlayerName = "Me";

  /// Seconds between two reveals.
  float rankWaitTime = 0.2f;
  /// The reveal sequences; they belong to the list and die with it.
  std::vector<engine::Sequence> sequences;

  /// Queues an entry for the list that is showing (or the next one to start).
  static void AddRank(const RankInfo& info);
  /// The entries not yet revealed.
  static const std::deque<RankInfo>& rankQueue() { return rankQueue_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("rankWaitTime", &RankList::rankWaitTime);
  }

 private:
  void ShowNext();

  static inline std::deque<RankInfo> rankQueue_;
  float waited_ = 0;
  bool firstCheck_ = true;
};

}  // namespace game

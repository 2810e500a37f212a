#pragma once
// A results list revealed entry by entry: queued entries pop into the child row of their rank.
#include <deque>
#include <string>

#include "engine/core/Component.h"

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

  /// Queues an entry for the current world's list that is showing (or the next one to start).
  static void AddRank(const RankInfo& info);
  /// The current world's entries not yet revealed.
  static const std::deque<RankInfo>& rankQueue();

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

  float waited_ = 0;
  bool firstCheck_ = true;
};

}  // namespace game

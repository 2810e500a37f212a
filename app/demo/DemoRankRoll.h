#pragma once
// Shows the ranking board rolling: stores a start place and total, then hands the board a reward.
#include "engine/core/Component.h"
#include "game/retention/RankUI.h"

namespace demo {

class DemoRankRoll : public engine::Component {
  ENGINE_COMPONENT(DemoRankRoll, engine::Component)
 public:
  engine::Ref<game::RankUI> board;
  /// Place and total stored before the board starts (-1 keeps what is stored).
  int startPlace = -1;
  int startTotal = -1;
  int reward = 0;

  void Awake() override;
  void Start() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("board", &DemoRankRoll::board);
    f.Add("startPlace", &DemoRankRoll::startPlace);
    f.Add("startTotal", &DemoRankRoll::startTotal);
    f.Add("reward", &DemoRankRoll::reward);
  }
};

}  // namespace demo

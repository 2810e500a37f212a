#pragma once
// Sets up a finished level for the settlement and failure screens shown alone: the level's gold
// counters and the ranking board's stored place, before the panel in the scene starts.
#include "engine/core/Component.h"

namespace demo {

class DemoSettle : public engine::Component {
  ENGINE_COMPONENT(DemoSettle, engine::Component)
 public:
  int levelGainGold = 0;
  int levelWaitToGainGold = 0;
  int goldMult = 1;
  /// Place and total stored before the board starts (-1 keeps what is stored).
  int startPlace = -1;
  int startTotal = -1;

  void Awake() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("levelGainGold", &DemoSettle::levelGainGold);
    f.Add("levelWaitToGainGold", &DemoSettle::levelWaitToGainGold);
    f.Add("goldMult", &DemoSettle::goldMult);
    f.Add("startPlace", &DemoSettle::startPlace);
    f.Add("startTotal", &DemoSettle::startTotal);
  }
};

}  // namespace demo

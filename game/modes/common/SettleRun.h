#pragma once
// The side modes' settlement: the main settlement's screen paying the mode's collected gold (no
// multiplier formula, no level advance), rolling the ranking board at once and returning to the main
// scene when the coins have landed.
#include <string>

#include "engine/ui/Image.h"
#include "game/modes/common/SideModeFlow.h"
#include "game/results/Settle.h"

namespace game {

class SettleRun : public Settle {
  ENGINE_COMPONENT(SettleRun, Settle)
 public:
  /// The scene every way out of the panel returns to.
  static constexpr const char* kReturnScene = SideModeFlow::kMainScene;

  /// The panel's background.
  engine::Ref<engine::Image> bgImage;
  /// The mode's analytics name.
  std::string sceneName = "RunScene";

  /// Sets the mode's analytics name (before the panel shows).
  void SetName(const std::string& name) { sceneName = name; }

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("bgImage", &SettleRun::bgImage);
    f.Add("sceneName", &SettleRun::sceneName);
  }

 protected:
  void Show() override;
};

}  // namespace game

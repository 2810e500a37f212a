#pragma once
// A fur-removing pickup on the track that looks like the prop the player has chosen: its child n is the
// model of look n (0 the razor, 1 the wax strip, 2 the tape, then the clipper, the tweezers and the
// shaver), and exactly the chosen prop's look is shown. It follows the choice when the level sends
// "UpdateSelect".
#include "engine/core/Component.h"

namespace game {

class PropModel : public engine::Component {
  ENGINE_COMPONENT(PropModel, engine::Component)
 public:
  /// The look of prop `propIndex` (its row in the prop table). The two first props to unlock trade
  /// looks unless the "FirstUnlockP" A/B value is "Wax": by default the tape comes first.
  static int LookOf(int propIndex);
  static int LookOf(int propIndex, bool waxFirst);

  void Start() override;
  /// Shows the child of the selected prop's look (the first child when there is no such child).
  void UpdateSelect();

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Message("UpdateSelect", &PropModel::OnUpdateSelect);
  }

 private:
  void OnUpdateSelect(const std::any&) { UpdateSelect(); }
};

}  // namespace game

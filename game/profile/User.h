#pragma once
// The gold label: shows the profile's balance and follows every change.
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace game {

class User : public engine::Component {
  ENGINE_COMPONENT(User, engine::Component)
 public:
  /// The label that shows the balance (optional).
  engine::Ref<engine::Text> goldText;

  /// Shows `gold` in the gold label format (12345 → "12,345").
  void OnChangeGold(int gold);

  void Awake() override;
  void Start() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("goldText", &User::goldText);
  }
};

}  // namespace game

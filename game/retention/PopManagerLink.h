#pragma once
// The main scene's way to the pop-up manager: the level flow finds this component on the scene (as it
// finds every later subsystem) and it hands each call to the world's PopManager, which holds the
// state that must outlive the scene.
#include "engine/core/Component.h"
#include "game/level/LevelSeams.h"

namespace game {

class PopManagerLink : public engine::Component, public PopupFlow {
  ENGINE_COMPONENT(PopManagerLink, engine::Component)
 public:
  void Init() override;
  void CheckPopView() override;
  void ShowSignPanel() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
  }
};

}  // namespace game

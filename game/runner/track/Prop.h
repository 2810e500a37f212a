#pragma once
// A pickup on the track. When its first child is a fur heap, the heap wears the current skin's fur.
#include "engine/core/Component.h"

namespace game {

class Prop : public engine::Component {
  ENGINE_COMPONENT(Prop, engine::Component)
 public:
  void Start() override;
  /// Gives the fur heap (the first child, tagged "FurHeap") the game controller's fur-heap material.
  void UpdateFurHeap();

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Message("UpdateFurHeap", &Prop::OnUpdateFurHeap);
  }

 private:
  void OnUpdateFurHeap(const std::any&) { UpdateFurHeap(); }
};

}  // namespace game

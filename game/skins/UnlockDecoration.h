#pragma once
// What a build level of a skin-room area adds: objects shown (and others hidden), materials swapped
// across the room, and a little pop when it is bought.
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/tween/Sequence.h"

namespace game {

class UnlockDecoration : public engine::Component {
  ENGINE_COMPONENT(UnlockDecoration, engine::Component)
 public:
  /// The build level it belongs to (written by its area).
  int lv = 0;
  std::vector<engine::AssetRef<engine::Material>> srcMats;
  std::vector<engine::AssetRef<engine::Material>> desMats;
  std::vector<engine::Ref<engine::GameObject>> srcObjs;
  std::vector<engine::Ref<engine::GameObject>> desObjs;
  /// Set by the area's upgrade: the room's walls go see-through again once the swap is done.
  bool isUpdateSkinRoomAlphaState = false;

  /// Shows it growing from nothing to a little over its size and back.
  void Appear();

  void Start() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("lv", &UnlockDecoration::lv);
    f.Add("srcMats", &UnlockDecoration::srcMats);
    f.Add("desMats", &UnlockDecoration::desMats);
    f.Add("srcObjs", &UnlockDecoration::srcObjs);
    f.Add("desObjs", &UnlockDecoration::desObjs);
  }
};

}  // namespace game

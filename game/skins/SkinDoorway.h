#pragma once
// One doorway of the skin room: what shows while it is open, what while it is shut, and its point.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

struct SkinDoorway {
  std::vector<engine::Ref<engine::GameObject>> openObjs;
  std::vector<engine::Ref<engine::GameObject>> closeObjs;
  engine::Ref<engine::Transform> doorPointTf;

  /// Shows the open objects exactly when open and the closed ones exactly when shut.
  void SetDoorwayOpenState(bool isOpen) const {
    for (const auto& o : openObjs) {
      if (o) o->SetActive(isOpen);
    }
    for (const auto& o : closeObjs) {
      if (o) o->SetActive(!isOpen);
    }
  }

  template <class F>
  static void Reflect(F& f) {
    f.Add("openObjs", &SkinDoorway::openObjs);
    f.Add("closeObjs", &SkinDoorway::closeObjs);
    f.Add("doorPointTf", &SkinDoorway::doorPointTf);
  }
};

}  // namespace game

#pragma once
// A two-way door: two halves side by side, one removes fur (green), the other grows it (red). The
// sides can be decided at random; the signs over the halves follow them.
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/ui/TextMesh.h"

namespace game {

class Door : public engine::Component {
  ENGINE_COMPONENT(Door, engine::Component)
 public:
  struct DoorwayInfo {
    /// The half (the left one is named "doorwayLeft").
    engine::Ref<engine::Transform> transform;
    /// The sign over the half and its label.
    engine::Ref<engine::Transform> showItem;
    engine::Ref<engine::TextMesh> showItemNameText;
    template <class F>
    static void Reflect(F& f) {
      f.Add("transform", &DoorwayInfo::transform);
      f.Add("showItem", &DoorwayInfo::showItem);
      f.Add("showItemNameText", &DoorwayInfo::showItemNameText);
    }
  };

  std::vector<DoorwayInfo> doorwayInfos;
  engine::AssetRef<engine::Material> redDoorMat;
  engine::AssetRef<engine::Material> greenDoorMat;
  /// Not read: the runner moves its own `doorFurPer`.
  int changeFurCount = 10;
  bool isRandom = false;
  /// The left half is the green (fur-removing) one.
  bool isLeftGreen = true;

  void Start() override;

  /// Whether touching `doorway` (one of the halves) grows fur; the green half always removes.
  bool IsAddFur(const engine::Transform& doorway) const;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("doorwayInfos", &Door::doorwayInfos);
    f.Add("redDoorMat", &Door::redDoorMat);
    f.Add("greenDoorMat", &Door::greenDoorMat);
    f.Add("changeFurCount", &Door::changeFurCount);
    f.Add("isRandom", &Door::isRandom);
    f.Add("isLeftGreen", &Door::isLeftGreen);
  }

 private:
  /// Swaps the signs and recolours the halves for a door whose left half grows fur.
  void Flip();
};

}  // namespace game

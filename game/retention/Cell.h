#pragma once
// One row of the ranking board: its place, its name and the parts it shows them with.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

class Cell {
 public:
  /// Wraps the row `trans` showing place `lvl`; its parts are looked up by child name and may be absent.
  Cell(engine::RectTransform& trans, int lvl);

  int rankLevel = 0;
  std::string name;
  engine::Ref<engine::Image> imageBg;
  engine::Ref<engine::Image> imageRank;
  engine::Ref<engine::Text> labelName;
  engine::Ref<engine::Text> labelRank;
  engine::Ref<engine::Text> labelScore;

  /// The row's rectangle (null once the row is destroyed).
  engine::RectTransform* transform() const { return transform_.get(); }
  /// The row's anchored position.
  engine::Vec2 position() const;
  void SetPosition(engine::Vec2 position);
  /// The place the row shows.
  int idx() const { return rankLevel; }
  void SetRank(int lvl) { rankLevel = lvl; }
  /// Shows `lvl` and `score` on a background `bg`; a non-empty `cellName` becomes the row's name, and a
  /// given `rankBg` becomes the place badge.
  void UpdateCell(const std::string& cellName, int lvl, int score, const std::shared_ptr<engine::Sprite>& bg,
                  const std::shared_ptr<engine::Sprite>& rankBg = nullptr);
  /// Writes `score` to the place label (the player's place counts down there while the board rolls).
  void UpdateScore(int score);
  void SetScoreVisible(bool visible);

 private:
  engine::Ref<engine::RectTransform> transform_;
};

}  // namespace game

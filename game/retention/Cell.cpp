/*
 * Binds one board row to its child images and texts, then writes places, names and scores into
 * them. Each part is checked before use, so a row lacking one still shows the rest.
 */
#include "game/retention/Cell.h"

#include "engine/core/GameObject.h"
#include "game/common/Common.h"

namespace game {
namespace {

template <class T>
engine::Ref<T> Part(engine::RectTransform& cell, const char* name) {
  return Common::seekComponentByName<T>(&cell.transform(), name);
}

}  // namespace

Cell::Cell(engine::RectTransform& trans, int lvl)
    : rankLevel(lvl),
      imageBg(Part<engine::Image>(trans, "imageBg")),
      imageRank(Part<engine::Image>(trans, "imageRank")),
      labelName(Part<engine::Text>(trans, "labelName")),
      labelRank(Part<engine::Text>(trans, "labelRank")),
      labelScore(Part<engine::Text>(trans, "labelScore")),
      transform_(&trans) {}

engine::Vec2 Cell::position() const {
  return transform_ ? transform_->anchoredPosition() : engine::Vec2{0, 0};
}

void Cell::SetPosition(engine::Vec2 position) {
  if (transform_) transform_->SetAnchoredPosition(position);
}

void Cell::UpdateCell(const std::string& cellName, int lvl, int score,
                      const std::shared_ptr<engine::Sprite>& bg,
                      const std::shared_ptr<engine::Sprite>& rankBg) {
  rankLevel = lvl;
  // An empty name keeps the previous one, which lets a caller renumber a row without renaming it.
  if (!cellName.empty()) name = cellName;
  if (imageBg) imageBg->SetSprite(bg);
  if (labelName) labelName->text = name;
  if (labelRank) labelRank->text = std::to_string(lvl);
  if (labelScore) labelScore->text = std::to_string(score);
  // Without a badge sprite the current badge stays, unlike the background, which is handed over on
  // each call.
  if (rankBg && imageRank) imageRank->SetSprite(rankBg);
}

void Cell::UpdateScore(int score) {
  // Only the label changes here; rankLevel keeps its value until UpdateCell or SetRank.
  if (labelRank) labelRank->text = std::to_string(score);
}

void Cell::SetScoreVisible(bool visible) {
  if (labelScore) labelScore->gameObject().SetActive(visible);
}

}  // namespace game

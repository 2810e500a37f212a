#pragma once
// One day of the sign-in calendar: its backgrounds, its reward picture or coin, its check mark, its
// labels and, on the last day, the cover that hides the reward until the day before it is claimed.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

class SignCell {
 public:
  /// Wraps the cell `trans`; its parts are found by child name and may be absent. "ImageSpecial" is
  /// looked up only when `isSpecial`.
  SignCell(engine::RectTransform& trans, bool isSpecial);

  engine::Ref<engine::Image> imageBg;
  engine::Ref<engine::Image> imageBg2;
  engine::Ref<engine::Image> imageIcon;
  engine::Ref<engine::Image> imageGold;
  engine::Ref<engine::Image> imageOk;
  engine::Ref<engine::Image> imageSpecial;
  engine::Ref<engine::Text> labelDay;
  engine::Ref<engine::Text> labelCount;

  /// The cell's rectangle (null once the cell is destroyed).
  engine::RectTransform* transform() const { return transform_.get(); }
  /// World position of the cell's rectangle.
  engine::Vec3 position() const;
  /// Type 1 (gold) shows the coin; any other shows the picture "Textures/" + `iconPath`.
  void SetRewardType(int type, const std::string& iconPath);
  void SetRewardCount(int count);
  /// "Day" and the number, without a space.
  void SetDay(int day);
  /// Claimed: the second background and the check mark, no reward, no count and no cover. Else the
  /// first background.
  void SetIsSign(bool isSign);
  /// Takes the cover off the last day.
  void SetSpecialShow();

 private:
  engine::Ref<engine::RectTransform> transform_;
};

}  // namespace game

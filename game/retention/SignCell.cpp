/*
 * Looks up the parts of one calendar cell once, in the constructor, and then shows, hides or fills
 * them. Each setter tests its part first, so a cell without that child is simply left as it is.
 * SetIsSign(true) hides the reward parts and SetIsSign(false) does not bring them back, so the
 * claimed state has to be set before the reward is shown.
 */
#include "game/retention/SignCell.h"

#include "engine/core/GameObject.h"
#include "game/boot/PopHelper.h"
#include "game/common/Common.h"

namespace game {
namespace {

template <class T>
engine::Ref<T> SignPart(engine::RectTransform& cell, const char* name) {
  return Common::seekComponentByName<T>(&cell.transform(), name);
}

template <class T>
void ShowPart(const engine::Ref<T>& part, bool on) {
  if (part) part->gameObject().SetActive(on);
}

}  // namespace

// An ordinary cell keeps a null cover, which makes the cover calls do nothing on it.
SignCell::SignCell(engine::RectTransform& trans, bool isSpecial)
    : imageBg(SignPart<engine::Image>(trans, "ImageBg1")),
      imageBg2(SignPart<engine::Image>(trans, "ImageBg2")),
      imageIcon(SignPart<engine::Image>(trans, "ImageIcon")),
      imageGold(SignPart<engine::Image>(trans, "ImageGold")),
      imageOk(SignPart<engine::Image>(trans, "ImageOk")),
      imageSpecial(isSpecial ? SignPart<engine::Image>(trans, "ImageSpecial") : nullptr),
      labelDay(SignPart<engine::Text>(trans, "LabelDay")),
      labelCount(SignPart<engine::Text>(trans, "LabelCount")),
      transform_(&trans) {}

engine::Vec3 SignCell::position() const {
  return transform_ ? transform_->transform().position() : engine::Vec3(0);
}

// Coin and picture exclude each other. An empty path leaves the picture's present sprite in place.
void SignCell::SetRewardType(int type, const std::string& iconPath) {
  ShowPart(imageGold, type == 1);
  ShowPart(imageIcon, type != 1);
  if (type != 1 && imageIcon && !iconPath.empty()) imageIcon->SetSprite(PopHelper::GetWeaponByPath(iconPath));
}

void SignCell::SetRewardCount(int count) {
  if (labelCount) labelCount->text = std::to_string(count);
}

void SignCell::SetDay(int day) {
  if (labelDay) labelDay->text = "Day" + std::to_string(day);
}

void SignCell::SetIsSign(bool isSign) {
  ShowPart(imageBg, !isSign);
  ShowPart(imageBg2, isSign);
  ShowPart(imageOk, isSign);
  if (isSign) {
    ShowPart(imageGold, false);
    ShowPart(imageIcon, false);
    // A claimed day shows only its check mark, whether it was claimed now or before.
    ShowPart(labelCount, false);
    ShowPart(imageSpecial, false);
  }
}

void SignCell::SetSpecialShow() { ShowPart(imageSpecial, false); }

}  // namespace game

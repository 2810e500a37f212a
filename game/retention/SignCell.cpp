#include "game/retention/SignCell.h"

#include "engine/core/GameObject.h"
#include "game/boot/PopHelper.h"
#include "game/common/Common.h"

namespace game {
namespace {

template <class T>
engine::Ref<T> Part(engine::RectTransform& cell, const char* name) {
  return Common::seekComponentByName<T>(&cell.transform(), name);
}

template <class T>
void Show(const engine::Ref<T>& part, bool on) {
  if (part) part->gameObject().SetActive(on);
}

}  // namespace

SignCell::SignCell(engine::RectTransform& trans, bool isSpecial)
    : imageBg(Part<engine::Image>(trans, "ImageBg1")),
      imageBg2(Part<engine::Image>(trans, "ImageBg2")),
      imageIcon(Part<engine::Image>(trans, "ImageIcon")),
      imageGold(Part<engine::Image>(trans, "ImageGold")),
      imageOk(Part<engine::Image>(trans, "ImageOk")),
      imageSpecial(isSpecial ? Part<engine::Image>(trans, "ImageSpecial") : nullptr),
      labelDay(Part<engine::Text>(trans, "LabelDay")),
      labelCount(Part<engine::Text>(trans, "LabelCount")),
      transform_(&trans) {}

engine::Vec3 SignCell::position() const {
  return transform_ ? transform_->transform().position() : engine::Vec3(0);
}

void SignCell::SetRewardType(int type, const std::string& iconPath) {
  Show(imageGold, type == 1);
  Show(imageIcon, type != 1);
  if (type != 1 && imageIcon && !iconPath.empty()) imageIcon->SetSprite(PopHelper::GetWeaponByPath(iconPath));
}

void SignCell::SetRewardCount(int count) {
  if (labelCount) labelCount->text = std::to_string(count);
}

void SignCell::SetDay(int day) {
  if (labelDay) labelDay->text = "Day" + std::to_string(day);
}

void SignCell::SetIsSign(bool isSign) {
  Show(imageBg, !isSign);
  Show(imageBg2, isSign);
  Show(imageOk, isSign);
  if (isSign) {
    Show(imageGold, false);
    Show(imageIcon, false);
    // A claimed day shows only its check mark, whether it was claimed now or before.
    Show(labelCount, false);
    Show(imageSpecial, false);
  }
}

void SignCell::SetSpecialShow() { Show(imageSpecial, false); }

}  // namespace game

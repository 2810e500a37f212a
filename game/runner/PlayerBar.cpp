// The fur bar over the runner's head: fill by score, the fur level with its skin and label, and the
// colour change with a flying copy of the label.
#include <algorithm>
#include <array>

#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/level/GameUI.h"
#include "game/runner/Player.h"

namespace game {
namespace {

// Indexed by fur level from 0 to 4, so the smoothest label comes last. The bar colours run the
// other way.
const std::array<const char*, 5> kLevelLabels = {" 浓 ", " 厚 ", "稀 ", "干净  ", "丝滑"};

engine::Text* BarLabel(engine::Image& bar) {
  engine::Transform* parent = bar.transform().parent();
  return parent ? parent->gameObject().GetComponentInChildren<engine::Text>(true) : nullptr;
}

}  // namespace

int Player::FurLevel(int value) const {
  const auto s = static_cast<float>(value);
  // The first threshold reached wins, so the list has to descend. With {40, 30, 20, 10} a score of
  // 20 stops at i = 2 and gives level 2, while 5 passes none and gives 0. Entries after the fourth
  // are not read.
  for (std::size_t i = 0; i < 4 && i < barColorsToConditions.size(); ++i) {
    if (s >= barColorsToConditions[i]) return 4 - static_cast<int>(i);
  }
  return 0;
}

void Player::UpdateBar() {
  engine::Image* image = bar.get();
  if (!image) return;
  // A score of 20 with furPerBase 45 fills about 0.44 of the bar. Scores above the base stay at a
  // full bar.
  image->SetFillAmount(std::min(1.0f, static_cast<float>(score) / furPerBase));
  const int furLevel = FurLevel(score);
  if (furManager) furManager->SetSkin(furLevel);
  engine::Text* label = BarLabel(*image);
  if (label) label->text = kLevelLabels[static_cast<std::size_t>(furLevel)];
  engine::Transform* holder = image->transform().parent();
  engine::Camera* camera = engine::Camera::main();
  if (holder && camera) {
    const float height = furManager ? furManager->height : 1.95f;
    // The point at head height is projected to the screen and its depth is dropped, as the holder
    // needs only x and y.
    engine::Vec3 screen = camera->WorldToScreenPoint(transform().position() + engine::math::kUp * height);
    holder->SetPosition({screen.x, screen.y, 0});
  }
  // Reverses the level into colour order: level 4 reads entry 0 and level 0 reads entry 4.
  const std::size_t index = 4 - static_cast<std::size_t>(furLevel);
  const engine::Color colour = index < barColors.size() ? barColors[index] : engine::Color{};
  // Fill, skin, label and position are refreshed on each call. What follows runs only when the
  // target colour changes.
  if (colour == toBarColor) return;
  const bool firstTint = toBarColor == engine::Color{0, 0, 0, 1};
  if (!firstTint && label) FlyLabelCopy(*label, colour);
  // Stored before the tweens run, so that the next calls return early instead of starting the same
  // tint again.
  toBarColor = colour;
  engine::tween::Complete(image);
  engine::tween::ColorTo(*image, colour, 0.2f);
  if (label) {
    engine::tween::Complete(label);
    engine::tween::ColorTo(*label, colour, 0.2f);
  }
}

void Player::FlyLabelCopy(engine::Text& label, const engine::Color& colour) {
  GameUI* hud = level.gameUI ? level.gameUI() : nullptr;
  if (!hud) return;
  engine::GameObject* copy = gameObject().world().Instantiate(label.gameObject(), &hud->transform());
  engine::Transform& t = copy->transform();
  t.SetPosition(label.transform().position() + engine::math::kUp * 40.0f);
  const engine::Vec3 world = label.transform().lossyScale();
  const engine::Vec3 parent = hud->transform().lossyScale();
  // Dividing the label's world scale by the HUD's keeps the copy at the label's size under its new
  // parent: 0.5 under a HUD scaled 2 becomes 0.25. The small floor avoids division by zero.
  t.SetLocalScale({world.x / std::max(parent.x, 1e-6f), world.y / std::max(parent.y, 1e-6f),
                   world.z / std::max(parent.z, 1e-6f)});
  auto* text = copy->GetComponent<engine::Text>();
  if (text) {
    engine::tween::Kill(text);
    text->color = colour;
    // The fade waits 0.4 s and lasts 0.4 s, so it ends at 0.8 s, just before the 0.81 s scale
    // tween destroys the copy.
    engine::tween::Fade(*text, 0, 0.4f).SetDelay(0.4f);
  }
  engine::Ref<engine::GameObject> self(copy);
  engine::tween::Scale(t, engine::Vec3(1.5f, 1.5f, 0), 0.81f).OnComplete([self] {
    if (self) self->world().Destroy(self.get());
  });
}

}  // namespace game

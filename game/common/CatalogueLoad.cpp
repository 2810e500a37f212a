#include "game/common/CatalogueLoad.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace game {

std::shared_ptr<engine::Sprite> CatalogueLoad::WholeSprite(const std::shared_ptr<engine::Asset>& asset) {
  if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(asset)) return sprite;
  auto texture = std::dynamic_pointer_cast<engine::Texture>(asset);
  return texture ? engine::Sprite::Whole(texture) : nullptr;
}

}  // namespace game

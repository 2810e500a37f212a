/*
 * Wraps a loaded texture in a sprite that covers the whole image, and gives null when the asset is
 * not a texture.
 */
#include "game/common/CatalogueLoad.h"

#include <filesystem>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace game {

std::shared_ptr<engine::Sprite> CatalogueLoad::SpriteOfImage(const std::shared_ptr<engine::Asset>& asset,
                                                             const std::string& address) {
  auto texture = std::dynamic_pointer_cast<engine::Texture>(asset);
  if (!texture) return nullptr;
  engine::Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  auto sprite = std::make_shared<engine::Sprite>(texture, whole);
  // The stem drops the folders and the last extension, so "ui/coin.png" names the sprite "coin".
  sprite->SetName(std::filesystem::path(address).stem().string());
  return sprite;
}

}  // namespace game

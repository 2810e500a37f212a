#pragma once
// Sprites grouped under one name ("UI Sprite Atlas"), looked up by sprite name. The project's
// atlases are drawn by code from a recipe file (see SpriteGenerator.h); every sprite of an atlas
// shares one texture.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Result.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteAtlas : public Asset {
 public:
  explicit SpriteAtlas(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void Add(std::shared_ptr<Sprite> sprite);
  /// The sprite, or an error naming the atlas, the sprite and the names it does have.
  Result<std::shared_ptr<Sprite>> Find(const std::string& spriteName) const;
  /// The sprite, or null (with an error logged) when the atlas has no such sprite.
  std::shared_ptr<Sprite> GetSprite(const std::string& spriteName) const;
  bool Contains(const std::string& spriteName) const { return sprites_.count(spriteName) != 0; }
  std::vector<std::string> spriteNames() const;
  std::size_t spriteCount() const { return sprites_.size(); }

 private:
  std::string name_;
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;
};

/// Loads an atlas by name or address: "UI Sprite Atlas" finds "UI Sprite Atlas.spriteatlas" at the
/// content root or under "ui/". The error names what was asked for and every address tried.
Result<std::shared_ptr<SpriteAtlas>> LoadSpriteAtlas(AssetCatalogue& catalogue, const std::string& nameOrAddress);

/// Registers the ".spriteatlas" loader.
void InstallSpriteAtlasLoader(AssetCatalogue& catalogue);

}  // namespace engine

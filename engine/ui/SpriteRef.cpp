/*
 * Converts sprite fields between JSON and loaded sprites: the part before '#' is loaded as an
 * asset, and the part after it, if present, is looked up in that atlas. A failed read leaves out
 * as it was, because it is assigned only on success.
 */
#include "engine/ui/SpriteRef.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

Status FieldCodec<SpriteRef>::Read(SpriteRef& out, const Json& j, ReadContext& ctx) {
  if (j.is_null()) {
    out = {};
    return {};
  }
  if (!j.is_string()) return Status::Fail("expected a sprite address, got " + detail::JsonKind(j));
  if (!ctx.loadAsset) return Status::Fail("assets cannot be loaded here");
  std::string text = j.get<std::string>();
  auto hash = text.find('#');
  // Without a '#', hash is npos and substr returns the whole text.
  auto loaded = ctx.loadAsset(text.substr(0, hash));
  if (!loaded) return Status::Fail(loaded.error());
  if (hash == std::string::npos) {
    auto sprite = std::dynamic_pointer_cast<Sprite>(loaded.value());
    if (!sprite) return Status::Fail("asset '" + text + "' is not a sprite");
    out = {sprite, text};
    return {};
  }
  auto atlas = std::dynamic_pointer_cast<SpriteAtlas>(loaded.value());
  if (!atlas) return Status::Fail("asset '" + text.substr(0, hash) + "' is not a sprite atlas");
  auto sprite = atlas->Find(text.substr(hash + 1));
  if (!sprite) return Status::Fail(sprite.error());
  out = {sprite.value(), text};
  return {};
}

Json FieldCodec<SpriteRef>::Write(const SpriteRef& r) { return r.sprite ? Json(r.address) : Json(nullptr); }

}  // namespace engine

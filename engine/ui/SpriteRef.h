#pragma once
// A sprite field in data files: "textures/a.sprite" (a sprite asset) or
// "ui/UI Sprite Atlas.spriteatlas#ui_dollar" (a sprite of an atlas, by name).
#include <memory>
#include <string>

#include "engine/core/FieldCodecFwd.h"
#include "engine/render/Sprite.h"

namespace engine {

struct SpriteRef {
  std::shared_ptr<Sprite> sprite;
  /// The address it was read from (kept so the field writes back the same way).
  std::string address;
};

template <>
struct FieldCodec<SpriteRef> {
  static Status Read(SpriteRef& out, const Json& j, ReadContext& ctx);
  static Json Write(const SpriteRef& r);
};

}  // namespace engine

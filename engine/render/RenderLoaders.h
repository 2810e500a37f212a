#pragma once
// Materials, textures and sprites as content files:
//   *.mat     JSON: {"shader": "Standard", "color": "#RRGGBB", "mainTexture": "textures/a.png",
//             "mainTextureScale": [x, y], "mainTextureOffset": [x, y], "floats": {...}, "ints": {...},
//             "colors": {...}, "vectors": {...}, "textures": {...}, "keywords": [...], "tags": {...},
//             "renderQueue": -1}   (every key optional; "shader" defaults to "Standard")
//   *.tex     JSON: a texture drawn by rules, so the project needs no image files for simple art:
//             {"width": 64, "height": 64, "fill": "#fff", "checker": {"cell": 8, "color": "#ddd"},
//              "filter": "Bilinear" | "Point", "wrap": "Repeat" | "Clamp"}
//   *.png     an image file (also .tga, .bmp, .jpg)
//   *.sprite  JSON: {"texture": "ui/atlas.png", "rect": [x, y, w, h], "pivot": [0.5, 0.5], "pixelsPerUnit":
//   100}
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/render/Material.h"

namespace engine {

/// Builds a material from its JSON form; `where` names the file in errors. Textures load through
/// `catalogue`.
Result<std::shared_ptr<Material>> ReadMaterial(const nlohmann::json& j, const std::string& where,
                                               AssetCatalogue& catalogue);

/// Registers the .mat, .tex, .sprite and image loaders.
void InstallRenderLoaders(AssetCatalogue& catalogue);

}  // namespace engine

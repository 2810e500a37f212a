// spritegen: draws the sprites of a recipe (the ".spriteatlas" format, see engine/ui/SpriteGenerator.h)
// into one PNG file each, for the pictures the game loads by file name ("Textures/" + name).
//   spritegen RECIPE OUT_DIR [--stamp FILE]
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/io/OutputFile.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/SpriteAtlas.h"

namespace {

// The sprite's own pixels out of its atlas page, top row first as PNG files hold them.
std::vector<std::uint8_t> Cut(const engine::Sprite& sprite) {
  const engine::Texture& page = *sprite.texture();
  const std::vector<std::uint8_t>& all = page.pixels();
  const engine::Rect& r = sprite.rect();
  const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
  const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
  for (int row = 0; row < h; ++row) {
    const int from = y0 + (h - 1 - row);  // the page is stored bottom row first
    std::copy_n(all.begin() + (static_cast<std::ptrdiff_t>(from) * page.width() + x0) * 4, w * 4,
                out.begin() + static_cast<std::ptrdiff_t>(row) * w * 4);
  }
  return out;
}

int Run(const std::filesystem::path& recipe, const std::filesystem::path& out, const std::string& stamp) {
  engine::AssetCatalogue catalogue(recipe.parent_path());
  engine::InstallSpriteAtlasLoader(catalogue);
  auto atlas = catalogue.LoadAs<engine::SpriteAtlas>(recipe.filename().string());
  if (!atlas) {
    std::cerr << "spritegen: " << atlas.error() << "\n";
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  for (const std::string& name : atlas.value()->spriteNames()) {
    auto sprite = atlas.value()->Find(name);
    if (!sprite) {
      std::cerr << "spritegen: " << sprite.error() << "\n";
      return 1;
    }
    const engine::Rect& r = sprite.value()->rect();
    auto written = engine::WritePng((out / (name + ".png")).string(), static_cast<int>(r.width),
                                    static_cast<int>(r.height), Cut(*sprite.value()));
    if (!written) {
      std::cerr << "spritegen: " << written.error() << "\n";
      return 1;
    }
  }
  if (!stamp.empty()) {
    if (auto written = engine::WriteWholeFile(stamp, recipe.string() + "\n", "stamp"); !written) {
      std::cerr << "spritegen: " << written.error() << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws each sprite of a recipe into OUT_DIR/<name>.png"};
  std::string recipe, out, stamp;
  app.add_option("RECIPE", recipe, "sprite recipe (.spriteatlas)")->required()->check(CLI::ExistingFile);
  app.add_option("OUT_DIR", out, "folder the PNG files are written to")->required();
  app.add_option("--stamp", stamp, "file written last, once every picture is");
  std::signal(SIGXFSZ, SIG_IGN);  // past a file size limit a write fails and is reported
  CLI11_PARSE(app, argc, argv);
  return Run(std::filesystem::absolute(recipe), out, stamp);
}

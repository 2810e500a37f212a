// spritepng: draws the sprites of a recipe (the ".spriteatlas" format of SpriteGenerator.h) as one
// PNG file each, for content that loads its pictures by file address ("Textures/<name>.png").
//   spritepng RECIPE OUTDIR
// Exit code 0 when every sprite was drawn and written; otherwise one line naming the sprite and why.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/render/Window.h"
#include "engine/ui/SpriteGenerator.h"

namespace {

using Json = nlohmann::json;

// Fills only the fields whose keys are present, so an absent key keeps the ShapeSpec default and
// an unknown key is ignored. Failure comes back in two ways: as a Status, or as a JSON exception
// from get() on a wrong type, which main catches.
engine::Status ReadSpec(const Json& j, engine::ShapeSpec& spec) {
  if (j.contains("shape")) spec.shape = j["shape"].get<std::string>();
  if (j.contains("size")) {
    if (!j["size"].is_array() || j["size"].size() != 2)
      return engine::Status::Fail("\"size\" must be [w, h]");
    spec.width = j["size"][0].get<int>();
    spec.height = j["size"][1].get<int>();
  }
  engine::ReadContext ctx;
  // Each key is paired with the address of its field, so one loop fills both colours and a failure
  // names the key at fault.
  for (auto [key, out] : {std::pair{"color", &spec.color}, std::pair{"color2", &spec.color2}}) {
    if (!j.contains(key)) continue;
    if (auto s = engine::FieldCodec<engine::Color>::Read(*out, j[key], ctx); !s)
      return engine::Status::Fail(std::string("\"") + key + "\": " + s.error());
  }
  for (auto [key, out] : {std::pair{"radius", &spec.radius}, std::pair{"thickness", &spec.thickness},
                          std::pair{"border", &spec.border}}) {
    if (j.contains(key)) *out = j[key].get<float>();
  }
  // Checked last, so that the values read are judged together with the defaults left in place.
  return engine::SpriteGenerator::Check(spec);
}

// Needs a "name" in the sprite: operator[] on a const object must not be given a missing key. main
// tests this before calling.
engine::Status WriteSprite(const Json& sprite, const std::filesystem::path& outDir) {
  engine::ShapeSpec spec;
  if (auto s = ReadSpec(sprite, spec); !s) return s;
  auto pixels = engine::SpriteGenerator::Draw(spec);
  if (!pixels) return engine::Status::Fail(pixels.error());
  // The generator gives the bottom row first; image files start at the top.
  std::vector<std::uint8_t> rows(pixels.value().size());
  // Bytes in one row at four per pixel: a width of 16 gives 64.
  const std::size_t stride = static_cast<std::size_t>(spec.width) * 4;
  for (int y = 0; y < spec.height; ++y) {
    // With a height of 3, source rows 0, 1 and 2 land in output rows 2, 1 and 0.
    std::copy_n(pixels.value().begin() + static_cast<std::ptrdiff_t>(y * stride), stride,
                rows.begin() + static_cast<std::ptrdiff_t>((spec.height - 1 - y) * stride));
  }
  return engine::WritePng((outDir / (sprite["name"].get<std::string>() + ".png")).string(), spec.width,
                          spec.height, rows);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"spritepng: draws a sprite recipe as PNG files"};
  std::string recipe, outDir;
  app.add_option("recipe", recipe, "sprite recipe (.spriteatlas JSON)")->required();
  app.add_option("outdir", outDir, "folder for NAME.png")->required();
  CLI11_PARSE(app, argc, argv);
  Json j;
  // Parse and folder errors throw too, so one handler reports every failure that concerns the
  // whole recipe, before any sprite is drawn.
  try {
    std::ifstream in(recipe);
    if (!in) throw std::runtime_error("cannot be opened");
    j = Json::parse(in);
    if (!j.contains("sprites") || !j["sprites"].is_array()) throw std::runtime_error("no \"sprites\" list");
    std::filesystem::create_directories(outDir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "spritepng: %s: %s\n", recipe.c_str(), e.what());
    return 1;
  }
  // The first failing sprite ends the run; pictures already written stay in the folder. An empty
  // list succeeds and writes none.
  for (const Json& sprite : j["sprites"]) {
    const std::string name = sprite.value("name", std::string());
    engine::Status s = name.empty() ? engine::Status::Fail("a sprite without a \"name\"") : engine::Status{};
    // Turns a thrown JSON type error into a Status, so the report below names the sprite for both
    // kinds of failure.
    try {
      if (s) s = WriteSprite(sprite, outDir);
    } catch (const std::exception& e) {
      s = engine::Status::Fail(e.what());
    }
    if (!s) {
      std::fprintf(stderr, "spritepng: %s: sprite '%s': %s\n", recipe.c_str(), name.c_str(),
                   s.error().c_str());
      return 1;
    }
  }
  return 0;
}

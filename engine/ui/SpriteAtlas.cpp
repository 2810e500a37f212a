/*
 * Builds sprite atlases from JSON recipes and looks their sprites up by name. A load validates the
 * whole description first, then packs the sprites onto one page, and only then creates the texture
 * and the sprites that point into it. The texture receives a drawing function rather than pixels,
 * so the recipes and their packed positions must be final before that function is made. Loading by
 * name goes through the catalogue, which reaches the JSON loader by its file suffix once that
 * loader is registered. Failures travel as results with a message saying where they arose.
 */
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"
#include "engine/ui/SpriteGenerator.h"

namespace engine {

// Null is ignored, and a sprite whose name is already present replaces the earlier one.
void SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
  if (!sprite) return;
  sprites_[sprite->name()] = std::move(sprite);
}

std::vector<std::string> SpriteAtlas::spriteNames() const {
  std::vector<std::string> names;
  for (auto& [n, s] : sprites_) names.push_back(n);
  return names;
}

// On a miss the error lists the names the atlas does hold, so a misspelt name can be spotted from
// the message alone.
Result<std::shared_ptr<Sprite>> SpriteAtlas::Find(const std::string& spriteName) const {
  auto it = sprites_.find(spriteName);
  if (it != sprites_.end()) return it->second;
  std::string have;
  for (auto& [n, s] : sprites_) have += (have.empty() ? "" : ", ") + n;
  return Result<std::shared_ptr<Sprite>>::Fail("sprite atlas '" + name_ + "' has no sprite named '" +
                                               spriteName +
                                               "' (it has: " + (have.empty() ? "nothing" : have) + ")");
}

// Turns a failed lookup into a logged error and null, so callers must check the pointer; Find
// keeps the error for the caller instead.
std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& spriteName) const {
  auto r = Find(spriteName);
  if (!r) {
    Log::Error(r.error());
    return nullptr;
  }
  return r.value();
}

namespace {

using AtlasResult = Result<std::shared_ptr<SpriteAtlas>>;

// An absent key counts as success and leaves `out` as it was, so the caller's default stands.
// `where` prefixes the error.
Status ReadColor(const Json& j, const char* key, Color& out, const std::string& where) {
  if (!j.contains(key)) return {};
  ReadContext ctx;
  if (auto s = FieldCodec<Color>::Read(out, j[key], ctx); !s) {
    return Status::Fail(where + ": \"" + key + "\": " + s.error());
  }
  return {};
}

Status ReadNumber(const Json& j, const char* key, float& out, const std::string& where) {
  if (!j.contains(key)) return {};
  if (!j[key].is_number()) return Status::Fail(where + ": \"" + key + "\" must be a number");
  out = j[key].get<float>();
  return {};
}

// One sprite's recipe and its place on the page; x and y mean nothing until packing has written
// them.
struct Packed {
  std::string name;
  ShapeSpec spec;
  Vec2 pivot{0.5f, 0.5f};
  int x = 0, y = 0;
};

constexpr int kSizeStep = 16;

// A width of 0 means the sprites did not fit.
struct AtlasSize {
  int width = 0, height = 0;
};

// Shelf packing, tallest first, at one page width; the height is what the shelves use.
AtlasSize PackAtWidth(const std::vector<Packed*>& items, int width, int padding) {
  int x = padding, y = padding, shelf = 0;
  for (Packed* p : items) {
    // Padding is needed on both sides: at padding 2 a sprite 60 wide just fits a page of 64, one
    // 61 wide does not.
    if (p->spec.width + 2 * padding > width) return {};
    if (x + p->spec.width + padding > width) {
      x = padding;
      y += shelf + padding;
      shelf = 0;
    }
    p->x = x;
    p->y = y;
    x += p->spec.width + padding;
    shelf = std::max(shelf, p->spec.height);
  }
  // Rounds the used height up to the step. At width 64 and padding 2, sprites of 30x20 and 30x10
  // need two shelves, since 34 + 30 + 2 exceeds 64; the second starts at y 24, and 24 + 10 + 2 =
  // 36 becomes 48.
  int height = (y + shelf + padding + kSizeStep - 1) / kSizeStep * kSizeStep;
  if (height > 8192) return {};
  return {width, height};
}

// Tries page widths in steps of 16 pixels and keeps the page of least area: power-of-two widths left
// a third of the page empty, and the driver keeps it with all its mip levels. Sides that are multiples
// of 16 halve exactly through the first mip levels, so sprites shrink as they did on such pages.
AtlasSize Pack(std::vector<Packed*>& items, int padding) {
  std::sort(items.begin(), items.end(), [](const Packed* a, const Packed* b) {
    // Names are unique within an atlas, so breaking height ties by name gives the same layout
    // whatever order the file lists the sprites in.
    return a->spec.height != b->spec.height ? a->spec.height > b->spec.height : a->name < b->name;
  });
  AtlasSize best;
  for (int width = 64; width <= 8192; width += kSizeStep) {
    AtlasSize s = PackAtWidth(items, width, padding);
    if (s.width == 0) continue;
    // The strict comparison keeps the narrowest page among equal areas.
    if (best.width == 0 ||
        static_cast<long>(s.width) * s.height < static_cast<long>(best.width) * best.height)
      best = s;
  }
  // Each trial overwrites the positions in the items, so without this pass they would be those of
  // the last width tried.
  if (best.width != 0) PackAtWidth(items, best.width, padding);  // place them for the chosen width
  return best;
}

// The page's pieces, each sprite drawn only when it is handed on, so at most one exists at a time.
TexturePieces DrawPieces(std::vector<Packed> recipes) {
  // The closure owns its copy of the recipes, so it can run after the loader has returned, and
  // more than once. A shape that fails to draw is passed over.
  return [recipes = std::move(recipes)](const std::function<void(const TexturePiece&)>& sink) {
    for (const Packed& p : recipes) {
      auto px = SpriteGenerator::Draw(p.spec);
      if (px) sink(TexturePiece{p.x, p.y, p.spec.width, p.spec.height, std::move(px.value())});
    }
  };
}

Result<std::shared_ptr<Asset>> LoadAtlas(const LoadRequest& req) {
  using R = Result<std::shared_ptr<Asset>>;
  auto bytes = req.catalogue.ReadBytes(req.address);
  if (!bytes) return R::Fail(bytes.error());
  const std::string where = "sprite atlas '" + req.address + "'";
  // With exceptions turned off, malformed text yields a discarded value, which the next line
  // tests.
  Json j = Json::parse(bytes.value().begin(), bytes.value().end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return R::Fail(where + ": not a JSON object");
  // The default name is the file's stem: "ui/icons.spriteatlas" gives "icons".
  std::string name = std::filesystem::path(req.address).stem().string();
  if (j.contains("name")) {
    if (!j["name"].is_string()) return R::Fail(where + ": \"name\" must be a string");
    name = j["name"].get<std::string>();
  }
  int padding = 2;
  if (j.contains("padding")) {
    if (!j["padding"].is_number_integer() || j["padding"].get<int>() < 0) {
      return R::Fail(where + ": \"padding\" must be a whole number of pixels");
    }
    padding = j["padding"].get<int>();
  }
  if (!j.contains("sprites") || !j["sprites"].is_array())
    return R::Fail(where + ": needs a \"sprites\" list");
  std::vector<Packed> items;
  for (std::size_t i = 0; i < j["sprites"].size(); ++i) {
    const Json& e = j["sprites"][i];
    std::string at = where + ", sprite " + std::to_string(i);
    if (!e.is_object()) return R::Fail(at + ": not an object");
    if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty()) {
      return R::Fail(at + ": needs a \"name\"");
    }
    Packed p;
    p.name = e["name"].get<std::string>();
    at += " ('" + p.name + "')";
    // Adding a second sprite of the same name would silently replace the first, so duplicates are
    // refused here.
    for (auto& other : items) {
      if (other.name == p.name) return R::Fail(at + ": the name is used twice");
    }
    if (e.contains("shape")) {
      if (!e["shape"].is_string()) return R::Fail(at + ": \"shape\" must be a string");
      p.spec.shape = e["shape"].get<std::string>();
    }
    if (!e.contains("size") || !e["size"].is_array() || e["size"].size() != 2 ||
        !e["size"][0].is_number_integer() || !e["size"][1].is_number_integer()) {
      return R::Fail(at + ": \"size\" must be [width, height] in whole pixels");
    }
    p.spec.width = e["size"][0].get<int>();
    p.spec.height = e["size"][1].get<int>();
    // The list runs all the reads before the first status is tested; the error reported is the
    // first in this order.
    for (auto s :
         {ReadColor(e, "color", p.spec.color, at), ReadColor(e, "color2", p.spec.color2, at),
          ReadColor(e, "color3", p.spec.color3, at), ReadColor(e, "color4", p.spec.color4, at),
          ReadNumber(e, "radius", p.spec.radius, at), ReadNumber(e, "thickness", p.spec.thickness, at),
          ReadNumber(e, "border", p.spec.border, at)}) {
      if (!s) return R::Fail(s.error());
    }
    if (e.contains("pivot")) {
      ReadContext ctx;
      if (auto s = FieldCodec<Vec2>::Read(p.pivot, e["pivot"], ctx); !s)
        return R::Fail(at + ": \"pivot\": " + s.error());
    }
    if (auto s = SpriteGenerator::Check(p.spec); !s) return R::Fail(at + ": " + s.error());
    items.push_back(std::move(p));
  }
  // Pointers are taken only once the list is complete, because a growing vector would move its
  // elements and leave them dangling. Sorting the pointers leaves the items in file order while
  // packing writes positions through them.
  std::vector<Packed*> order;
  for (auto& p : items) order.push_back(&p);
  AtlasSize size = Pack(order, padding);
  if (size.width == 0) return R::Fail(where + ": the sprites do not fit in an 8192 x 8192 texture");
  // The sprites are drawn straight into the page when it is uploaded (or read), not kept beside it.
  auto texture = std::make_shared<Texture>(size.width, size.height, DrawPieces(items));
  texture->SetName(name);
  texture->SetWrapMode(WrapMode::Clamp);
  auto atlas = std::make_shared<SpriteAtlas>(name);
  for (const Packed& p : items) {
    Rect r{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.spec.width),
           static_cast<float>(p.spec.height)};
    // The sprites share the one page texture, each with its own pixel rectangle and pivot.
    auto sprite = std::make_shared<Sprite>(texture, r, p.pivot);
    sprite->SetName(p.name);
    atlas->Add(std::move(sprite));
  }
  return std::shared_ptr<Asset>(atlas);
}

}  // namespace

// Must run on a catalogue before atlases can be loaded through it.
void InstallSpriteAtlasLoader(AssetCatalogue& catalogue) {
  catalogue.RegisterLoader(".spriteatlas", LoadAtlas);
}

AtlasResult LoadSpriteAtlas(AssetCatalogue& catalogue, const std::string& nameOrAddress) {
  std::vector<std::string> tries;
  // The suffix is 12 characters long, so a bare ".spriteatlas" does not count as a full address.
  bool hasSuffix = nameOrAddress.size() > 12 && nameOrAddress.ends_with(".spriteatlas");
  if (hasSuffix) {
    tries = {nameOrAddress};
  } else {
    tries = {nameOrAddress + ".spriteatlas", "ui/" + nameOrAddress + ".spriteatlas"};
  }
  // The first address that exists decides the outcome: if it fails to load, its error is returned
  // and the next one is not tried. "icons" is looked for at the root before "ui/".
  for (const auto& address : tries) {
    if (!catalogue.Exists(address)) continue;
    return catalogue.LoadAs<SpriteAtlas>(address);
  }
  std::string list;
  for (auto& t : tries) list += (list.empty() ? "'" : ", '") + t + "'";
  return AtlasResult::Fail("no sprite atlas named '" + nameOrAddress + "' (tried " + list + ")");
}

}  // namespace engine

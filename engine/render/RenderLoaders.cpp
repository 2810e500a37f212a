/*
 * Turns content files into materials, textures and sprites for the asset catalogue.
 * InstallRenderLoaders ties file extensions to loaders; a loader parses or decodes the bytes
 * behind the request's address and returns the finished object as an Asset. Materials and sprites
 * name their textures by address, and those go back through the same catalogue, so one load can
 * start another. The JSON forms are strict: an unknown key or a value of the wrong kind fails the
 * whole load, and nothing half-built is handed out.
 */
#include "engine/render/RenderLoaders.h"

#include <set>

#include "engine/assets/ContentLoader.h"
#include "engine/core/FieldCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

using AssetResult = Result<std::shared_ptr<Asset>>;

// Uses the same colour codec as reflected fields, with a fresh context per call, so no state
// carries over from one colour to the next.
Status ReadColor(const Json& j, Color& out) {
  ReadContext ctx;
  return FieldCodec<Color>::Read(out, j, ctx);
}

// Writes n floats starting at `out`. Callers pass the address of the first member of a Vec2, Vec4
// or Rect, so those types must keep their floats side by side in the order of the JSON list.
Status ReadVec(const Json& j, float* out, int n) { return detail::ReadFloats(j, out, n, "vector"); }

// Rejects keys outside `allowed`, so a misspelt optional key is an error instead of a silent
// default. Absent keys pass; callers test for the ones they require.
Status CheckKeys(const Json& j, const std::set<std::string>& allowed) {
  if (!j.is_object()) return Status::Fail("expected an object, got " + detail::JsonKind(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!allowed.count(it.key())) return Status::Fail("unknown key \"" + it.key() + "\"");
  }
  return {};
}

Result<std::shared_ptr<Texture>> LoadTexture(AssetCatalogue& catalogue, const Json& j) {
  using R = Result<std::shared_ptr<Texture>>;
  // Only an address is accepted here; a texture cannot be described inline in a material or
  // sprite.
  if (!j.is_string()) return R::Fail("a texture is named by its address, got " + detail::JsonKind(j));
  return catalogue.LoadAs<Texture>(j.get<std::string>());
}

// Runs `fn` on each named value and stops at the first failure. An empty object succeeds without
// calling it.
template <class Fn>
Status EachEntry(const Json& j, const char* what, Fn fn) {
  if (!j.is_object()) return Status::Fail(std::string("\"") + what + "\" must be an object of named values");
  for (auto it = j.begin(); it != j.end(); ++it) {
    // Adds the entry's name to the error, so a bad value under "colors" reads like: colour "rim":
    // followed by the reason.
    if (auto s = fn(it.key(), it.value()); !s)
      return Status::Fail(std::string(what) + " \"" + it.key() + "\": " + s.error());
  }
  return {};
}

// Applies the keys that are present and leaves the rest of the material as constructed. A failure
// can leave `m` partly changed, so it must be given a material nobody else holds yet, as
// ReadMaterial does.
Status FillMaterial(Material& m, const Json& j, AssetCatalogue& catalogue) {
  // "shader" is allowed but not read below: ReadMaterial has already used it to construct the
  // material. A new key must be added to this list as well as handled below, or files using it are
  // refused.
  if (auto s =
          CheckKeys(j, {"shader", "color", "mainTexture", "mainTextureScale", "mainTextureOffset", "floats",
                        "ints", "colors", "vectors", "textures", "keywords", "tags", "renderQueue"});
      !s) {
    return s;
  }
  if (j.contains("color")) {
    Color c;
    if (auto s = ReadColor(j["color"], c); !s) return Status::Fail("\"color\": " + s.error());
    m.SetColor(c);
  }
  if (j.contains("mainTexture")) {
    auto t = LoadTexture(catalogue, j["mainTexture"]);
    if (!t) return Status::Fail("\"mainTexture\": " + t.error());
    m.SetMainTexture(t.value());
  }
  for (const char* key : {"mainTextureScale", "mainTextureOffset"}) {
    if (!j.contains(key)) continue;
    Vec2 v;
    if (auto s = ReadVec(j[key], &v.x, 2); !s)
      return Status::Fail(std::string("\"") + key + "\": " + s.error());
    if (std::string(key) == "mainTextureScale") {
      m.SetMainTextureScale(v);
    } else {
      m.SetMainTextureOffset(v);
    }
  }
  if (j.contains("floats")) {
    auto s = EachEntry(j["floats"], "float", [&](const std::string& k, const Json& v) {
      // Accepts 1 as well as 1.0, since a JSON integer is also a number. The "ints" check below is
      // narrower and refuses 1.0.
      if (!v.is_number()) return Status::Fail("expected a number, got " + detail::JsonKind(v));
      m.SetFloat(k, v.get<float>());
      return Status{};
    });
    if (!s) return s;
  }
  if (j.contains("ints")) {
    auto s = EachEntry(j["ints"], "int", [&](const std::string& k, const Json& v) {
      if (!v.is_number_integer()) return Status::Fail("expected an integer, got " + detail::JsonKind(v));
      m.SetInt(k, v.get<int>());
      return Status{};
    });
    if (!s) return s;
  }
  if (j.contains("colors")) {
    auto s = EachEntry(j["colors"], "colour", [&](const std::string& k, const Json& v) {
      Color c;
      if (auto r = ReadColor(v, c); !r) return r;
      m.SetColor(k, c);
      return Status{};
    });
    if (!s) return s;
  }
  if (j.contains("vectors")) {
    auto s = EachEntry(j["vectors"], "vector", [&](const std::string& k, const Json& v) {
      Vec4 out(0);
      if (auto r = ReadVec(v, &out.x, 4); !r) return r;
      m.SetVector(k, out);
      return Status{};
    });
    if (!s) return s;
  }
  if (j.contains("textures")) {
    auto s = EachEntry(j["textures"], "texture", [&](const std::string& k, const Json& v) {
      auto t = LoadTexture(catalogue, v);
      if (!t) return Status::Fail(t.error());
      m.SetTexture(k, t.value());
      return Status{};
    });
    if (!s) return s;
  }
  if (j.contains("keywords")) {
    if (!j["keywords"].is_array()) return Status::Fail("\"keywords\" must be a list of strings");
    for (const Json& k : j["keywords"]) {
      if (!k.is_string()) return Status::Fail("\"keywords\" must be a list of strings");
      m.EnableKeyword(k.get<std::string>());
    }
  }
  if (j.contains("tags")) {
    auto s = EachEntry(j["tags"], "tag", [&](const std::string& k, const Json& v) {
      if (!v.is_string()) return Status::Fail("expected a string, got " + detail::JsonKind(v));
      m.SetOverrideTag(k, v.get<std::string>());
      return Status{};
    });
    if (!s) return s;
  }
  if (j.contains("renderQueue")) {
    const Json& q = j["renderQueue"];
    // The range is tested on the wide integer before narrowing to int. Otherwise 4294967296 could
    // wrap to 0 and pass as a valid queue.
    if (!q.is_number_integer() || q.get<long long>() < -1 || q.get<long long>() > 5000) {
      return Status::Fail("\"renderQueue\" must be an integer from -1 to 5000");
    }
    m.SetRenderQueue(q.get<int>());
  }
  return {};
}

// Builds a texture in layers: a solid fill, then the optional checker on top, then sampling modes.
// Width and height are the only required keys, since the pixels cannot be allocated without them.
AssetResult LoadTextureRules(const LoadRequest& req) {
  auto parsed = ParseJsonAsset(req.catalogue, req.address);
  if (!parsed) return AssetResult::Fail(parsed.error());
  const Json& j = parsed.value();
  auto fail = [&](const std::string& m) { return AssetResult::Fail(req.address + ": " + m); };
  if (auto s = CheckKeys(j, {"width", "height", "fill", "checker", "filter", "wrap"}); !s)
    return fail(s.error());
  // Reads one required side length into `out`, which is left alone on failure. The limits apply to
  // the wide integer, so a huge number is refused before it is narrowed.
  auto dim = [&](const char* key, int& out) -> Status {
    if (!j.contains(key)) return Status::Fail(std::string("missing \"") + key + "\"");
    if (!j[key].is_number_integer() || j[key].get<long long>() < 1 || j[key].get<long long>() > 4096) {
      return Status::Fail(std::string("\"") + key + "\" must be an integer from 1 to 4096");
    }
    out = j[key].get<int>();
    return {};
  };
  int w = 0, h = 0;
  if (auto s = dim("width", w); !s) return fail(s.error());
  if (auto s = dim("height", h); !s) return fail(s.error());
  // Opaque white unless "fill" says otherwise; the checker's second colour likewise starts as
  // opaque black.
  Color fill{1, 1, 1, 1};
  if (j.contains("fill")) {
    if (auto s = ReadColor(j["fill"], fill); !s) return fail("\"fill\": " + s.error());
  }
  auto tex = std::make_shared<Texture>(w, h, fill);
  if (j.contains("checker")) {
    const Json& c = j["checker"];
    if (auto s = CheckKeys(c, {"cell", "color"}); !s) return fail("\"checker\": " + s.error());
    if (!c.contains("cell") || !c["cell"].is_number_integer() || c["cell"].get<long long>() < 1) {
      return fail("\"checker\": \"cell\" must be a positive integer");
    }
    int cell = c["cell"].get<int>();
    Color other{0, 0, 0, 1};
    if (c.contains("color")) {
      if (auto s = ReadColor(c["color"], other); !s) return fail("\"checker\" \"color\": " + s.error());
    }
    for (int y = 0; y < h; y += cell) {
      for (int x = 0; x < w; x += cell) {
        // Paints every other square; the rest keep the fill. With a 16x16 texture and cell 8, the
        // squares at (8,0) and (0,8) have an index sum of 1 and are painted, while (0,0) and (8,8)
        // have 0 and 2 and are not.
        if (((x / cell) + (y / cell)) % 2 == 1) tex->FillRect(x, y, cell, cell, other);
      }
    }
  }
  if (j.contains("filter")) {
    // A value that is not a string ends in the same error as an unknown name, and get is not
    // called on it, which would throw. "wrap" below works the same way.
    std::string f = j["filter"].is_string() ? j["filter"].get<std::string>() : "";
    if (f != "Bilinear" && f != "Point") return fail("\"filter\" must be \"Bilinear\" or \"Point\"");
    tex->SetFilterMode(f == "Point" ? FilterMode::Point : FilterMode::Bilinear);
  }
  if (j.contains("wrap")) {
    std::string f = j["wrap"].is_string() ? j["wrap"].get<std::string>() : "";
    if (f != "Repeat" && f != "Clamp") return fail("\"wrap\" must be \"Repeat\" or \"Clamp\"");
    tex->SetWrapMode(f == "Clamp" ? WrapMode::Clamp : WrapMode::Repeat);
  }
  tex->SetName(req.address);
  return std::shared_ptr<Asset>(tex);
}

// Decodes a real image file. There are no keys to read here, so filter and wrap modes stay as
// Decode leaves them; a project that needs others has to set them on the texture.
AssetResult LoadImage(const LoadRequest& req) {
  auto bytes = req.catalogue.ReadBytes(req.address);
  if (!bytes) return AssetResult::Fail(bytes.error());
  auto tex = Texture::Decode(bytes.value(), req.address);
  if (!tex) return AssetResult::Fail(tex.error());
  tex.value()->SetName(req.address);
  return std::shared_ptr<Asset>(tex.value());
}

// Cuts a sprite out of a texture. The texture is loaded before the other keys are read because the
// default rectangle and the bounds check both need its size.
AssetResult LoadSprite(const LoadRequest& req) {
  auto parsed = ParseJsonAsset(req.catalogue, req.address);
  if (!parsed) return AssetResult::Fail(parsed.error());
  const Json& j = parsed.value();
  auto fail = [&](const std::string& m) { return AssetResult::Fail(req.address + ": " + m); };
  if (auto s = CheckKeys(j, {"texture", "rect", "pivot", "pixelsPerUnit"}); !s) return fail(s.error());
  if (!j.contains("texture")) return fail("missing \"texture\"");
  auto tex = LoadTexture(req.catalogue, j["texture"]);
  if (!tex) return fail("\"texture\": " + tex.error());
  // Without "rect" the sprite covers the whole texture.
  Rect r{0, 0, static_cast<float>(tex.value()->width()), static_cast<float>(tex.value()->height())};
  if (j.contains("rect")) {
    if (auto s = ReadVec(j["rect"], &r.x, 4); !s) return fail("\"rect\": " + s.error());
    // Sides may touch the texture's edge but not cross it. In a 64x64 texture [32, 0, 32, 64] ends
    // at exactly 64 and passes; [40, 0, 32, 64] would end at 72 and fails.
    if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.x + r.width > tex.value()->width() ||
        r.y + r.height > tex.value()->height()) {
      return fail("\"rect\" must lie inside the " + std::to_string(tex.value()->width()) + "x" +
                  std::to_string(tex.value()->height()) + " texture");
    }
  }
  Vec2 pivot{0.5f, 0.5f};
  if (j.contains("pivot")) {
    if (auto s = ReadVec(j["pivot"], &pivot.x, 2); !s) return fail("\"pivot\": " + s.error());
  }
  float ppu = 100;
  if (j.contains("pixelsPerUnit")) {
    if (!j["pixelsPerUnit"].is_number() || j["pixelsPerUnit"].get<float>() <= 0) {
      return fail("\"pixelsPerUnit\" must be a positive number");
    }
    ppu = j["pixelsPerUnit"].get<float>();
  }
  auto sprite = std::make_shared<Sprite>(tex.value(), r, pivot, ppu);
  sprite->SetName(req.address);
  return std::shared_ptr<Asset>(sprite);
}

}  // namespace

// Picks the shader first, because Material takes its kind at construction, then lets FillMaterial
// do the rest. The material is returned only after every key was accepted, and `where` serves as
// both error prefix and name.
Result<std::shared_ptr<Material>> ReadMaterial(const Json& j, const std::string& where,
                                               AssetCatalogue& catalogue) {
  using R = Result<std::shared_ptr<Material>>;
  ShaderKind kind = ShaderKind::Standard;
  // Anything but an object falls through to FillMaterial, whose key check reports what kind of
  // value it got.
  if (j.is_object() && j.contains("shader")) {
    if (!j["shader"].is_string() || !ShaderKindFromName(j["shader"].get<std::string>(), kind)) {
      return R::Fail(where + ": unknown shader " + j["shader"].dump());
    }
  }
  auto m = std::make_shared<Material>(kind);
  if (auto s = FillMaterial(*m, j, catalogue); !s) return R::Fail(where + ": " + s.error());
  m->SetName(where);
  return m;
}

void InstallRenderLoaders(AssetCatalogue& catalogue) {
  // Wrapped because ReadMaterial works on parsed JSON and returns a Material, while the catalogue
  // expects a loader taking a request and returning an Asset.
  catalogue.RegisterLoader(".mat", [](const LoadRequest& req) -> AssetResult {
    auto parsed = ParseJsonAsset(req.catalogue, req.address);
    if (!parsed) return AssetResult::Fail(parsed.error());
    auto m = ReadMaterial(parsed.value(), req.address, req.catalogue);
    if (!m) return AssetResult::Fail(m.error());
    return std::shared_ptr<Asset>(m.value());
  });
  catalogue.RegisterLoader(".tex", LoadTextureRules);
  catalogue.RegisterLoader(".sprite", LoadSprite);
  for (const char* ext : {".png", ".tga", ".bmp", ".jpg"}) catalogue.RegisterLoader(ext, LoadImage);
}

}  // namespace engine

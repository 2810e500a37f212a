/*
 * Stores a material's named values and turns them into the DrawState that decides blending, depth
 * writes, alpha test and queue. The constructor seeds the properties for its shader, the setters
 * overwrite them, and drawState() reads them afresh at each call, so a change shows in the next
 * state asked for. Numbers live in two maps, one for floats and one for ints, which the setters
 * keep in agreement.
 */
#include "engine/render/Material.h"

#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {
struct ShaderEntry {
  ShaderKind kind;
  const char* name;
  int queue;
};
// Name, kind and queue lookups all scan this table; a kind without a row gets the name "?" and the
// geometry queue.
constexpr std::array kShaders = {
    ShaderEntry{ShaderKind::Standard, "Standard", kQueueGeometry},
    ShaderEntry{ShaderKind::UnlitColor, "Unlit/Color", kQueueGeometry},
    ShaderEntry{ShaderKind::UnlitTexture, "Unlit/Texture", kQueueGeometry},
    ShaderEntry{ShaderKind::Sprite, "Sprites/Default", kQueueTransparent},
    ShaderEntry{ShaderKind::Ring, "Sprites/Ring", kQueueTransparent},
    ShaderEntry{ShaderKind::SkyboxGradient, "Skybox/Gradient", kQueueBackground},
    ShaderEntry{ShaderKind::HoleOverlay, "ShaderBooks/HoleShader", kQueueOverlay},
};

// Rounds to the nearest factor number: 4.6 becomes 5 (SrcAlpha), while 11 or -1 is out of range
// and yields the fallback.
BlendFactor ToFactor(float v, BlendFactor fallback) {
  int i = static_cast<int>(std::lround(v));
  if (i < 0 || i > static_cast<int>(BlendFactor::OneMinusSrcAlpha)) return fallback;
  return static_cast<BlendFactor>(i);
}
}  // namespace

bool ShaderKindFromName(const std::string& name, ShaderKind& out) {
  for (const auto& s : kShaders) {
    if (name == s.name) {
      out = s.kind;
      return true;
    }
  }
  return false;
}

const char* ShaderName(ShaderKind kind) {
  for (const auto& s : kShaders) {
    if (s.kind == kind) return s.name;
  }
  return "?";
}

int ShaderDefaultQueue(ShaderKind kind) {
  for (const auto& s : kShaders) {
    if (s.kind == kind) return s.queue;
  }
  return kQueueGeometry;
}

// Blending sprites start as source × alpha + target × (1 - alpha): at alpha 0.25, a quarter of the
// new colour over three quarters of the old. SetShader does not seed these values again, so a
// material switched later keeps its earlier blend state.
Material::Material(ShaderKind shader) : shader_(shader) {
  SetColor("_Color", Color{1, 1, 1, 1});
  // Sprites blend by default; everything else starts opaque.
  bool sprite =
      shader == ShaderKind::Sprite || shader == ShaderKind::Ring || shader == ShaderKind::HoleOverlay;
  SetFloat("_SrcBlend", sprite ? static_cast<float>(BlendFactor::SrcAlpha) : 1.0f);
  SetFloat("_DstBlend", sprite ? static_cast<float>(BlendFactor::OneMinusSrcAlpha) : 0.0f);
  SetFloat("_ZWrite", sprite ? 0.0f : 1.0f);
  SetFloat("_Cutoff", 0.5f);
  if (shader == ShaderKind::Ring) SetFloat("_Angle", 360.0f);
}

// The constructor's defaults are replaced by the source's maps. Texture slots copy shared
// pointers, so both materials use the same textures, but scale and offset are separate.
std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(shader_);
  copy->name_ = name_ + " (Instance)";
  copy->floats_ = floats_;
  copy->ints_ = ints_;
  copy->vectors_ = vectors_;
  copy->textures_ = textures_;
  copy->keywords_ = keywords_;
  copy->tags_ = tags_;
  copy->renderQueue_ = renderQueue_;
  return copy;
}

bool Material::HasProperty(const std::string& name) const {
  return floats_.count(name) || ints_.count(name) || vectors_.count(name) || textures_.count(name);
}

float Material::GetFloat(const std::string& name) const {
  if (auto it = floats_.find(name); it != floats_.end()) return it->second;
  if (auto it = ints_.find(name); it != ints_.end()) return static_cast<float>(it->second);
  return 0.0f;
}
void Material::SetFloat(const std::string& name, float v) {
  // One value per name, whichever setter wrote it last.
  floats_[name] = v;
  // GetInt looks in ints_ first, so an old entry would hide the new value: after SetInt 3 and
  // SetFloat 2.7, GetInt must give 2, the truncated float.
  ints_.erase(name);
}

int Material::GetInt(const std::string& name) const {
  if (auto it = ints_.find(name); it != ints_.end()) return it->second;
  if (auto it = floats_.find(name); it != floats_.end()) return static_cast<int>(it->second);
  return 0;
}
// Writes both maps because GetFloat prefers floats_, which would otherwise still return an earlier
// float.
void Material::SetInt(const std::string& name, int v) {
  ints_[name] = v;
  floats_[name] = static_cast<float>(v);
}

Color Material::GetColor(const std::string& name) const {
  auto it = vectors_.find(name);
  if (it == vectors_.end()) return Color{1, 1, 1, 1};
  return Color{it->second.x, it->second.y, it->second.z, it->second.w};
}
void Material::SetColor(const std::string& name, Color c) { vectors_[name] = Vec4(c.r, c.g, c.b, c.a); }

Vec4 Material::GetVector(const std::string& name) const {
  auto it = vectors_.find(name);
  return it == vectors_.end() ? Vec4(0) : it->second;
}
void Material::SetVector(const std::string& name, Vec4 v) { vectors_[name] = v; }

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second.texture;
}
// Replaces only the texture; a scale or offset set before it stays in the slot.
void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> t) {
  textures_[name].texture = std::move(t);
}

Vec2 Material::GetTextureScale(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? Vec2(1, 1) : it->second.scale;
}
void Material::SetTextureScale(const std::string& name, Vec2 s) { textures_[name].scale = s; }

Vec2 Material::GetTextureOffset(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? Vec2(0, 0) : it->second.offset;
}
void Material::SetTextureOffset(const std::string& name, Vec2 o) { textures_[name].offset = o; }

// An empty value removes the tag, so GetTag returns its fallback again.
void Material::SetOverrideTag(const std::string& tag, const std::string& value) {
  if (value.empty()) {
    tags_.erase(tag);
  } else {
    tags_[tag] = value;
  }
}

std::string Material::GetTag(const std::string& tag, const std::string& fallback) const {
  auto it = tags_.find(tag);
  return it == tags_.end() ? fallback : it->second;
}

// Any negative value, not just -1, selects the shader's own queue.
int Material::renderQueue() const { return renderQueue_ < 0 ? ShaderDefaultQueue(shader_) : renderQueue_; }

DrawState Material::drawState() const {
  DrawState s;
  s.queue = renderQueue();
  s.srcBlend = ToFactor(GetFloat("_SrcBlend"), BlendFactor::One);
  s.dstBlend = ToFactor(GetFloat("_DstBlend"), BlendFactor::Zero);
  s.zWrite = GetFloat("_ZWrite") >= 0.5f;
  s.alphaTest = IsKeywordEnabled("_ALPHATEST_ON");
  s.cutoff = GetFloat("_Cutoff");
  s.premultiply = IsKeywordEnabled("_ALPHAPREMULTIPLY_ON");
  // An absent property would read as 0 and drop instances facing away from the viewer, so the
  // default of -2, which draws all of them, is kept unless the property exists.
  if (HasProperty("_FacingCull")) s.facingCull = GetFloat("_FacingCull");
  s.faceViewer = GetFloat("_FaceViewer") >= 0.5f;
  return s;
}

}  // namespace engine

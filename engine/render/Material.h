#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

/// Blend factor numbers as materials store them in "_SrcBlend" / "_DstBlend".
enum class BlendFactor {
  Zero = 0,
  One = 1,
  DstColor = 2,
  SrcColor = 3,
  OneMinusDstColor = 4,
  SrcAlpha = 5,
  OneMinusSrcColor = 6,
  DstAlpha = 7,
  OneMinusDstAlpha = 8,
  SrcAlphaSaturate = 9,
  OneMinusSrcAlpha = 10,
};

/// Render queue landmarks: lower queues draw first; from kQueueTransparentFrom on, objects are
/// sorted back to front instead of being batched.
inline constexpr int kQueueBackground = 1000;
inline constexpr int kQueueGeometry = 2000;
inline constexpr int kQueueAlphaTest = 2450;
inline constexpr int kQueueTransparentFrom = 2501;
inline constexpr int kQueueTransparent = 3000;
inline constexpr int kQueueOverlay = 4000;

/// How one material draws, resolved from its shader, properties and keywords.
struct DrawState {
  int queue = kQueueGeometry;
  BlendFactor srcBlend = BlendFactor::One;
  BlendFactor dstBlend = BlendFactor::Zero;
  bool zWrite = true;
  bool alphaTest = false;  // "_ALPHATEST_ON": fragments below "_Cutoff" alpha are dropped
  float cutoff = 0.5f;
  bool premultiply = false;  // "_ALPHAPREMULTIPLY_ON": colour is multiplied by alpha before blending
  // "_FacingCull": an instance whose up axis points away from the viewer by more than this cosine is not
  // drawn (strands on the far side of a body it hides); below -1 draws every instance.
  float facingCull = -2;
  // "_FaceViewer" 1: each instance turns about its local y axis so that its front (local -z, the side a
  // quad shows an unturned camera) faces the viewer: a thin strand as one triangle that never shows
  // its edge, instead of a three-sided spike.
  bool faceViewer = false;
  bool blends() const { return !(srcBlend == BlendFactor::One && dstBlend == BlendFactor::Zero); }
  bool sortsBackToFront() const { return queue >= kQueueTransparentFrom; }
  bool operator==(const DrawState&) const = default;
};

/// The drawing programs the renderer knows, by name.
enum class ShaderKind {
  Standard,        // lit by the directional light, fogged; opaque / cutout / fade / transparent by "_Mode"
  UnlitColor,      // flat "_Color", fogged
  UnlitTexture,    // "_MainTex" × "_Color", fogged
  Sprite,          // sprites: "_MainTex" × "_Color" × vertex colour, blended, no depth write
  Ring,            // a sprite cut to a ring sector: filled from 12 o'clock clockwise by "_Angle" (0..360)
  SkyboxGradient,  // camera background: "_SkyColor" above, "_HorizonColor", "_GroundColor" below
  HoleOverlay,     // UI overlay see-through inside up to four holes, drawn by the UI (engine/ui/HoleShader.h)
};

/// Shader name ↔ kind ("Standard", "Unlit/Color", "Unlit/Texture", "Sprites/Default", "Sprites/Ring",
/// "Skybox/Gradient", "ShaderBooks/HoleShader"). Returns false for an unknown name.
bool ShaderKindFromName(const std::string& name, ShaderKind& out);
const char* ShaderName(ShaderKind kind);
/// The queue a shader draws in when the material's render queue is -1.
int ShaderDefaultQueue(ShaderKind kind);

/// Colour, textures and named values a shader reads, plus the state that decides how it blends.
///
/// Blending, depth writes and alpha test come from the float properties "_SrcBlend", "_DstBlend",
/// "_ZWrite", "_Cutoff" and the keywords "_ALPHATEST_ON", "_ALPHAPREMULTIPLY_ON"; the queue from
/// renderQueue (-1: the shader's own). Shared between renderers unless a renderer asks for its own copy.
class Material : public Asset {
 public:
  explicit Material(ShaderKind shader = ShaderKind::Standard);
  /// A copy with the same shader, properties, keywords, tags and queue (a per-renderer instance).
  std::shared_ptr<Material> Clone() const;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  ShaderKind shader() const { return shader_; }
  void SetShader(ShaderKind shader) { shader_ = shader; }

  // "_Color" and "_MainTex" with its tiling ("_MainTex" scale) and offset.
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
  Vec2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void SetMainTextureScale(Vec2 s) { SetTextureScale("_MainTex", s); }
  Vec2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(Vec2 o) { SetTextureOffset("_MainTex", o); }

  // Named properties. Getters return the default (0, white, zero, null, scale 1) when absent.
  bool HasProperty(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  void SetFloat(const std::string& name, float v);
  int GetInt(const std::string& name) const;
  void SetInt(const std::string& name, int v);
  Color GetColor(const std::string& name) const;
  void SetColor(const std::string& name, Color c);
  Vec4 GetVector(const std::string& name) const;
  void SetVector(const std::string& name, Vec4 v);
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;
  void SetTexture(const std::string& name, std::shared_ptr<Texture> t);
  Vec2 GetTextureScale(const std::string& name) const;
  void SetTextureScale(const std::string& name, Vec2 s);
  Vec2 GetTextureOffset(const std::string& name) const;
  void SetTextureOffset(const std::string& name, Vec2 o);

  // Keywords.
  void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
  void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
  bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) != 0; }
  const std::set<std::string>& keywords() const { return keywords_; }

  // Tags ("RenderType") and queue.
  void SetOverrideTag(const std::string& tag, const std::string& value);
  /// The tag's value, or `fallback` when it is not set.
  std::string GetTag(const std::string& tag, const std::string& fallback = "") const;
  /// The queue as set; -1 means the shader's own.
  int rawRenderQueue() const { return renderQueue_; }
  /// The queue it draws in (the shader's own when set to -1).
  int renderQueue() const;
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

  /// Everything that decides how this material is drawn and sorted.
  DrawState drawState() const;

 private:
  struct TextureSlot {
    std::shared_ptr<Texture> texture;
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
  };
  std::string name_;
  ShaderKind shader_;
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::map<std::string, Vec4> vectors_;  // colours live here too, as (r, g, b, a)
  std::map<std::string, TextureSlot> textures_;
  std::set<std::string> keywords_;
  std::map<std::string, std::string> tags_;
  int renderQueue_ = -1;
};

}  // namespace engine

/*
 * Walks each canvas's hierarchy depth first, builds a mesh for each visible graphic, converts it
 * to drawable pixels and hands its quads to a shared batch. A graphic whose material uses the hole
 * shader bypasses that batch: the waiting quads are flushed first so they stay underneath, then
 * DrawHoles draws it at once with its own program. The clip rectangle travels down the recursion
 * by value, so a mask narrows its own subtree and leaves siblings alone. The hole program and its
 * buffers belong to one GL context generation and are rebuilt when that changes.
 */
#include "engine/ui/CanvasDrawer.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/log/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/ScreenPass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HoleShader.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// cut() gives the share of alpha one hole removes at a pixel: 0 outside its rectangle or when the
// rectangle is empty, 1 inside when the UV range is empty, otherwise the hole texture's alpha. The
// largest of the four wins, so overlapping holes do not add up: cuts of 0.5 and 0.8 leave 0.2 of
// the alpha.
const char* kHoleFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vOverlay;
uniform sampler2D uTex;
uniform sampler2D _HoleTex1;
uniform sampler2D _HoleTex2;
uniform sampler2D _HoleTex3;
uniform sampler2D _HoleTex4;
uniform vec4 _HoleRect1, _HoleRect2, _HoleRect3, _HoleRect4;
uniform vec4 _HoleUv1, _HoleUv2, _HoleUv3, _HoleUv4;
out vec4 oColor;
float cut(sampler2D tex, vec4 r, vec4 uvr) {
  if (!(r.z > r.x && r.w > r.y)) return 0.0;
  if (vOverlay.x < r.x || vOverlay.x >= r.z || vOverlay.y < r.y || vOverlay.y >= r.w) return 0.0;
  if (!(uvr.z > uvr.x && uvr.w > uvr.y)) return 1.0;
  vec2 t = (vOverlay - r.xy) / (r.zw - r.xy);
  return texture(tex, mix(uvr.xy, uvr.zw, t)).a;
}
void main() {
  vec4 c = texture(uTex, vUv) * vColor;
  float k = max(max(cut(_HoleTex1, _HoleRect1, _HoleUv1), cut(_HoleTex2, _HoleRect2, _HoleUv2)),
                max(cut(_HoleTex3, _HoleRect3, _HoleUv3), cut(_HoleTex4, _HoleRect4, _HoleUv4)));
  oColor = vec4(c.rgb, c.a * (1.0 - k));
}
)";

// The attribute pointers in DrawHoles take their offsets and stride from this layout, so a field
// added or moved here must be matched there. `overlay` is the vertex's place within the graphic's
// rectangle, 0 to 1 on both axes.
struct HoleVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
  Vec2 overlay;
};

// No `a` means unclipped so far. Rectangles that miss each other give a zero size instead of
// nullopt, which would mean no clipping: spans 0..100 and 150..200 give x0 = 150, x1 = 100 and
// width 0.
std::optional<Rect> Intersect(std::optional<Rect> a, const Rect& b) {
  if (!a) return b;
  float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  float x1 = std::min(a->x + a->width, b.x + b.width), y1 = std::min(a->y + a->height, b.y + b.height);
  return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// `context` records the generation in which the GL names were made; they mean nothing in another
// one.
struct CanvasDrawer::HoleGpu {
  gl::Program program;
  bool failed = false;
  unsigned vao = 0, vbo = 0;
  std::uint64_t context = 0;
};

CanvasDrawer::CanvasDrawer() = default;

// GL names are deleted only in the context that made them; in a later one the same numbers could
// belong to other objects.
CanvasDrawer::~CanvasDrawer() {
  if (hole_ && Graphics::Available() && hole_->context == Graphics::ContextGeneration()) {
    if (hole_->vao) glDeleteVertexArrays(1, &hole_->vao);
    if (hole_->vbo) glDeleteBuffers(1, &hole_->vbo);
  } else if (hole_) {
    hole_->program.Forget();
  }
}

void CanvasDrawer::Draw(const std::vector<Canvas*>& canvases) {
  if (!Graphics::Available()) return;
  glm::ivec2 drawable = Graphics::DrawableSize();
  // Factor from screen pixels, the canvases' world space, to drawable pixels: a 720 wide screen on
  // a 1440 wide drawable gives 2.
  toDrawable_ = {static_cast<float>(drawable.x) / static_cast<float>(Screen::width()),
                 static_cast<float>(drawable.y) / static_cast<float>(Screen::height())};
  lastQuads_ = 0;
  for (Canvas* c : canvases) DrawTree(c->transform(), std::nullopt);
  lastQuads_ += batch_.quadCount();
  batch_.Flush();
}

void CanvasDrawer::DrawTree(Transform& t, std::optional<Rect> clip) {
  GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  if (CanvasGroup::AlphaAt(go) <= 0) return;
  // The clip is narrowed before the loop below, so a mask also clips the graphics on its own
  // object.
  if (auto* mask = go.GetComponent<RectMask2D>(); mask && mask->enabled()) {
    clip = Intersect(clip, RectTransform::Of(go).worldRect());
  }
  // An object's own graphics go before its children, which puts the children on top.
  for (Graphic* g : go.GetComponents<Graphic>()) {
    if (g->enabled()) DrawGraphic(*g, clip);
  }
  for (Transform* child : t.children()) DrawTree(*child, clip);
}

void CanvasDrawer::DrawGraphic(const Graphic& g, std::optional<Rect> clip) {
  mesh_.Clear();
  g.rectTransform().GetWorldCorners();  // layout up to date before reading local geometry
  g.PopulateMesh(mesh_);
  // The outline edits the finished mesh, so it has to follow PopulateMesh.
  if (auto* outline = g.gameObject().GetComponent<Outline>(); outline && outline->enabled())
    outline->Apply(mesh_);
  if (mesh_.quads.empty()) return;
  const Mat4& m = g.transform().localToWorldMatrix();
  float groupAlpha = CanvasGroup::AlphaAt(g.gameObject());
  Color tint = g.tint();
  std::optional<Rect> px;
  if (clip)
    px = Rect{clip->x * toDrawable_.x, clip->y * toDrawable_.y, clip->width * toDrawable_.x,
              clip->height * toDrawable_.y};
  // Local position to world by the matrix, then to drawable pixels. Alphas multiply: vertex 1,
  // tint 0.5 and group 0.5 give 0.25.
  auto toScreen = [&](const UiVertex& v) {
    Vec4 w = m * Vec4(v.position, 0, 1);
    Color c{v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a * groupAlpha};
    return ScreenVertex{{w.x * toDrawable_.x, w.y * toDrawable_.y}, v.uv, c};
  };
  const auto& material = g.material();
  if (material && material->shader() == ShaderKind::HoleOverlay) {
    Rect r = g.rectTransform().rect();
    std::vector<ScreenVertex> verts;
    std::vector<Vec2> overlay;
    for (const UiQuad& q : mesh_.quads) {
      for (const UiVertex& v : q.v) {
        verts.push_back(toScreen(v));
        // Taken from the local position, so rotating or scaling the graphic does not move its
        // holes. With the rectangle's minimum at (-50, -50) and a size of 100 × 100, the local
        // point (0, 0) becomes (0.5, 0.5). An empty rectangle gives 0 instead of dividing by zero.
        overlay.push_back(r.width > 0 && r.height > 0 ? (v.position - r.min()) / Vec2(r.width, r.height)
                                                      : Vec2(0));
      }
    }
    // Quads batched so far must reach the screen before this graphic, or they would cover it.
    lastQuads_ += batch_.quadCount();
    batch_.Flush();
    // One texture serves the whole graphic, that of its first quad; the empty mesh has already
    // returned above.
    DrawHoles(verts, overlay, mesh_.quads.front().texture, *material, px);
    lastQuads_ += mesh_.quads.size();
    return;
  }
  batch_.SetClip(px);
  for (const UiQuad& q : mesh_.quads) {
    ScreenVertex v[4] = {toScreen(q.v[0]), toScreen(q.v[1]), toScreen(q.v[2]), toScreen(q.v[3])};
    batch_.AddQuad(q.texture, v);
  }
  batch_.SetClip(std::nullopt);
}

void CanvasDrawer::DrawHoles(const std::vector<ScreenVertex>& verts, const std::vector<Vec2>& overlay,
                             const Texture* texture, const Material& material, std::optional<Rect> clip) {
  // Built on first use and again after a context change. A failed build stays marked as failed, so
  // the error is logged once per context and not every frame.
  if (!hole_ || hole_->context != Graphics::ContextGeneration()) {
    if (hole_) hole_->program.Forget();
    hole_ = std::make_unique<HoleGpu>();
    hole_->context = Graphics::ContextGeneration();
    if (auto s = hole_->program.Build("hole overlay", ScreenVertexShader("Overlay").c_str(), kHoleFragment);
        !s) {
      Log::Error(s.error());
      hole_->failed = true;
    }
  }
  if (hole_->failed || verts.empty()) return;
  std::vector<HoleVertex> data;
  std::vector<HoleVertex> quadVerts;
  // Each quad's four corners become two triangles, 0-1-2 and 0-2-3, so 8 vertices in give 12 out.
  for (std::size_t i = 0; i + 3 < verts.size(); i += 4) {
    for (std::size_t k : {i, i + 1, i + 2, i, i + 2, i + 3}) {
      data.push_back({verts[k].position, verts[k].uv, verts[k].color, overlay[k]});
    }
  }
  // The vertex array remembers the buffer and the attribute layout, so this setup runs once per
  // context and later draws only replace the buffer's contents.
  if (!hole_->vao) {
    glGenVertexArrays(1, &hole_->vao);
    glGenBuffers(1, &hole_->vbo);
    glBindVertexArray(hole_->vao);
    glBindBuffer(GL_ARRAY_BUFFER, hole_->vbo);
    const GLsizei stride = sizeof(HoleVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(HoleVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(HoleVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(HoleVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(HoleVertex, overlay)));
  }
  glBindVertexArray(hole_->vao);
  glBindBuffer(GL_ARRAY_BUFFER, hole_->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(HoleVertex)), data.data(),
               GL_STREAM_DRAW);
  const Vec2 screen = BeginScreenPass();
  if (clip) {
    glEnable(GL_SCISSOR_TEST);
    Graphics::Scissor(*clip);
  }
  gl::Program& p = hole_->program;
  p.Use();
  p.Set("uScreen", screen);
  // White stands in for a missing texture: the graphic then shows its plain vertex colour, and a
  // hole with a UV range cuts its full rectangle.
  const Texture* white = Graphics::WhiteTexture().get();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, Graphics::TextureName(texture ? *texture : *white));
  p.Set("uTex", 0);
  // Unit 0 holds the graphic's own texture, so hole k uses unit k. The fragment shader spells out
  // its slots by hand and must change along with kHoleSlots.
  for (int k = 1; k <= kHoleSlots; ++k) {
    auto tex = material.GetTexture(HoleProperty("_HoleTex", k));
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + k));
    glBindTexture(GL_TEXTURE_2D, Graphics::TextureName(tex ? *tex : *white));
    p.Set(HoleProperty("_HoleTex", k).c_str(), k);
    p.Set(HoleProperty("_HoleRect", k).c_str(), material.GetVector(HoleProperty("_HoleRect", k)));
    p.Set(HoleProperty("_HoleUv", k).c_str(), material.GetVector(HoleProperty("_HoleUv", k)));
  }
  glActiveTexture(GL_TEXTURE0);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(data.size()));
  // Switched off even when no clip was set, so the scissor cannot leak into later draws.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace engine

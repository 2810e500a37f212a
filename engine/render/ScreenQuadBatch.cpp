/*
 * Collects textured quads in pixel coordinates and draws them in the order they were added.
 * AddQuad groups neighbours with the same texture, material and clip into runs, and Flush uploads
 * all vertices at once, then issues one draw per run. Every batch shares one program, while each
 * keeps its own buffers; both are made again when the GL context has been replaced.
 */
#include "engine/render/ScreenQuadBatch.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Graphics.h"
#include "engine/render/ScreenPass.h"

namespace engine {

namespace {
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uTint;
out vec4 oColor;
void main() {
  oColor = texture(uTex, vUv) * vColor * uTint;
}
)";

// Returns null after a failed build. The failure is remembered, so the error is logged once per
// context instead of at each Flush, and a new context gets a fresh try.
gl::Program* SharedProgram() {
  // One program for every batch, rebuilt when a new context replaces the one it was built in.
  static std::unique_ptr<gl::Program> program;
  static std::uint64_t generation = 0;
  static bool failed = false;
  if (generation != Graphics::ContextGeneration()) {
    if (program) program->Forget();
    program.reset();
    failed = false;
    generation = Graphics::ContextGeneration();
  }
  if (!program && !failed) {
    auto p = std::make_unique<gl::Program>();
    if (auto s = p->Build("screen quads", ScreenVertexShader().c_str(), kFragment); !s) {
      Log::Error(s.error());
      failed = true;
    } else {
      program = std::move(p);
    }
  }
  return program.get();
}
}  // namespace

ScreenQuadBatch::ScreenQuadBatch() = default;

ScreenQuadBatch::~ScreenQuadBatch() {
  if (Graphics::Available() && context_ == Graphics::ContextGeneration()) {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
  }
}

// The clip set by SetClip stays in force for quads added afterwards.
void ScreenQuadBatch::Clear() {
  vertices_.clear();
  runs_.clear();
}

void ScreenQuadBatch::SetClip(std::optional<Rect> pixels) { clip_ = pixels; }

// Only the last run is compared, which keeps the drawing order: textures A, A, B, A make three
// runs. The texture and material are read again in Flush, so they must live until then, and the
// tint is the material's colour at that time.
void ScreenQuadBatch::AddQuad(const Texture* texture, const ScreenVertex corners[4],
                              const Material* material) {
  if (!texture) texture = Graphics::WhiteTexture().get();
  if (runs_.empty() || runs_.back().texture != texture || runs_.back().clip != clip_ ||
      runs_.back().material != material) {
    // Has to come before the corners are stored, while quadCount() is still the index of this
    // quad.
    runs_.push_back({texture, material, clip_, quadCount(), 0});
  }
  vertices_.insert(vertices_.end(), corners, corners + 4);
  ++runs_.back().quads;
}

void ScreenQuadBatch::AddRect(const Texture* texture, Rect screen, Rect uv, Color color) {
  // Corners go round the rectangle's edge, as the index pattern in Flush expects; swapping two
  // would fold the quad.
  const ScreenVertex v[4] = {
      {{screen.x, screen.y}, {uv.x, uv.y}, color},
      {{screen.x, screen.y + screen.height}, {uv.x, uv.y + uv.height}, color},
      {{screen.x + screen.width, screen.y + screen.height}, {uv.x + uv.width, uv.y + uv.height}, color},
      {{screen.x + screen.width, screen.y}, {uv.x + uv.width, uv.y}, color},
  };
  AddQuad(texture, v);
}

// Leaves the batch empty on every path, so quads that could not be drawn don't pile up.
void ScreenQuadBatch::Flush() {
  if (!Graphics::Available() || vertices_.empty()) {
    Clear();
    return;
  }
  gl::Program* program = SharedProgram();
  if (!program) {
    Clear();
    return;
  }
  if (context_ != Graphics::ContextGeneration()) {
    vao_ = vbo_ = ibo_ = 0;  // made in a context that is gone
    iboQuads_ = 0;
  }
  if (!vao_) {
    context_ = Graphics::ContextGeneration();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex),
                          reinterpret_cast<void*>(offsetof(ScreenVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex),
                          reinterpret_cast<void*>(offsetof(ScreenVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex),
                          reinterpret_cast<void*>(offsetof(ScreenVertex, color)));
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(ScreenVertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  // The pattern is the same for any number of quads, so the buffer is rewritten only to grow. Quad
  // 1 has vertices 4 to 7 and the triangles 4, 5, 6 and 4, 6, 7.
  if (iboQuads_ < quadCount()) {
    std::vector<std::uint32_t> idx;
    idx.reserve(quadCount() * 6);
    for (std::uint32_t q = 0; q < quadCount(); ++q) {
      std::uint32_t b = q * 4;
      for (std::uint32_t i : {b, b + 1, b + 2, b, b + 2, b + 3}) idx.push_back(i);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(),
                 GL_STATIC_DRAW);
    iboQuads_ = quadCount();
  }

  const Vec2 screen = BeginScreenPass();
  program->Use();
  program->Set("uScreen", screen);
  program->Set("uTex", 0);
  glActiveTexture(GL_TEXTURE0);
  for (const Run& run : runs_) {
    if (run.clip) {
      glEnable(GL_SCISSOR_TEST);
      Graphics::Scissor(*run.clip);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, Graphics::TextureName(*run.texture));
    Color tint = run.material ? run.material->color() : Color{1, 1, 1, 1};
    program->Set("uTint", Vec4(tint.r, tint.g, tint.b, tint.a));
    // The offset is in bytes: a run of 3 quads starting at quad 2 draws 18 indices from byte 2 * 6
    // * 4 = 48.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quads * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(run.firstQuad * 6 * sizeof(std::uint32_t)));
  }
  // The last run may have left the scissor on, which would cut whatever is drawn next. The depth,
  // culling and blending state of BeginScreenPass is not put back.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  Clear();
}

}  // namespace engine

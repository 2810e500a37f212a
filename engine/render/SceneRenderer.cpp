/*
 * Draws one camera's DrawList with OpenGL. Draw clears the play area, gathers the camera's
 * uniforms and every batch's matrices, then for each batch picks a program variant, refreshes the
 * mesh's buffers and issues one draw call. Batches with many copies of a small mesh take a second
 * path, through a buffer holding the mesh repeated. The sky goes in between the opaque and the
 * transparent batches. Init must have succeeded first, and GL names are kept with the context
 * generation they were made in, so stale ones can be told apart.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScenePrograms.h"

namespace engine {

namespace {

// Never destroyed: meshes in static caches die during exit, after ordinary statics.
std::vector<Mesh::Gpu>& ReleasedMeshes() {
  static auto* v = new std::vector<Mesh::Gpu>();
  return *v;
}

// No case falls through, so the return after the switch is reached only by a value outside the
// listed ones.
GLenum Factor(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero:
      return GL_ZERO;
    case BlendFactor::One:
      return GL_ONE;
    case BlendFactor::DstColor:
      return GL_DST_COLOR;
    case BlendFactor::SrcColor:
      return GL_SRC_COLOR;
    case BlendFactor::OneMinusDstColor:
      return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlpha:
      return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstAlpha:
      return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcAlphaSaturate:
      return GL_SRC_ALPHA_SATURATE;
    case BlendFactor::OneMinusSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

Vec4 ToVec(Color c) { return {c.r, c.g, c.b, c.a}; }

// The layout of a vertex in GL memory, 12 floats in all. BindVertexLayout takes offsets and stride
// from this struct, so fields may move, but a change of type or size needs the matching call
// changed too.
struct Vertex {
  Vec3 p, n;
  Vec2 uv;
  Color c;
};

// The vertex count alone decides the size; shorter or absent arrays are filled in per vertex. With
// 4 vertices and 2 texture coordinates, vertices 2 and 3 get (0, 0); a missing normal points up
// and a missing colour is white.
std::vector<Vertex> Interleaved(const Mesh& mesh) {
  std::vector<Vertex> verts(mesh.vertices.size());
  for (std::size_t i = 0; i < verts.size(); ++i) {
    verts[i].p = mesh.vertices[i];
    verts[i].n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
    verts[i].uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2(0);
    verts[i].c = i < mesh.colors.size() ? mesh.colors[i] : Color{1, 1, 1, 1};
  }
  return verts;
}

// Needs the target vertex array and vertex buffer bound already, since each pointer call records
// the buffer bound at that moment. Takes locations 0 to 3; Draw puts the instance matrix at 4 to
// 7.
void BindVertexLayout() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, p)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, n)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, c)));
}

// Thousands of copies of a small mesh (fur strands) go faster through a software rasteriser as one
// plain draw of a repeated mesh than as instances: it shades vertices in long runs instead of a few
// per instance.
constexpr std::size_t kPullFromInstances = 64;
// Bounds what UploadReplica has to store: a mesh at this limit repeated 128 times is already 8192
// vertices.
constexpr std::size_t kPullMaxVertices = 64;

}  // namespace

namespace detail {
// Only queues the names; the next Draw deletes them, when a context is sure to be current. Names
// from an earlier context are dropped, because the same numbers may stand for other objects in the
// present one.
void QueueMeshRelease(const Mesh::Gpu& gpu) {
  if (Graphics::Available() && gpu.context == Graphics::ContextGeneration()) ReleasedMeshes().push_back(gpu);
}
}  // namespace detail

// Without a successful Init the names are still zero, which the glDelete calls ignore. Names from
// a context that has been replaced are left alone, as they went with it.
SceneRenderer::~SceneRenderer() {
  if (Graphics::Available() && context_ == Graphics::ContextGeneration()) {
    glDeleteBuffers(static_cast<GLsizei>(instanceVbos_.size()), instanceVbos_.data());
    glDeleteTextures(static_cast<GLsizei>(instanceTextures_.size()), instanceTextures_.data());
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  }
}

Status SceneRenderer::Init() {
  // Only the variants a frame draws are compiled, when it first draws them; the plain lit one is
  // built here so a driver that cannot compile ours fails now, with its message.
  if (!ScenePrograms::Current().Scene(SceneVariant::kLit))
    return Status::Fail("the scene program does not build");
  // Only names are made here. The buffers get their storage in UploadInstances, once the number of
  // matrices is known.
  glGenBuffers(static_cast<GLsizei>(instanceVbos_.size()), instanceVbos_.data());
  glGenTextures(static_cast<GLsizei>(instanceTextures_.size()), instanceTextures_.data());
  glGenVertexArrays(1, &emptyVao_);
  context_ = Graphics::ContextGeneration();
  return {};
}

// Does nothing while the mesh's version matches the uploaded one, so a changed mesh is sent again
// only if its version changed. All sub-meshes share one index buffer, and Draw selects one by
// offset.
void SceneRenderer::Upload(const Mesh& mesh) {
  Mesh::Gpu& g = mesh.gpu();
  // This clears the replica's names as well, so UploadReplica, which has no context check of its
  // own, has to run after Upload.
  if (g.context != Graphics::ContextGeneration()) g = {};  // names of an earlier context are stale
  if (g.vao != 0 && g.version == mesh.version()) return;
  if (g.vao == 0) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  std::vector<Vertex> verts = Interleaved(mesh);
  // The vertex array comes first because the element buffer binding is stored in it; bound the
  // other way round, the indices would attach to whichever vertex array was current before.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(),
               GL_STATIC_DRAW);
  BindVertexLayout();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * 4), mesh.indices.data(),
               GL_STATIC_DRAW);
  g.version = mesh.version();
  g.context = Graphics::ContextGeneration();
}

// Builds a buffer with the sub-mesh written out many times, so one plain draw covers all copies.
// It is rebuilt when the mesh version or sub-mesh differs or more copies are wanted; fewer copies
// use the front part of the same buffer.
void SceneRenderer::UploadReplica(const Mesh& mesh, int subMesh, std::size_t copies) {
  Mesh::Gpu& g = mesh.gpu();
  if (g.replicaVao != 0 && g.replicaVersion == mesh.version() && g.replicaSubMesh == subMesh &&
      g.replicaCopies >= copies) {
    return;
  }
  if (g.replicaVao == 0) {
    glGenVertexArrays(1, &g.replicaVao);
    glGenBuffers(1, &g.replicaVbo);
    glGenBuffers(1, &g.replicaIbo);
  }
  // Starts from the present room, so it never shrinks: 100 copies on a new mesh give 64, then 128,
  // and a later request for 200 gives 256.
  std::size_t room = std::max<std::size_t>(kPullFromInstances, g.replicaCopies);
  while (room < copies) room *= 2;  // grown in steps, so fur that grows now and then rebuilds rarely
  std::vector<Vertex> one = Interleaved(mesh);
  SubMesh sm = mesh.subMesh(subMesh);
  std::vector<Vertex> verts;
  verts.reserve(one.size() * room);
  std::vector<std::uint32_t> indices;
  indices.reserve(sm.indexCount * room);
  for (std::size_t k = 0; k < room; ++k) {
    verts.insert(verts.end(), one.begin(), one.end());
    // Shifts the indices to this copy's own vertices. With 4 vertices per copy, index 3 of copy 2
    // becomes 2 * 4 + 3 = 11, and dividing 11 by 4 leads back to copy 2.
    auto base = static_cast<std::uint32_t>(k * one.size());
    for (std::uint32_t i = 0; i < sm.indexCount; ++i)
      indices.push_back(base + mesh.indices[sm.firstIndex + i]);
  }
  glBindVertexArray(g.replicaVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.replicaVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(),
               GL_STATIC_DRAW);
  BindVertexLayout();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.replicaIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
               GL_STATIC_DRAW);
  g.replicaSubMesh = subMesh;
  g.replicaCopies = room;
  g.replicaVersion = mesh.version();
}

// Sets or resets every state it covers, since the batch before, or the sky, may have left any of
// them the other way.
void SceneRenderer::ApplyState(const DrawState& state) {
  if (state.blends()) {
    glEnable(GL_BLEND);
    glBlendFunc(Factor(state.srcBlend), Factor(state.dstBlend));
  } else {
    glDisable(GL_BLEND);
  }
  glDepthMask(state.zWrite ? GL_TRUE : GL_FALSE);
}

void SceneRenderer::DrawSky(const Camera& camera, const Mat4& viewProj) {
  const auto& sky = RenderSettings::skybox();
  if (camera.clearFlags != CameraClearFlags::Skybox || !sky) return;
  gl::Program* program = ScenePrograms::Current().Sky();
  if (!program) return;
  // At the far plane with a less-or-equal depth test: only pixels nothing opaque covered run the
  // sky's shader, which matters on a software renderer.
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal rather than less, because the cleared depth is the far plane itself and a sky at
  // equal depth would otherwise fail everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  program->Use();
  // Recorded so that the next UseVariant sees a different program and binds its own again.
  current_ = program;
  program->Set("uInvViewProj", glm::inverse(viewProj));
  program->Set("uCameraPos", camera.transform().position());
  program->Set("uSky", ToVec(sky->GetColor("_SkyColor")));
  program->Set("uHorizon", ToVec(sky->GetColor("_HorizonColor")));
  program->Set("uGround", ToVec(sky->GetColor("_GroundColor")));
  // The three vertices come from no buffer, but a core profile still wants a vertex array bound to
  // draw.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

void SceneRenderer::Clear(const Camera& camera) {
  // glClear obeys the depth mask, so with writes left off by an earlier pass the depth buffer
  // would keep its old contents.
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor: {
      Color c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, 1.0f);
      Graphics::ClearPlayArea(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Skybox: {
      Graphics::ClearPlayArea(GL_DEPTH_BUFFER_BIT);
      const auto& sky = RenderSettings::skybox();
      if (!sky) {
        Color c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        Graphics::ClearPlayArea(GL_COLOR_BUFFER_BIT);
        break;
      }
      // The sky itself is drawn after the opaque things, only where they left the background.
      break;
    }
    case CameraClearFlags::Depth:
      Graphics::ClearPlayArea(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
}

// A lit, textured batch reaching 80 units with fog starting at 50 gives 1 + 2 + 4 = 7. kPulled is
// not decided here; Draw adds it from the copy count and mesh size.
unsigned SceneRenderer::VariantOf(const DrawBatch& b) const {
  const Material& m = *b.material;
  ShaderKind kind = m.shader();
  unsigned bits = 0;
  if (kind == ShaderKind::Standard) bits |= SceneVariant::kLit;
  if (b.texture || (kind != ShaderKind::UnlitColor && m.mainTexture())) bits |= SceneVariant::kTextured;
  // Fog starts at a distance: a batch that ends nearer looks the same without it.
  if (frame_.fog && b.reach > frame_.fogStart) bits |= SceneVariant::kFog;
  // A ring counts as textured even without a texture; Draw then binds the white one.
  if (kind == ShaderKind::Ring) bits |= SceneVariant::kRing | SceneVariant::kTextured;
  if (b.state.alphaTest) bits |= SceneVariant::kAlphaTest;
  if (b.state.premultiply) bits |= SceneVariant::kPremultiply;
  if (b.state.faceViewer) bits |= SceneVariant::kFaceViewer;
  return bits;
}

// Returns null when the variant did not build, and Draw then skips the batch. Uniform values stay
// with a program while others are in use, so coming back to a variant within one camera's pass
// sets nothing again.
gl::Program* SceneRenderer::UseVariant(unsigned bits) {
  gl::Program* p = ScenePrograms::Current().Scene(bits);
  if (!p) return nullptr;
  if (p != current_) {
    p->Use();
    current_ = p;
  }
  // What is the same for every batch of this camera, set once per program and camera.
  if (frameOf_[bits] != frameStamp_) {
    frameOf_[bits] = frameStamp_;
    p->Set("uViewProj", frame_.viewProj);
    if (bits & SceneVariant::kLit) {
      p->Set("uLightDir", frame_.lightDir);
      p->Set("uLightColor", frame_.lightColor);
      p->Set("uAmbient", frame_.ambient);
    }
    if (bits & (SceneVariant::kFog | SceneVariant::kFaceViewer)) p->Set("uCameraPos", frame_.cameraPos);
    if (bits & SceneVariant::kFog) {
      p->Set("uFogColor", frame_.fogColor);
      p->Set("uFogEndScale", frame_.fogEndScale);
    }
  }
  return p;
}

void SceneRenderer::PrepareFrame(const Camera& camera, const Mat4& viewProj) {
  // The first pass gets stamp 1 while frameOf_ starts at 0, so a variant not used before is sure
  // to have its uniforms set.
  ++frameStamp_;
  // Other code may have bound its own program since the last pass, so the remembered one can't be
  // relied on.
  current_ = nullptr;
  frame_.viewProj = viewProj;
  frame_.cameraPos = camera.transform().position();
  Light* light = Light::MainDirectional();
  if (light) {
    Color lc = light->color;
    frame_.lightDir = math::Normalize(light->transform().forward());
    frame_.lightColor = Vec3(lc.r, lc.g, lc.b) * light->intensity;
  } else {
    // With no directional light the light colour is black, which leaves just the ambient part.
    frame_.lightDir = Vec3(0, -1, 0);
    frame_.lightColor = Vec3(0);
  }
  Color amb = RenderSettings::ambientLight();
  frame_.ambient = Vec3(amb.r, amb.g, amb.b);
  Color fc = RenderSettings::fogColor();
  frame_.fog = RenderSettings::fog();
  frame_.fogColor = Vec3(fc.r, fc.g, fc.b);
  float start = RenderSettings::fogStartDistance(), end = RenderSettings::fogEndDistance();
  // Start and end may be given in either order, and VariantOf compares a batch's reach with the
  // nearer one.
  frame_.fogStart = std::min(start, end);
  // The end and the inverse of the fog's width: 20 to 120 gives (120, 0.01). The lower bound
  // avoids dividing by zero when both are equal, and a negative width when they are swapped.
  frame_.fogEndScale = Vec2(end, 1.0f / std::max(end - start, 1e-4f));
}

void SceneRenderer::UploadInstances(const DrawList& list) {
  // Every batch's instances in one upload per camera, into storage that is kept and only grows; a few
  // buffers in turn, so a write never waits for the draws of the frame before.
  instanceOffsets_.clear();
  // Batches of 3, 100 and 2 copies get offsets 0, 3 and 103. The offsets follow the list's order,
  // which Draw has to walk in the same way.
  instanceData_.clear();
  for (const DrawBatch& b : list.batches()) {
    instanceOffsets_.push_back(instanceData_.size());
    instanceData_.insert(instanceData_.end(), b.models.begin(), b.models.end());
  }
  nextVbo_ = (nextVbo_ + 1) % instanceVbos_.size();
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbos_[nextVbo_]);
  // Counts at least one matrix, so the first use of each buffer allocates storage even for an
  // empty list.
  std::size_t bytes = std::max<std::size_t>(1, instanceData_.size()) * sizeof(Mat4);
  std::size_t& capacity = instanceCapacity_[nextVbo_];
  if (bytes > capacity) {
    // Grows by half or to the need, whichever is more: a capacity of 6400 bytes asked for 7040
    // becomes 9600.
    capacity = std::max(bytes, capacity + capacity / 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
#if FURRUN_GL_BUFFER_TEXTURES
    // The same storage seen as a buffer texture, for batches that read their matrices by vertex id.
    glBindTexture(GL_TEXTURE_BUFFER, instanceTextures_[nextVbo_]);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, instanceVbos_[nextVbo_]);
    glBindTexture(GL_TEXTURE_BUFFER, 0);
#endif
  }
  if (!instanceData_.empty()) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(Mat4)),
                    instanceData_.data());
  }
}

void SceneRenderer::Draw(const Camera& camera, const DrawList& list, RenderStats& stats) {
  if (auto& released = ReleasedMeshes(); !released.empty()) {
    for (const auto& g : released) {
      glDeleteVertexArrays(1, &g.vao);
      glDeleteBuffers(1, &g.vbo);
      glDeleteBuffers(1, &g.ibo);
      if (g.replicaVao != 0) {
        glDeleteVertexArrays(1, &g.replicaVao);
        glDeleteBuffers(1, &g.replicaVbo);
        glDeleteBuffers(1, &g.replicaIbo);
      }
    }
    released.clear();
  }
  Graphics::UseViewport();
  Mat4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  Clear(camera);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // our triangles run clockwise seen from the front
  glActiveTexture(GL_TEXTURE0);
  PrepareFrame(camera, viewProj);
  UploadInstances(list);

  std::size_t batchIndex = 0;
  bool skyDrawn = false;
  for (const DrawBatch& b : list.batches()) {
    // Relies on the list being ordered by queue: the first transparent batch brings the sky in, so
    // it lies behind everything blended from there on.
    if (!skyDrawn && b.state.queue >= kQueueTransparentFrom) {
      DrawSky(camera, viewProj);
      skyDrawn = true;
    }
    // The index advances before any continue below, so a skipped batch doesn't shift the offsets
    // of later ones.
    std::size_t first = instanceOffsets_[batchIndex++] * sizeof(Mat4);
    unsigned bits = VariantOf(b);
    bool pulled = FURRUN_GL_BUFFER_TEXTURES && !b.sprite && b.models.size() >= kPullFromInstances &&
                  b.mesh->vertices.size() <= kPullMaxVertices;
    if (pulled) bits |= SceneVariant::kPulled;
    gl::Program* p = UseVariant(bits);
    if (!p) continue;
    const Material& m = *b.material;
    Upload(*b.mesh);
    ApplyState(b.state);
    // Thin or flat things (sprites, single quads) are seen from both sides.
    if (b.sprite || (m.HasProperty("_Cull") && m.GetFloat("_Cull") == 0)) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
    }
    Color c = m.color();
    Color tint = b.tint;
    p->Set("uColor", Vec4(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a));
    if (bits & SceneVariant::kAlphaTest) p->Set("uCutoff", b.state.cutoff);
    if (bits & SceneVariant::kRing) p->Set("uAngle", math::Clamp(m.GetFloat("_Angle"), 0.0f, 360.0f));
    if (bits & SceneVariant::kTextured) {
      // Sprites ignore the material's texture scale and offset; their part of the texture comes
      // from uvRect alone.
      Vec2 st = b.sprite ? Vec2(1) : m.mainTextureScale();
      Vec2 off = b.sprite ? Vec2(0) : m.mainTextureOffset();
      p->Set("uTexST", Vec4(st, off));
      p->Set("uUvRect", b.uvRect);
      std::shared_ptr<Texture> tex = m.shader() == ShaderKind::UnlitColor ? nullptr : m.mainTexture();
      // The batch's own texture wins over the material's, and white stands in when there is
      // neither.
      const Texture* drawn = b.texture ? b.texture : tex ? tex.get() : Graphics::WhiteTexture().get();
      glBindTexture(GL_TEXTURE_2D, Graphics::TextureName(*drawn));
    }

    SubMesh sm = b.mesh->subMesh(b.subMesh);
    if (pulled) {
      UploadReplica(*b.mesh, b.subMesh, b.models.size());
      glBindVertexArray(b.mesh->gpu().replicaVao);
#if FURRUN_GL_BUFFER_TEXTURES
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_BUFFER, instanceTextures_[nextVbo_]);
      // Back to unit 0, because the next batch's glBindTexture acts on whichever unit is active.
      glActiveTexture(GL_TEXTURE0);
#endif
      p->Set("uVertsPerCopy", static_cast<int>(b.mesh->vertices.size()));
      // batchIndex has already moved on, hence the minus one.
      p->Set("uFirstInstance", static_cast<int>(instanceOffsets_[batchIndex - 1]));
      // Starts at index 0, as the replica holds only this sub-mesh, and the count leaves out spare
      // copies beyond the batch's own.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount * b.models.size()), GL_UNSIGNED_INT,
                     nullptr);
    } else {
      // Upload may have left the mesh's vertex buffer bound, and the pointers below would then
      // read vertices as matrices.
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbos_[nextVbo_]);
      glBindVertexArray(b.mesh->gpu().vao);
      // Per-instance model matrices, four columns at 4..7, from this batch's part of the frame's
      // instance buffer (bound here rather than with the mesh, since meshes outlive renderers).
      for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(4 + i);
        // With 64-byte matrices, a batch whose first instance is 3 starts at byte 192 and its
        // columns at 192, 208, 224 and 240.
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<void*>(first + sizeof(Vec4) * i));
        glVertexAttribDivisor(4 + i, 1);
      }
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(static_cast<std::size_t>(sm.firstIndex) * 4),
                              static_cast<GLsizei>(b.models.size()));
    }
    ++stats.drawCalls;
    stats.instances += b.models.size();
  }
  // Covers a list with no transparent batch, an empty one included.
  if (!skyDrawn) DrawSky(camera, viewProj);
  stats.culled += list.culledCount();
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

}  // namespace engine

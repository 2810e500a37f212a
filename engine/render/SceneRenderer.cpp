#include "engine/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {

// Never destroyed: meshes in static caches die during exit, after ordinary statics.
std::vector<Mesh::Gpu>& ReleasedMeshes() {
  static auto* v = new std::vector<Mesh::Gpu>();
  return *v;
}

const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
uniform vec4 uTexST;
uniform vec4 uUvRect;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vLocalUv;
out vec4 vColor;
void main() {
  vec4 world = aModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aModel) * aNormal;
  vLocalUv = aUv;
  vUv = (uUvRect.xy + aUv * uUvRect.zw) * uTexST.xy + uTexST.zw;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

const char* kSceneFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vLocalUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform int uLit;
uniform int uAlphaTest;
uniform float uCutoff;
uniform int uPremultiply;
uniform int uRing;
uniform float uAngle;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 oColor;
void main() {
  vec4 c = texture(uTex, vUv) * uColor * vColor;
  if (uRing != 0) {
    vec2 d = vLocalUv - vec2(0.5);
    float a = degrees(atan(d.x, d.y));
    if (a < 0.0) a += 360.0;
    if (a > uAngle) discard;
  }
  if (uAlphaTest != 0 && c.a < uCutoff) discard;
  if (uLit != 0) {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    c.rgb *= uAmbient + uLightColor * diffuse;
  }
  if (uFog != 0) {
    float f = clamp((uFogRange.y - distance(vWorld, uCameraPos)) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    c.rgb = mix(uFogColor, c.rgb, f);
  }
  if (uPremultiply != 0) c.rgb *= c.a;
  oColor = c;
}
)";

const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec4 uSky;
uniform vec4 uHorizon;
uniform vec4 uGround;
out vec4 oColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  float y = dir.y;
  vec4 c = y >= 0.0 ? mix(uHorizon, uSky, pow(clamp(y, 0.0, 1.0), 0.6)) : mix(uHorizon, uGround, clamp(-y * 3.0, 0.0, 1.0));
  oColor = vec4(c.rgb, 1.0);
}
)";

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

}  // namespace

namespace detail {
void QueueMeshRelease(const Mesh::Gpu& gpu) {
  if (Graphics::Available() && gpu.context == Graphics::ContextGeneration()) ReleasedMeshes().push_back(gpu);
}
}  // namespace detail

SceneRenderer::~SceneRenderer() {
  if (Graphics::Available() && context_ == Graphics::ContextGeneration()) {
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  }
}

Status SceneRenderer::Init() {
  if (auto s = scene_.Build("scene", kSceneVertex, kSceneFragment); !s) return s;
  if (auto s = sky_.Build("sky", kSkyVertex, kSkyFragment); !s) return s;
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &emptyVao_);
  context_ = Graphics::ContextGeneration();
  return {};
}

void SceneRenderer::Upload(const Mesh& mesh) {
  Mesh::Gpu& g = mesh.gpu();
  if (g.context != Graphics::ContextGeneration()) g = {};  // names of an earlier context are stale
  if (g.vao != 0 && g.version == mesh.version()) return;
  if (g.vao == 0) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  struct V {
    Vec3 p, n;
    Vec2 uv;
    Color c;
  };
  std::vector<V> verts(mesh.vertices.size());
  for (std::size_t i = 0; i < verts.size(); ++i) {
    verts[i].p = mesh.vertices[i];
    verts[i].n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
    verts[i].uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2(0);
    verts[i].c = i < mesh.colors.size() ? mesh.colors[i] : Color{1, 1, 1, 1};
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(V)), verts.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, p)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, n)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, c)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * 4), mesh.indices.data(),
               GL_STATIC_DRAW);
  g.version = mesh.version();
  g.context = Graphics::ContextGeneration();
}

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
  // At the far plane with a less-or-equal depth test: only pixels nothing opaque covered run the
  // sky's shader, which matters on a software renderer.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky_.Use();
  sky_.Set("uInvViewProj", glm::inverse(viewProj));
  sky_.Set("uCameraPos", camera.transform().position());
  sky_.Set("uSky", ToVec(sky->GetColor("_SkyColor")));
  sky_.Set("uHorizon", ToVec(sky->GetColor("_HorizonColor")));
  sky_.Set("uGround", ToVec(sky->GetColor("_GroundColor")));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  scene_.Use();
}

void SceneRenderer::Clear(const Camera& camera) {
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor: {
      Color c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Skybox: {
      glClear(GL_DEPTH_BUFFER_BIT);
      const auto& sky = RenderSettings::skybox();
      if (!sky) {
        Color c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        break;
      }
      // The sky itself is drawn after the opaque things, only where they left the background.
      break;
    }
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
}

void SceneRenderer::Draw(const Camera& camera, const DrawList& list, RenderStats& stats) {
  if (auto& released = ReleasedMeshes(); !released.empty()) {
    for (const auto& g : released) {
      glDeleteVertexArrays(1, &g.vao);
      glDeleteBuffers(1, &g.vbo);
      glDeleteBuffers(1, &g.ibo);
    }
    released.clear();
  }
  glm::ivec2 size = Graphics::DrawableSize();
  glViewport(0, 0, size.x, size.y);
  Mat4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  Clear(camera);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // our triangles run clockwise seen from the front
  scene_.Use();
  scene_.Set("uViewProj", viewProj);
  scene_.Set("uCameraPos", camera.transform().position());
  scene_.Set("uTex", 0);
  Light* light = Light::MainDirectional();
  if (light) {
    Color lc = light->color;
    scene_.Set("uLightDir", math::Normalize(light->transform().forward()));
    scene_.Set("uLightColor", Vec3(lc.r, lc.g, lc.b) * light->intensity);
  } else {
    scene_.Set("uLightDir", Vec3(0, -1, 0));
    scene_.Set("uLightColor", Vec3(0));
  }
  Color amb = RenderSettings::ambientLight();
  scene_.Set("uAmbient", Vec3(amb.r, amb.g, amb.b));
  Color fc = RenderSettings::fogColor();
  scene_.Set("uFog", RenderSettings::fog() ? 1 : 0);
  scene_.Set("uFogColor", Vec3(fc.r, fc.g, fc.b));
  scene_.Set("uFogRange", Vec2(RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance()));
  glActiveTexture(GL_TEXTURE0);

  // Every batch's instances in one upload per camera, into fresh storage, so the driver never has to
  // wait for an earlier draw before the buffer is overwritten.
  instanceOffsets_.clear();
  instanceData_.clear();
  for (const DrawBatch& b : list.batches()) {
    instanceOffsets_.push_back(instanceData_.size());
    instanceData_.insert(instanceData_.end(), b.models.begin(), b.models.end());
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(std::max<std::size_t>(1, instanceData_.size()) * sizeof(Mat4)),
               instanceData_.empty() ? nullptr : instanceData_.data(), GL_STREAM_DRAW);
  std::size_t batchIndex = 0;
  bool skyDrawn = false;
  for (const DrawBatch& b : list.batches()) {
    if (!skyDrawn && b.state.queue >= kQueueTransparentFrom) {
      DrawSky(camera, viewProj);
      skyDrawn = true;
    }
    const Material& m = *b.material;
    Upload(*b.mesh);
    ApplyState(b.state);
    // Thin or flat things (sprites, single quads) are seen from both sides.
    if (b.sprite || (m.HasProperty("_Cull") && m.GetFloat("_Cull") == 0)) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
    }
    ShaderKind kind = m.shader();
    Color c = m.color();
    Color tint = b.tint;
    scene_.Set("uColor", Vec4(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a));
    scene_.Set("uLit", kind == ShaderKind::Standard ? 1 : 0);
    scene_.Set("uAlphaTest", b.state.alphaTest ? 1 : 0);
    scene_.Set("uCutoff", b.state.cutoff);
    scene_.Set("uPremultiply", b.state.premultiply ? 1 : 0);
    scene_.Set("uRing", kind == ShaderKind::Ring ? 1 : 0);
    scene_.Set("uAngle", math::Clamp(m.GetFloat("_Angle"), 0.0f, 360.0f));
    Vec2 st = b.sprite ? Vec2(1) : m.mainTextureScale();
    Vec2 off = b.sprite ? Vec2(0) : m.mainTextureOffset();
    scene_.Set("uTexST", Vec4(st, off));
    scene_.Set("uUvRect", b.uvRect);
    std::shared_ptr<Texture> tex = kind == ShaderKind::UnlitColor ? nullptr : m.mainTexture();
    const Texture* drawn = b.texture ? b.texture : tex ? tex.get() : Graphics::WhiteTexture().get();
    glBindTexture(GL_TEXTURE_2D, Graphics::TextureName(*drawn));

    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBindVertexArray(b.mesh->gpu().vao);
    // Per-instance model matrices, four columns at 4..7, from this batch's part of the frame's
    // instance buffer (bound here rather than with the mesh, since meshes outlive renderers).
    std::size_t first = instanceOffsets_[batchIndex++] * sizeof(Mat4);
    for (int i = 0; i < 4; ++i) {
      glEnableVertexAttribArray(4 + i);
      glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                            reinterpret_cast<void*>(first + sizeof(Vec4) * i));
      glVertexAttribDivisor(4 + i, 1);
    }
    SubMesh sm = b.mesh->subMesh(b.subMesh);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<std::size_t>(sm.firstIndex) * 4),
                            static_cast<GLsizei>(b.models.size()));
    ++stats.drawCalls;
    stats.instances += b.models.size();
  }
  if (!skyDrawn) DrawSky(camera, viewProj);
  stats.culled += list.culledCount();
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

}  // namespace engine

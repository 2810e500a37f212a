/*
 * Holds the GLSL for scene objects and the sky, and compiles it on demand into programs cached for
 * the current GL context. Scene turns its variant bits into #define lines through Header, puts
 * them before both shader sources and keeps the result in the slot with that number. Sky has one
 * program and no variants. A failed build is remembered, so later requests return null without
 * compiling or logging again.
 */
#include "engine/render/ScenePrograms.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {

// Lighting is worked out per vertex: on a software rasteriser every per-pixel instruction is paid for
// each pixel, and the scene's flat faces light the same either way. Fog interpolates the offset from
// the camera (exact, being affine) and takes its length per pixel: a distance interpolated across a
// large face would be too long in its middle.
const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
#if PULLED
// Copy k of the repeated mesh holds vertices k * uVertsPerCopy onwards; its matrix is four texels.
uniform samplerBuffer uInstances;
uniform int uVertsPerCopy;
uniform int uFirstInstance;
mat4 Model() {
  int at = (uFirstInstance + gl_VertexID / uVertsPerCopy) * 4;
  return mat4(texelFetch(uInstances, at), texelFetch(uInstances, at + 1), texelFetch(uInstances, at + 2),
              texelFetch(uInstances, at + 3));
}
#else
layout(location = 4) in mat4 aModel;
mat4 Model() { return aModel; }
#endif
out vec4 vColor;
#if TEXTURED
uniform vec4 uTexST;
uniform vec4 uUvRect;
out vec2 vUv;
#endif
#if RING
out vec2 vLocalUv;
#endif
#if LIT
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#endif
#if FOG || FACE_VIEWER
uniform vec3 uCameraPos;
#endif
#if FOG
out vec3 vFromCamera;
#endif
void main() {
  mat4 model = Model();
#if FACE_VIEWER
  // Local y runs along the blade's axis; x and z turn about it so the blade's front (local -z, as a
  // quad that faces an unturned camera) looks at the viewer, each keeping the model's scale.
  vec3 axis = model[1].xyz;
  vec3 along = normalize(axis);
  vec3 onAxis = model[3].xyz + axis * aPos.y;
  vec3 side = cross(uCameraPos - onAxis, along);
  float sideLength = length(side);
  side = sideLength > 1e-8 ? side / sideLength : normalize(model[0].xyz);
  vec3 back = cross(side, along);
  vec4 world = vec4(onAxis + side * (aPos.x * length(model[0].xyz)) + back * (aPos.z * length(model[2].xyz)), 1.0);
  vec3 n = normalize(side * aNormal.x + along * aNormal.y + back * aNormal.z);
#else
  vec4 world = model * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(model) * aNormal);
#endif
  vColor = aColor;
#if LIT
  vColor.rgb *= uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
#endif
#if TEXTURED
  vUv = (uUvRect.xy + aUv * uUvRect.zw) * uTexST.xy + uTexST.zw;
#endif
#if RING
  vLocalUv = aUv;
#endif
#if FOG
  vFromCamera = world.xyz - uCameraPos;
#endif
  gl_Position = uViewProj * world;
}
)";

// The order of the steps matters: the alpha test sees alpha before anything else changes the
// colour, and premultiplying comes after fog so that the fog colour is scaled by alpha too. The
// ring angle starts at the top and grows clockwise: with uAngle 90 a point straight right (90)
// stays, while one straight left (-90, wrapped to 270) is dropped. For fog from 0 to 300, a
// fragment at distance 75 keeps (300 - 75) / 300 = 0.75 of its own colour.
const char* kSceneFragment = R"(
in vec4 vColor;
uniform vec4 uColor;
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#if RING
in vec2 vLocalUv;
uniform float uAngle;
#endif
#if ALPHA_TEST
uniform float uCutoff;
#endif
#if FOG
in vec3 vFromCamera;
uniform vec3 uFogColor;
uniform vec2 uFogEndScale;  // end distance, 1 / (end - start)
#endif
out vec4 oColor;
void main() {
  vec4 c = uColor * vColor;
#if TEXTURED
  c *= texture(uTex, vUv);
#endif
#if RING
  vec2 d = vLocalUv - vec2(0.5);
  float a = degrees(atan(d.x, d.y));
  if (a < 0.0) a += 360.0;
  if (a > uAngle) discard;
#endif
#if ALPHA_TEST
  if (c.a < uCutoff) discard;
#endif
#if FOG
  float f = (uFogEndScale.x - length(vFromCamera)) * uFogEndScale.y;
  c.rgb = mix(uFogColor, c.rgb, clamp(f, 0.0, 1.0));
#endif
#if PREMULTIPLY
  c.rgb *= c.a;
#endif
  oColor = c;
}
)";

// The view ray is interpolated from the corners (the matrix is linear, so this is exact); per pixel
// only its height and the gradient remain.
const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec4 vFar;  // gl_Position.w is 1: plain interpolation is linear in screen space
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vFar = uInvViewProj * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// After normalising, y is the sine of the ray's elevation. Both branches give uHorizon at y = 0,
// so no seam shows there. Below the horizon the factor 3 reaches full uGround at y = -1/3; above
// it the power 0.6 moves quickly towards uSky, about 0.66 of the way at y = 0.5.
const char* kSkyFragment = R"(
in vec4 vFar;
uniform vec3 uCameraPos;
uniform vec4 uSky;
uniform vec4 uHorizon;
uniform vec4 uGround;
out vec4 oColor;
void main() {
  vec3 dir = vFar.xyz / vFar.w - uCameraPos;
  float y = dir.y * inversesqrt(dot(dir, dir));
  vec4 c = y >= 0.0 ? mix(uHorizon, uSky, pow(clamp(y, 0.0, 1.0), 0.6)) : mix(uHorizon, uGround, clamp(-y * 3.0, 0.0, 1.0));
  oColor = vec4(c.rgb, 1.0);
}
)";

// Defines every switch as 0 or 1 rather than leaving some out, because GLSL does not treat an
// undefined name in #if as 0 the way C does.
std::string Header(unsigned bits) {
  auto flag = [&](const char* name, unsigned bit) {
    return std::string("#define ") + name + ((bits & bit) ? " 1\n" : " 0\n");
  };
  // PULLED takes matrices from a buffer texture instead of attributes: with 3 vertices per copy
  // and first instance 10, vertex 7 is in copy 2 and reads texels 48 to 51.
  return flag("LIT", SceneVariant::kLit) + flag("TEXTURED", SceneVariant::kTextured) +
         flag("FOG", SceneVariant::kFog) + flag("RING", SceneVariant::kRing) +
         flag("ALPHA_TEST", SceneVariant::kAlphaTest) + flag("PREMULTIPLY", SceneVariant::kPremultiply) +
         flag("PULLED", SceneVariant::kPulled) + flag("FACE_VIEWER", SceneVariant::kFaceViewer);
}

}  // namespace

// The returned reference lasts only until a call made after the context changed, so fetch it again
// instead of storing it. The cache lives on the heap and is not destroyed at exit.
ScenePrograms& ScenePrograms::Current() {
  // Per context: programs of a context that is gone are forgotten, not deleted.
  static auto* programs = new ScenePrograms();
  static std::uint64_t generation = 0;
  if (generation != Graphics::ContextGeneration()) {
    // Forgetting has to come before the delete: the old numbers may already name live objects in
    // the new context.
    for (auto& p : programs->scene_) {
      if (p) p->Forget();
    }
    if (programs->sky_) programs->sky_->Forget();
    delete programs;
    programs = new ScenePrograms();
    generation = Graphics::ContextGeneration();
  }
  return *programs;
}

// The cache keeps ownership of the returned program; callers must handle null.
gl::Program* ScenePrograms::Scene(unsigned bits) {
  // Drops bits outside the variant range, which works as a mask only while kCount is a power of
  // two.
  bits &= SceneVariant::kCount - 1;
  if (scene_[bits] || failed_[bits]) return scene_[bits].get();
  std::string header = Header(bits);
  std::string vs = header + kSceneVertex, fs = header + kSceneFragment;
  auto p = std::make_unique<gl::Program>();
  if (auto s = p->Build("scene", vs.c_str(), fs.c_str()); !s) {
    Log::Error("renderer: " + s.error());
    failed_[bits] = true;
    return nullptr;
  }
  // Uniform values belong to the program in use, so it is bound first; the sampler units then need
  // setting only once. The two samplers differ in type and must not share a texture unit when
  // drawing.
  p->Use();
  p->Set("uTex", 0);
  p->Set("uInstances", 1);
  scene_[bits] = std::move(p);
  return scene_[bits].get();
}

gl::Program* ScenePrograms::Sky() {
  if (sky_ || skyFailed_) return sky_.get();
  auto p = std::make_unique<gl::Program>();
  if (auto s = p->Build("sky", kSkyVertex, kSkyFragment); !s) {
    Log::Error("renderer: " + s.error());
    skyFailed_ = true;
    return nullptr;
  }
  sky_ = std::move(p);
  return sky_.get();
}

// Variants that failed to build are not counted.
int ScenePrograms::builtCount() const {
  int n = sky_ ? 1 : 0;
  for (const auto& p : scene_) n += p ? 1 : 0;
  return n;
}

}  // namespace engine

#pragma once
#include <memory>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

/// Scene-wide drawing settings: linear fog, ambient light and the sky material that cameras clearing
/// to the skybox draw. Each world has its own (a scene sets them with a SceneRenderSettings); without a
/// world reads give the start-up values and writes are dropped.
class RenderSettings {
 public:
  static bool fog() { return s().fog; }
  static void SetFog(bool on) { s().fog = on; }
  static Color fogColor() { return s().fogColor; }
  static void SetFogColor(Color c) { s().fogColor = c; }
  /// Distances from the camera where fog starts and where it hides everything.
  static float fogStartDistance() { return s().fogStart; }
  static void SetFogStartDistance(float d) { s().fogStart = d; }
  static float fogEndDistance() { return s().fogEnd; }
  static void SetFogEndDistance(float d) { s().fogEnd = d; }
  static Color ambientLight() { return s().ambient; }
  static void SetAmbientLight(Color c) { s().ambient = c; }
  static const std::shared_ptr<Material>& skybox() { return s().skybox; }
  static void SetSkybox(std::shared_ptr<Material> m) { s().skybox = std::move(m); }
  /// Back to the start-up values.
  static void Reset() { s() = State{}; }

  /// How much of an object's colour survives fog at `distance` (1: none hidden, 0: all fog).
  static float FogFactor(float distance);

 private:
  friend class SceneRenderSettings;
  struct State {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStart = 0;
    float fogEnd = 300;
    Color ambient{0.35f, 0.35f, 0.4f, 1};
    std::shared_ptr<Material> skybox;
  };
  static State& s();
};

/// Puts its values into RenderSettings when it wakes, so a scene file carries its fog and sky.
class SceneRenderSettings : public Component {
  ENGINE_COMPONENT(SceneRenderSettings, Component)
 public:
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  Color ambientLight{0.35f, 0.35f, 0.4f, 1};
  AssetRef<Material> skybox;

  void Awake() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("fog", &SceneRenderSettings::fog);
    f.Add("fogColor", &SceneRenderSettings::fogColor);
    f.Add("fogStartDistance", &SceneRenderSettings::fogStartDistance);
    f.Add("fogEndDistance", &SceneRenderSettings::fogEndDistance);
    f.Add("ambientLight", &SceneRenderSettings::ambientLight);
    f.Add("skybox", &SceneRenderSettings::skybox);
  }
};

}  // namespace engine

#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/FieldCodecFwd.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightType { Spot, Directional, Point };

template <>
struct EnumNames<LightType> {
  static constexpr std::array names = {"Spot", "Directional", "Point"};
};

/// A light. The renderer uses the first enabled directional light: it shines along the object's
/// forward axis.
class Light : public Component {
  ENGINE_COMPONENT(Light, Component)
 public:
  ~Light() override;
  LightType type = LightType::Directional;
  Color color{1, 0.96f, 0.9f, 1};
  float intensity = 1.0f;

  void OnEnable() override;
  void OnDisable() override;
  /// The first enabled directional light of the current world, or null.
  static Light* MainDirectional();

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("type", &Light::type);
    f.Add("color", &Light::color);
    f.Add("intensity", &Light::intensity);
  }
};

}  // namespace engine

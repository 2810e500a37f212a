#pragma once
// A UI picture: a sprite (or flat colour without one), drawn whole or filled part-way.
#include <array>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteRef.h"

namespace engine {

class Image : public Graphic {
  ENGINE_COMPONENT(Image, Graphic)
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  /// Fill origins by method: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; Radial90
  /// BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; Radial180 Bottom 0, Left 1, Top 2, Right 3;
  /// Radial360 Bottom 0, Right 1, Top 2, Left 3.
  enum Origin { kLeft = 0, kRight = 1, kBottom = 0, kTop = 1 };

  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  const std::shared_ptr<Sprite>& sprite() const { return sprite_.sprite; }
  void SetSprite(std::shared_ptr<Sprite> s);
  float fillAmount() const { return fillAmount_; }
  /// Clamped to 0..1.
  void SetFillAmount(float amount);
  /// The texture of its sprite (its atlas page), or null.
  const Texture* mainTexture() const;
  /// Sizes the rectangle to the sprite's pixel size (anchors collapse to anchorMin first).
  void SetNativeSize();

  void PopulateMesh(UiMesh& mesh) const override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("sprite", &Image::sprite_);
    f.Add("type", &Image::type);
    f.Add("fillMethod", &Image::fillMethod);
    f.Add("fillOrigin", &Image::fillOrigin);
    f.Add("fillAmount", &Image::fillAmount_);
    f.Add("fillClockwise", &Image::fillClockwise);
    f.Add("preserveAspect", &Image::preserveAspect);
  }

 private:
  SpriteRef sprite_;
  float fillAmount_ = 1;
};

template <>
struct EnumNames<Image::Type> {
  static constexpr std::array names = {"Simple", "Filled"};
};
template <>
struct EnumNames<Image::FillMethod> {
  static constexpr std::array names = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
};

}  // namespace engine

#pragma once
// The start hint: a finger that pulses (hold) or slides (slide) until the run starts.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/FieldCodecFwd.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"

namespace game {

class Guide : public engine::Component {
  ENGINE_COMPONENT(Guide, engine::Component)

 public:
  enum class GuideType { Slide = 0, Hold = 1 };

  engine::Ref<engine::Image> navImage;
  engine::Ref<engine::Image> fingerImage;
  engine::Sequence seq;
  GuideType guideType = GuideType::Hold;

  /// Shows or hides both images.
  void SetFingerVisiable(bool visiable);

  void Start() override;
  void OnDestroy() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("navImage", &Guide::navImage);
    f.Add("fingerImage", &Guide::fingerImage);
    f.Add("guideType", &Guide::guideType);
  }
};

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::Guide::GuideType> {
  static constexpr std::array names = {"Slide", "Hold"};
};
}  // namespace engine

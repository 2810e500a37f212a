#pragma once
// The scene-change curtain: an opening that closes over the screen, lets the caller switch scenes
// behind it and opens again. Its canvas outlives scene loads, so coin flights drawn on it do too.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/GoldInfo.h"

namespace game {

class UISceneTransition : public engine::Component {
  ENGINE_COMPONENT(UISceneTransition, engine::Component)

 public:
  /// The current world's surviving curtain, or null.
  static UISceneTransition* ins();
  /// `world`'s curtain, or null.
  static UISceneTransition* ins(engine::World& world);

  engine::Ref<engine::RectTransform> maskTf;
  float scaleTime = 0.8f;
  engine::Ref<engine::Image> bg;

  /// Closes the opening in scaleTime, runs `toLoadingListener` under full cover, then opens again
  /// and runs `finishListener`. Either may be empty.
  void ShowTransitionEffect(std::function<void()> toLoadingListener, std::function<void()> finishListener);
  /// The shared coin flight between two world points, drawn on the curtain's canvas.
  void PlayGoldFlyEffect(engine::Vec3 pos, engine::Vec3 toPos, const std::string& goldSkin,
                         std::function<void(int)> listener, float scale, const std::vector<GoldInfo>* goldCfg,
                         bool isPlayDisperseAction, float rotate, std::function<void()> onLastArrival = {});
  /// The backdrop's alpha, keeping its colour.
  void SetBgAlpha(float alpha);

  void Awake() override;
  void OnDestroy() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("maskTf", &UISceneTransition::maskTf);
    f.Add("scaleTime", &UISceneTransition::scaleTime);
    f.Add("bg", &UISceneTransition::bg);
  }

 private:
  bool duplicate_ = false;
};

}  // namespace game

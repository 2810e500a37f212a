/*
 * Keeps one curtain per world and plays its closing and opening. Awake registers the first
 * instance, makes its whole tree survive scene loads and leaves it inactive; OnDestroy withdraws
 * it. ShowTransitionEffect wakes it and chains two tween sequences, with the caller's scene change
 * between them, then puts it back to sleep. PlayGoldFlyEffect uses only the curtain's place in the
 * hierarchy and leaves the flight to Common.
 */
#include "game/effects/UISceneTransition.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/common/Common.h"
#include "game/common/WorldInstance.h"

namespace game {

ENGINE_DEFINE_COMPONENT(UISceneTransition)

UISceneTransition* UISceneTransition::ins() { return WorldInstance<UISceneTransition>::Current(); }
UISceneTransition* UISceneTransition::ins(engine::World& world) {
  return WorldInstance<UISceneTransition>::Of(world);
}

void UISceneTransition::Awake() {
  engine::Transform* parent = transform().parent();
  // The lookup has to come before Set below, or a second curtain would find itself and never
  // notice the first.
  UISceneTransition* kept = WorldInstance<UISceneTransition>::Of(gameObject().world());
  if (kept && kept != this) {
    // A scene that brings its own curtain keeps the surviving one.
    duplicate_ = true;
    // The parent goes too when there is one, so that nothing of the second curtain's surroundings
    // stays behind.
    gameObject().world().Destroy(parent ? &parent->gameObject() : &gameObject());
    return;
  }
  WorldInstance<UISceneTransition>::Set(*this);
  if (maskTf) {
    // The mask becomes a square 500 units larger than this rectangle is high: a height of 1920
    // gives a side of 2420.
    float side = engine::RectTransform::Of(gameObject()).rect().height + 500;
    maskTf->SetSizeDelta({side, side});
  }
  SetBgAlpha(0);
  gameObject().world().DontDestroyOnLoad(&transform().root().gameObject());
  gameObject().SetActive(false);
}

void UISceneTransition::OnDestroy() { WorldInstance<UISceneTransition>::Forget(*this); }

void UISceneTransition::SetBgAlpha(float alpha) {
  if (!bg) return;
  engine::Color c = bg->color;
  c.a = alpha;
  bg->color = c;
}

void UISceneTransition::ShowTransitionEffect(std::function<void()> toLoadingListener,
                                             std::function<void()> finishListener) {
  gameObject().SetActive(true);
  if (!maskTf) return;
  engine::Transform& mask = maskTf->transform();
  mask.SetLocalScale({1, 1, 1});
  engine::Ref<UISceneTransition> self(this);
  // With scaleTime 0.8 the opening is shut after 0.8 s, toLoadingListener runs at about 0.82 s,
  // opening starts at 0.84 s and ends at 1.64 s. The second sequence is only created once the
  // listener has returned.
  engine::tween::NewSequence(this)
      .AppendCallback([self] {
        if (self) self->SetBgAlpha(1);
      })
      .Append(engine::tween::Scale(mask, {0, 0, 0}, scaleTime).SetEase(engine::Ease::Linear))
      .AppendInterval(0.02f)
      .AppendCallback([self, toLoadingListener, finishListener] {
        if (toLoadingListener) toLoadingListener();
        // The listener may have changed scenes, so the curtain and its mask are checked again
        // before they are used.
        if (!self || !self->maskTf) return;
        engine::tween::NewSequence(self.get())
            .AppendInterval(0.02f)
            .Append(engine::tween::Scale(self->maskTf->transform(), {1, 1, 1}, self->scaleTime)
                        .SetEase(engine::Ease::Linear))
            .AppendCallback([self, finishListener] {
              // The finish listener runs while the curtain object is still active; only then is it
              // cleared and switched off.
              if (finishListener) finishListener();
              if (!self) return;
              self->SetBgAlpha(0);
              self->gameObject().SetActive(false);
            });
      });
}

void UISceneTransition::PlayGoldFlyEffect(engine::Vec3 pos, engine::Vec3 toPos, const std::string& goldSkin,
                                          std::function<void(int)> listener, float scale,
                                          const std::vector<GoldInfo>* goldCfg, bool isPlayDisperseAction,
                                          float rotate, std::function<void()> onLastArrival) {
  // The coins are made children of the curtain's parent, because the curtain's own object is
  // inactive between transitions and would hide them. The world points are therefore converted to
  // that parent's local space.
  engine::Transform* parent = transform().parent();
  if (!parent) parent = &transform();
  Common::playGoldFlyEffect(parent->InverseTransformPoint(pos), parent->InverseTransformPoint(toPos),
                            goldSkin, parent, std::move(listener), scale, goldCfg, isPlayDisperseAction,
                            rotate, std::move(onLastArrival));
}

}  // namespace game

#include "game/effects/UISceneTransition.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/common/Common.h"

namespace game {

ENGINE_DEFINE_COMPONENT(UISceneTransition)

namespace {

struct CurtainSlot {
  engine::Ref<UISceneTransition> ins;
};

}  // namespace

UISceneTransition* UISceneTransition::ins() {
  engine::World* world = engine::World::Current();
  CurtainSlot* slot = world ? world->services().Find<CurtainSlot>() : nullptr;
  return slot ? slot->ins.get() : nullptr;
}

void UISceneTransition::Awake() {
  engine::Transform* parent = transform().parent();
  CurtainSlot& slot = gameObject().world().services().Get<CurtainSlot>();
  if (slot.ins.alive() && slot.ins.get() != this) {
    // A scene that brings its own curtain keeps the surviving one.
    duplicate_ = true;
    gameObject().world().Destroy(parent ? &parent->gameObject() : &gameObject());
    return;
  }
  slot.ins = this;
  if (maskTf) {
    float side = engine::RectTransform::Of(gameObject()).rect().height + 500;
    maskTf->SetSizeDelta({side, side});
  }
  SetBgAlpha(0);
  gameObject().world().DontDestroyOnLoad(&transform().root().gameObject());
  gameObject().SetActive(false);
}

void UISceneTransition::OnDestroy() {
  auto* slot = gameObject().world().services().Find<CurtainSlot>();
  if (slot && slot->ins.get() == this) slot->ins.reset();
}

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
  engine::tween::NewSequence(this)
      .AppendCallback([self] {
        if (self) self->SetBgAlpha(1);
      })
      .Append(engine::tween::Scale(mask, {0, 0, 0}, scaleTime).SetEase(engine::Ease::Linear))
      .AppendInterval(0.02f)
      .AppendCallback([self, toLoadingListener, finishListener] {
        if (toLoadingListener) toLoadingListener();
        if (!self || !self->maskTf) return;
        engine::tween::NewSequence(self.get())
            .AppendInterval(0.02f)
            .Append(engine::tween::Scale(self->maskTf->transform(), {1, 1, 1}, self->scaleTime)
                        .SetEase(engine::Ease::Linear))
            .AppendCallback([self, finishListener] {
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
                                          float rotate) {
  engine::Transform* parent = transform().parent();
  if (!parent) parent = &transform();
  Common::playGoldFlyEffect(parent->InverseTransformPoint(pos), parent->InverseTransformPoint(toPos),
                            goldSkin, parent, std::move(listener), scale, goldCfg, isPlayDisperseAction,
                            rotate);
}

}  // namespace game

/*
 * Animates reward pictures flying across the panel to their counter or button. Both effects bring
 * the panel to the front, clone a picture with CloneIcon, ask TargetIn for the goal in panel space
 * and hand the movement to tween sequences. The clones are children of the panel, so start, spread
 * and goal all have to be in its local space. Each clone is destroyed at the end of its sequence,
 * and the caller's action runs from a sequence callback.
 */
#include "game/results/RewardUI.h"

#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/common/Common.h"
#include "game/effects/GoldFlightTiming.h"

namespace game {

ENGINE_DEFINE_COMPONENT(RewardUI)

engine::GameObject* RewardUI::CloneIcon(const std::shared_ptr<engine::Sprite>& sprite, engine::Vec3 at) {
  engine::GameObject* coin = gameObject().world().CreateGameObject(
      imageIcon ? imageIcon->gameObject().name() : std::string("icon"), &transform());
  engine::RectTransform::Of(*coin);
  auto* image = coin->AddComponent<engine::Image>();
  // Keeps a flying picture from catching clicks meant for the buttons under it.
  image->raycastTarget = false;
  if (sprite) image->SetSprite(sprite);
  // A coin keeps the size of the template it copies; a goods picture shows at its own size.
  if (imageIcon && sprite == imageIcon->sprite()) {
    engine::RectTransform::Of(*coin).SetSizeDelta(
        engine::RectTransform::Of(imageIcon->gameObject()).sizeDelta());
  } else if (sprite) {
    image->SetNativeSize();
  }
  coin->transform().SetLocalPosition(at);
  return coin;
}

engine::Vec3 RewardUI::TargetIn(const char* object, std::initializer_list<const char*> descendants) const {
  engine::GameObject* root = gameObject().world().Find(object);
  engine::Transform* target = root ? &root->transform() : nullptr;
  // Once a name is not found, null carries through the remaining names and the result is the
  // panel's origin.
  for (const char* name : descendants) target = target ? Common::seekChildByName(target, name) : nullptr;
  return target ? transform().InverseTransformPoint(target->position()) : engine::Vec3(0);
}

void RewardUI::playGoldFlyEffect(engine::Vec3 startPos, bool isyDisperse, std::function<void()> action) {
  transform().SetAsLastSibling();
  // Coins are destroyed by their own sequences, which leave dead references in the list; these are
  // dropped before new coins are added.
  std::erase_if(goldList, [](const auto& r) { return !r.alive(); });
  std::shared_ptr<engine::Sprite> sprite = imageIcon ? imageIcon->sprite() : nullptr;
  engine::Vec3 to = TargetIn("Canvas/UserPanel", {"GoldImage"});
  // Has one entry per coin in gold_cfg, since the loop below indexes both with j.
  std::vector<float> delays =
      GoldFlightTiming::DepartureDelays(static_cast<int>(gold_cfg.size()), isyDisperse);
  float last = 0;
  for (std::size_t j = 0; j < gold_cfg.size(); ++j) {
    engine::GameObject* coin = CloneIcon(sprite, startPos);
    engine::Transform& t = coin->transform();
    engine::Vec3 spread = startPos + engine::Vec3(gold_cfg[j].pos.x, gold_cfg[j].pos.y, 0);
    if (isyDisperse) {
      // A spreading coin grows from nothing while it moves out to its offset; otherwise it appears
      // at the offset at full size.
      engine::tween::LocalMove(t, spread, GoldFlightTiming::kSpreadTime).SetEase(engine::Ease::InSine);
      t.SetLocalScale(engine::Vec3(0));
      engine::tween::Scale(t, 1, GoldFlightTiming::kSpreadTime);
    } else {
      t.SetLocalPosition(spread);
    }
    goldList.emplace_back(coin);
    engine::Ref<engine::GameObject> ref(coin);
    auto* image = coin->GetComponent<engine::Image>();
    // Each coin waits for its delay, flies, fades out and is then destroyed. The weak reference is
    // checked because the coin may be gone by then.
    engine::tween::NewSequence(&t)
        .AppendInterval(delays[j])
        .Append(engine::tween::LocalMove(t, to, GoldFlightTiming::kFlightTime).SetEase(engine::Ease::InSine))
        .Append(engine::tween::Fade(*image, 0, GoldFlightTiming::kFadeTime))
        .AppendCallback([ref] {
          if (ref.alive()) ref->world().Destroy(ref.get());
        });
    // The wait grows after every odd coin, the last one included: 1.1 s or 0.85 s for 14 coins.
    last = delays[j] + (j % 2 == 1 ? GoldFlightTiming::kPairGap : 0);
  }
  if (action) {
    // Timed separately from the coins, so it does not wait for their fade, and it still runs after
    // one flight time when gold_cfg is empty.
    engine::tween::NewSequence(this)
        .AppendInterval(last + GoldFlightTiming::kFlightTime)
        .AppendCallback(action);
  }
}

void RewardUI::playGoodsFlyEffect(engine::Vec3 startPos, std::shared_ptr<engine::Sprite> sprite,
                                  std::function<void()> action) {
  transform().SetAsLastSibling();
  engine::GameObject* goods = CloneIcon(sprite, startPos);
  engine::Transform& t = goods->transform();
  engine::Vec3 to = TargetIn("Canvas", {"SkinButton", "Image"});
  auto* image = goods->GetComponent<engine::Image>();
  engine::Ref<engine::GameObject> ref(goods);
  // Fade to half, shrink to 0.7 and flight are joined, so all three finish together at 0.8 s. The
  // action runs even if the picture has already gone, but after its removal when it has not.
  engine::tween::NewSequence(this)
      .Append(engine::tween::Fade(*image, 0.5f, 0.8f))
      .Join(engine::tween::Scale(t, 0.7f, 0.8f))
      .Join(engine::tween::LocalMove(t, to, 0.8f).SetEase(engine::Ease::InSine))
      .AppendCallback([ref, action] {
        if (ref.alive()) ref->world().Destroy(ref.get());
        if (action) action();
      });
}

}  // namespace game

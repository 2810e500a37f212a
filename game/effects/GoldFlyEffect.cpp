/*
 * Runs a coin flight from start to finish. Play picks the world, the layout and the departure
 * delays, then builds one image object per coin and gives each its own tween sequence. The
 * sequences run on after Play returns and share a single arrival counter, from which both
 * callbacks are driven. Common::playGoldFlyEffect is a plain pass-through to Play.
 */
#include "game/effects/GoldFlyEffect.h"

#include <memory>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiTweens.h"
#include "game/common/Common.h"
#include "game/effects/GoldFlightTiming.h"

namespace game {
namespace {

// A missing catalogue and an unreadable atlas are both logged and give null, which the caller
// accepts as "no sprite" and not as a reason to stop.
std::shared_ptr<engine::Sprite> CoinSprite(engine::World& world, const std::string& goldSkin) {
  engine::AssetCatalogue* catalogue = engine::AssetCatalogue::Of(world);
  if (!catalogue) {
    engine::Log::Error("coin flight: no asset catalogue is open for 'UI Sprite Atlas'");
    return nullptr;
  }
  auto atlas = engine::LoadSpriteAtlas(*catalogue, "UI Sprite Atlas");
  if (!atlas) {
    engine::Log::Error("coin flight: " + atlas.error());
    return nullptr;
  }
  return atlas.value()->GetSprite(goldSkin);  // logs a missing sprite itself
}

}  // namespace

void GoldFlyEffect::Play(engine::Vec3 pos, engine::Vec3 toPos, const std::string& goldSkin,
                         engine::Transform* parent, std::function<void(int)> listener, float scale,
                         const std::vector<GoldInfo>* goldCfg, bool isPlayDisperseAction, float rotate,
                         std::function<void()> onLastArrival) {
  // The coins fly in their parent's world; without a parent, in the one running the frame.
  engine::World* world = parent ? &parent->gameObject().world() : engine::World::Current();
  if (!world) return;
  // A null goldCfg selects the default layout, whereas a list that is given but empty means no
  // coins and takes the early return below.
  std::vector<GoldInfo> layout =
      goldCfg ? *goldCfg : std::vector<GoldInfo>(kDefaultGoldLayout.begin(), kDefaultGoldLayout.end());
  if (layout.empty()) {
    // No coin to wait for: the flight is over before it starts.
    if (onLastArrival) onLastArrival();
    return;
  }
  // A missing sprite still flies (as a plain square): callers pay gold on arrivals, so every coin must land.
  std::shared_ptr<engine::Sprite> sprite = CoinSprite(*world, goldSkin);
  // Five coins with spreading leave at 0.25, 0.25, 0.30, 0.30 and 0.35 s; without it at 0, 0,
  // 0.05, 0.05 and 0.10 s.
  std::vector<float> delays =
      GoldFlightTiming::DepartureDelays(static_cast<int>(layout.size()), isPlayDisperseAction);
  // The counter lives on the heap because the callbacks fire after Play has returned; each one
  // holds a copy of the pointer and so counts on the same number.
  auto arrivals = std::make_shared<int>(0);
  const int count = static_cast<int>(layout.size());

  for (std::size_t i = 0; i < layout.size(); ++i) {
    const GoldInfo& info = layout[i];
    engine::GameObject* coin = world->CreateGameObject("GoldFly", parent);
    engine::RectTransform::Of(*coin);
    auto* image = coin->AddComponent<engine::Image>();
    if (sprite) {
      image->SetSprite(sprite);
      image->SetNativeSize();
    }
    engine::Transform& t = coin->transform();
    float coinScale = info.scale * scale;
    t.SetLocalPosition(pos);
    t.SetLocalScale(engine::Vec3(coinScale));
    t.SetLocalEulerAngles({0, 0, rotate});

    // Layout offsets are relative to the start point and are not multiplied by scale; z is forced
    // to 0.
    engine::Vec3 spreadTo(pos.x + info.pos.x, pos.y + info.pos.y, 0);
    if (isPlayDisperseAction) {
      engine::tween::LocalMove(t, spreadTo, GoldFlightTiming::kSpreadTime).SetEase(engine::Ease::InSine);
      // Starting from zero lets the coin grow to coinScale during the same 0.3 s in which it
      // spreads.
      t.SetLocalScale(engine::Vec3(0));
      engine::tween::Scale(t, coinScale, GoldFlightTiming::kSpreadTime);
    } else {
      t.SetLocalPosition(spreadTo);
    }

    // The listener or a scene change may destroy the coin before its callback ends, so it is held
    // by a reference that can be tested.
    engine::Ref<engine::GameObject> coinRef(coin);
    engine::tween::NewSequence(&t)
        .AppendInterval(delays[i])
        .Append(
            engine::tween::LocalMove(t, toPos, GoldFlightTiming::kFlightTime).SetEase(engine::Ease::InSine))
        .Append(engine::tween::Fade(*image, 0, GoldFlightTiming::kFadeTime))
        .AppendCallback([listener, onLastArrival, arrivals, count, coinRef] {
          // The number is the order of arrival, not the index in the layout. With five coins the
          // listener gets 0 to 4, and onLastArrival follows the listener call for 4.
          int arrival = (*arrivals)++;
          if (listener) listener(arrival);
          if (arrival == count - 1 && onLastArrival) onLastArrival();
          if (coinRef.alive()) coinRef->world().Destroy(coinRef.get());
        });
  }
}

}  // namespace game

namespace game {

void Common::playGoldFlyEffect(engine::Vec3 pos, engine::Vec3 toPos, const std::string& goldSkin,
                               engine::Transform* parent, std::function<void(int)> listener, float scale,
                               const std::vector<GoldInfo>* goldCfg, bool isPlayDisperseAction, float rotate,
                               std::function<void()> onLastArrival) {
  GoldFlyEffect::Play(pos, toPos, goldSkin, parent, std::move(listener), scale, goldCfg, isPlayDisperseAction,
                      rotate, std::move(onLastArrival));
}

}  // namespace game

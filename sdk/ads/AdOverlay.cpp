/*
 * Runs the on-screen test ad: Begin stores the ad and its callback, Update counts down, and
 * reaching zero, the close button and destruction all end in Finish. The stored callback doubles
 * as the open flag, so whichever comes first decides the result.
 */
#include "sdk/ads/AdOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"

namespace sdk {

ENGINE_DEFINE_COMPONENT(AdOverlay)

void AdOverlay::Begin(const AdShow& show, std::function<void(bool)> finished) {
  show_ = show;
  remaining_ = show.duration;
  finished_ = std::move(finished);
  if (title) {
    title->text =
        show.kind == AdKind::Rewarded ? "测试视频 Rewarded test ad\n" + show.placement : "测试广告 Test ad";
  }
  ShowCountdown();
}

void AdOverlay::Start() {
  if (closeButton) {
    // The time left is read at the click, not when connecting, so a press before zero reports an
    // early close.
    closeButton->onClick.Connect(this, [this] { Finish(remaining_ <= 0); });
  }
}

void AdOverlay::Update() {
  if (!finished_) return;
  remaining_ -= engine::Time::unscaledDeltaTime();
  if (remaining_ <= 0) {
    Finish(true);
    return;
  }
  ShowCountdown();
}

void AdOverlay::OnDestroy() {
  // Torn down with the world while open: the ad counts as closed early.
  Finish(false);
}

void AdOverlay::Finish(bool watchedToEnd) {
  if (!finished_) return;
  // Emptied before the call, because destroying the object leads to OnDestroy and so back here;
  // that second pass returns at once.
  auto finished = std::move(finished_);
  finished_ = nullptr;
  finished(watchedToEnd);
  if (auto* w = engine::World::Current()) w->Destroy(&gameObject());
}

void AdOverlay::ShowCountdown() {
  // Rounds up, so 2.1 seconds left reads 3.
  if (countdown) countdown->text = std::to_string(static_cast<int>(std::ceil(std::max(remaining_, 0.0f))));
}

}  // namespace sdk

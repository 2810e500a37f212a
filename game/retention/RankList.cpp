/*
 * Reveals queued results one at a time, each in the child row named after its rank. AddRank fills
 * a queue kept per world, Update paces the reveals, and ShowNext takes the front entry, fills its
 * row and animates it in. The queue outlives any single list, so OnDestroy empties it.
 */
#include "game/retention/RankList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/common/Common.h"
#include "game/common/WorldState.h"

namespace game {

ENGINE_DEFINE_COMPONENT(RankList)

namespace {
// The queue belongs to the world: a list in another world never reveals these entries.
struct RankQueue {
  std::deque<RankInfo> entries;
};
}  // namespace

void RankList::AddRank(const RankInfo& info) { CurrentWorldState<RankQueue>().entries.push_back(info); }

const std::deque<RankInfo>& RankList::rankQueue() { return CurrentWorldState<RankQueue>().entries; }

void RankList::Start() {
  // Rows with a canvas group start transparent and stay so until ShowNext fades them in.
  for (engine::Transform* child : transform().children()) {
    if (auto* group = child->gameObject().GetComponent<engine::CanvasGroup>()) group->alpha = 0;
  }
}

void RankList::Update() {
  waited_ += engine::Time::deltaTime();
  // The first update reveals without waiting. The timer restarts even when the queue is empty, so
  // a later entry can wait up to rankWaitTime.
  if (!firstCheck_ && waited_ < rankWaitTime) return;
  firstCheck_ = false;
  waited_ = 0;
  ShowNext();
}

void RankList::ShowNext() {
  std::deque<RankInfo>& queue = gameObject().world().services().Get<RankQueue>().entries;
  if (queue.empty()) return;
  RankInfo info = queue.front();
  // The entry is removed before its row is looked up, so a rank without an "ord" row is dropped
  // instead of blocking those behind it.
  queue.pop_front();
  engine::Transform* row = Common::seekChildByName(&transform(), "ord" + std::to_string(info.rank));
  if (!row) return;
  if (engine::Transform* label = Common::seekChildByName(row, "nameText")) {
    if (auto* text = label->gameObject().GetComponent<engine::Text>()) text->text = info.name;
  }
  if (engine::Transform* label = Common::seekChildByName(row, "goldText")) {
    if (auto* text = label->gameObject().GetComponent<engine::Text>()) text->text = std::to_string(info.gold);
  }
  row->SetLocalScale({0, 0, 0});
  engine::Sequence sequence = engine::tween::NewSequence(this);
  if (auto* group = row->gameObject().GetComponent<engine::CanvasGroup>()) {
    sequence.Append(engine::tween::Fade(*group, 1, 0.1f));
  }
  // Joined to the fade, so the row grows while it appears; the scale takes 0.2 s, the fade 0.1 s.
  sequence.Join(engine::tween::Scale(*row, 1, 0.2f));
  if (info.name == kPlayerName) {
    // The callback holds a Ref because the row may be destroyed before the sequence ends.
    sequence.AppendCallback([row = engine::Ref<engine::Transform>(row)] {
      if (!row) return;
      row->SetLocalScale({1, 1, 1});
      engine::tween::Scale(*row, 1.1f, 1).SetLoops(-1, engine::LoopType::Yoyo);
    });
  }
}

// Entries not yet revealed are discarded, so they do not show up in the next list.
void RankList::OnDestroy() { gameObject().world().services().Get<RankQueue>().entries.clear(); }

}  // namespace game

#include "game/retention/RankList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/common/Common.h"

namespace game {

ENGINE_DEFINE_COMPONENT(RankList)

void RankList::AddRank(const RankInfo& info) { rankQueue_.push_back(info); }

void RankList::Start() {
  for (engine::Transform* child : transform().children()) {
    if (auto* group = child->gameObject().GetComponent<engine::CanvasGroup>()) group->alpha = 0;
  }
}

void RankList::Update() {
  waited_ += engine::Time::deltaTime();
  if (!firstCheck_ && waited_ < rankWaitTime) return;
  firstCheck_ = false;
  waited_ = 0;
  ShowNext();
}

void RankList::ShowNext() {
  if (rankQueue_.empty()) return;
  RankInfo info = rankQueue_.front();
  rankQueue_.pop_front();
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
  sequence.Join(engine::tween::Scale(*row, 1, 0.2f));
  if (info.name == kPlayerName) {
    sequence.AppendCallback([row = engine::Ref<engine::Transform>(row)] {
      if (!row) return;
      row->SetLocalScale({1, 1, 1});
      engine::tween::Scale(*row, 1.1f, 1).SetLoops(-1, engine::LoopType::Yoyo);
    });
  }
  sequences.push_back(sequence);
}

void RankList::OnDestroy() { rankQueue_.clear(); }

}  // namespace game

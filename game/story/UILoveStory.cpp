/*
 * Draws the player's progress along a path of episode nodes. Awake fills in the fixed parts of
 * each node from the story table, and each enabling then compares the player's level with the
 * level of each episode to mark nodes finished, growing or pulsing. Its tweens carry this
 * component as their owner, so disabling the screen ends them together. The continue button
 * restarts the game first and hides the screen shortly afterwards.
 */
#include "game/story/UILoveStory.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/Common.h"
#include "game/level/GameController.h"
#include "game/profile/UserModel.h"
#include "game/services/GameAd.h"
#include "game/story/StoryTables.h"

namespace game {

ENGINE_DEFINE_COMPONENT(UILoveStory)

namespace {

constexpr float kNodeIconSize = 100;
constexpr float kGrowTime = 0.5f;
constexpr float kPulseDelay = 0.75f;
constexpr float kPulseHalf = 0.5f;
constexpr float kPulseScale = 1.2f;

void SetChildActive(engine::Transform& node, const char* name, bool on) {
  if (engine::Transform* t = Common::seekChildByName(&node, name)) t->gameObject().SetActive(on);
}

}  // namespace

void UILoveStory::Awake() {
  pathTf = Common::seekChildByName(&transform(), "PathImage");
  if (engine::Transform* button = Common::seekChildByName(&transform(), "ContinueButton")) {
    continueButton_ = button->gameObject().GetComponent<engine::Button>();
    if (continueButton_) continueButton_->onClick.Connect(this, [this] { OnContinue(); });
  }
  FillNodes();
}

void UILoveStory::FillNodes() {
  if (!pathTf) return;
  const auto nodes = pathTf->children();
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    engine::Transform& node = *nodes[k];
    // The last child's x scale is the value that remains, and MarkProgress gives it to each node
    // it visits, so the nodes need to share one authored scale.
    levelScale = node.localScale().x;
    auto* label = node.gameObject().GetComponentInChildren<engine::Text>(true);
    if (!label) continue;
    const Table::StoryCfg* story = StoryTables::StoryById(static_cast<int>(k) + 1);
    // The label's grandparent holds the node's visuals; it is hidden when the table has no episode
    // for this position.
    engine::Transform* holder = label->transform().parent() ? label->transform().parent()->parent() : nullptr;
    if (holder) holder->gameObject().SetActive(story != nullptr);
    if (!story) continue;
    label->text = std::to_string(story->whenToShow);
    // An episode with an action shows that action's icon in place of its level number.
    if (story->actionBtn.empty()) continue;
    label->gameObject().SetActive(false);
    if (engine::Transform* icon = Common::seekChildByName(&node, "IconImage")) {
      icon->gameObject().SetActive(true);
      if (auto* image = icon->gameObject().GetComponent<engine::Image>())
        image->SetSprite(Common::LoadFromCatalogue<engine::Sprite>("Textures/" + story->actionBtn, true));
    }
    if (auto* rect = node.gameObject().GetComponent<engine::RectTransform>())
      rect->SetSizeDelta({kNodeIconSize, kNodeIconSize});
  }
}

void UILoveStory::OnEnable() { MarkProgress(); }

// With level 5 and episodes at 3, 5, 8 and 12, the first is shown finished, the second grows its
// finish mark from 0 to full size, the third pulses and the fourth just shows its level. The walk
// ends at the first inactive node or missing episode, so later nodes keep their state.
void UILoveStory::MarkProgress() {
  if (!pathTf) return;
  const int level = UserModel::Instance(gameObject().world()).LevelId();
  bool pulsing = false;
  const auto nodes = pathTf->children();
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    engine::Transform& node = *nodes[k];
    const Table::StoryCfg* story = StoryTables::StoryById(static_cast<int>(k) + 1);
    if (!node.gameObject().activeSelf() || !story) break;
    const int w = story->whenToShow;
    // A pulse or a growth cut short when the screen last hid leaves no odd size behind.
    node.SetLocalScale(engine::Vec3(levelScale));
    SetChildActive(node, "finishImage", level >= w);
    SetChildActive(node, "levelImage", level < w);
    if (engine::Transform* finish = Common::seekChildByName(&node, "finishImage")) {
      finish->SetLocalScale(engine::Vec3(w == level ? 0.0f : 1.0f));
      if (w == level) engine::tween::Scale(*finish, 1, kGrowTime).SetTarget(this);
    }
    // Only the first unfinished node pulses; the flag holds back the ones after it.
    if (level < w && !pulsing) {
      pulsing = true;
      engine::Ref<engine::Transform> t(&node);
      const float s = levelScale;
      // The wait has a sequence of its own, since inside the looping one it would repeat before
      // every pulse. The loop it starts has the same owner, so OnDisable ends whichever of the two
      // is running.
      engine::tween::NewSequence(this).AppendInterval(kPulseDelay).AppendCallback([this, t, s] {
        // The node may have been destroyed during the wait.
        if (!t) return;
        engine::tween::NewSequence(this)
            .Append(engine::tween::Scale(*t, {kPulseScale * s, kPulseScale * s, s}, kPulseHalf))
            .Append(engine::tween::Scale(*t, engine::Vec3(s), kPulseHalf))
            .SetLoops(-1, engine::LoopType::Restart);
      });
    }
  }
}

void UILoveStory::OnDisable() { engine::tween::Kill(this); }

void UILoveStory::OnContinue() {
  if (continueButton_) continueButton_->SetInteractable(false);
  engine::World& world = gameObject().world();
  if (GameController* gc = GameController::ins(world)) gc->RestartGame(true, false, false);
  // The level is read after the restart call, so the ad gets whatever level RestartGame leaves in
  // the user model.
  if (GameAd* ad = GameAd::Instance(world)) ad->OnShowInterstitialAd(UserModel::Instance(world).LevelId());
  Invoke(
      [this] {
        gameObject().SetActive(false);
        // The button was disabled to keep a second press from restarting again during the delay;
        // it must be usable when the screen next opens.
        if (continueButton_) continueButton_->SetInteractable(true);
      },
      0.1f);
}

}  // namespace game

// The special scene of an episode: the runner and the NPC stand ready, the action button pulses, and
// pressing it plays their joint action before the chat's continue button ends the episode.
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/common/Common.h"
#include "game/common/Split.h"
#include "game/runner/Player.h"
#include "game/story/StoryManager.h"

namespace game {
namespace {

constexpr float kPulseHalf = 1;       // seconds of each half of the button's pulse
constexpr float kActionFade = 0.25f;  // cross-fade into the joint action
// Seconds from the press to the continue button, so it appears 0.25 s after the cross-fade has
// ended.
constexpr float kContinueAfter = 0.5f;

// Accepts null so that the NPC and the runner can be passed unchecked. Both get the same
// actionIndex, which keeps their poses a matching pair.
void StandReady(engine::Animator* animator, float actionIndex) {
  if (!animator) return;
  animator->Play("storySpecialIdle");
  animator->SetFloat("actionIndex", actionIndex);
}

}  // namespace

void StoryManager::EnterSpecailScene(const Table::StoryCfg& cfg) {
  SetDirectionalLight(false);
  // The field reads "scene;npc" with the second part optional: "a;b" stages a with NPC b, while
  // "a" alone keeps the episode's NPC.
  const std::vector<std::string> parts = Split(cfg.specialScene, ';');
  engine::Transform* scene = parts.empty() ? nullptr : ChildOrInstance(parts[0]);
  Player* runner = Player::ins(gameObject().world());
  if (!scene || !runner) {
    // Nothing to act in: the episode goes on to its path screen.
    engine::Log::Error("story episode " + std::to_string(cfg.id) + ": no special scene '" + cfg.specialScene +
                       "'");
    // Counts the action as done, so the next OnChatFinished goes to the path screen instead of
    // coming back here.
    isShowAction = true;
    if (actionButton) actionButton->gameObject().SetActive(false);
    if (uiStoryChat) uiStoryChat->ShowContinueButton();
    return;
  }
  curSceneTf = scene;
  engine::Transform* start = nullptr;
  // A marker for the runner's current model wins: a model named "m" looks for "mainstart_m" first,
  // then for plain "mainstart".
  if (runner->fbxTf) start = Find(("mainstart_" + runner->fbxTf->gameObject().name()).c_str());
  if (!start) start = Find("mainstart");
  if (start) PlaceRunnerAt(*runner, *start);
  // OnWalkEnd hid the runner for the chat.
  runner->gameObject().SetActive(true);
  if (engine::Transform* camera = Find("Camera")) camera->gameObject().SetActive(true);
  scene->gameObject().SetActive(true);
  if (parts.size() > 1 && !parts[1].empty()) SwapNpc(parts[1]);
  // Checked after the swap, which leaves npcTf null when the second NPC is missing.
  if (npcTf) {
    if (engine::Transform* at = Find("otherstart"))
      npcTf->SetPositionAndRotation(at->position(), engine::math::LookRotation(at->forward()));
    npcTf->gameObject().SetActive(true);
  }
  StandReady(npcAnimator.get(), cfg.actionIndex);
  StandReady(runner->m_animation ? runner->m_animation->animator.get() : nullptr, cfg.actionIndex);
  if (actionButton) {
    auto* image = actionButton->gameObject().GetComponent<engine::Image>();
    if (image && !cfg.actionBtn.empty())
      image->SetSprite(Common::LoadFromCatalogue<engine::Sprite>("Textures/" + cfg.actionBtn, true));
    PulseActionButton();
  }
}

// Requires actionButton to be set; the caller checks it.
void StoryManager::PulseActionButton() {
  engine::Transform& t = actionButton->transform();
  // Ends an earlier pulse, and the scale reset below starts the new one from full size. Two
  // endless loops would otherwise fight over the same scale.
  engine::tween::Kill(this);
  t.SetLocalScale(engine::Vec3(1));
  engine::tween::NewSequence(this)
      .Append(engine::tween::Scale(t, {0.9f, 0.9f, 1}, kPulseHalf))
      .Append(engine::tween::Scale(t, engine::Vec3(1), kPulseHalf))
      .SetLoops(-1, engine::LoopType::Restart);
}

void StoryManager::ActionButtonListener() {
  Player* runner = Player::ins(gameObject().world());
  if (npcAnimator) npcAnimator->CrossFade("storySpecialAction", kActionFade);
  if (runner && runner->m_animation && runner->m_animation->animator)
    runner->m_animation->animator->CrossFade("storySpecialAction", kActionFade);
  // The pulse loops forever, so it has to be stopped by hand.
  engine::tween::Kill(this);
  if (actionButton) actionButton->gameObject().SetActive(false);
  Invoke(
      [this] {
        // Set before the continue button shows, so that the chat end it leads to takes the path
        // screen branch.
        isShowAction = true;
        if (uiStoryChat) uiStoryChat->ShowContinueButton();
      },
      kContinueAfter);
}

}  // namespace game

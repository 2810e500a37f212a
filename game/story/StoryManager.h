#pragma once
// Plays a story episode after the level that leads to it: the runner walks into the episode's staged
// scene towards its NPC, a chat runs, an optional special scene offers a joint action, and the
// love-story path ends it. Staged scenes and NPCs are made once below the manager (placed away from
// the track) and found again by name.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/boot/tables/StoryCfg.h"
#include "game/boot/tables/StoryChatCfg.h"
#include "game/level/LevelSeams.h"
#include "game/story/UILoveStory.h"
#include "game/story/UIStoryChat.h"

namespace engine {
class VirtualCamera;
}

namespace game {

class Player;

class StoryManager : public engine::Component, public StoryFlow {
  ENGINE_COMPONENT(StoryManager, engine::Component)
 public:
  static constexpr float kWalkTime = 3;
  static constexpr float kWalkOut = 2.5f;  // units straight ahead before the path bends to "mainend"

  engine::Ref<UIStoryChat> uiStoryChat;
  engine::Ref<UILoveStory> uiLoveStory;
  engine::Ref<engine::Button> actionButton;
  /// The NPC in use and its animator.
  engine::Ref<engine::Transform> npcTf;
  engine::Ref<engine::Animator> npcAnimator;
  /// The staged scene shown now.
  engine::Ref<engine::Transform> curSceneTf;
  /// The special action has been played in this episode.
  bool isShowAction = false;

  static StoryManager* ins();
  static StoryManager* ins(engine::World& world);
  static const std::vector<Table::StoryCfg>& GetStoryCfgs();
  static const Table::StoryCfg* GetStoryCfgById(int id);
  /// The first episode that plays at the profile's level id, or null.
  static const Table::StoryCfg* GetTriggerStory();
  static const Table::StoryChatCfg* GetStoryChatCfgById(int id);

  /// Starts the episode of the profile's level id; false (the level loads) when there is none or
  /// its staged scene or NPC is missing.
  bool CheckToExecuteStory() override;
  /// The episode's special scene: the runner and the NPC stand ready for the action button.
  void EnterSpecailScene(const Table::StoryCfg& cfg);
  /// The action button: both play the joint action, then the chat's continue button shows.
  void ActionButtonListener();

  void Awake() override;
  void OnDestroy() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("uiStoryChat", &StoryManager::uiStoryChat);
    f.Add("uiLoveStory", &StoryManager::uiLoveStory);
    f.Add("actionButton", &StoryManager::actionButton);
  }

 private:
  /// The manager's child named `address`, else an instance of that prefab under the manager, or null
  /// when there is no such asset. Found objects keep their active state; new ones start hidden.
  engine::Transform* ChildOrInstance(const std::string& address);
  /// The NPC named `address`, shown in place of the one in use; null when there is none.
  engine::Transform* SwapNpc(const std::string& address);
  void PlaceRunnerAt(Player& runner, const engine::Transform& at);
  void Walk(Player& runner, const engine::Transform& start, const engine::Transform& end);
  void OnWalkEnd();
  void OnChatFinished();
  void PulseActionButton();
  void SetDirectionalLight(bool on);
  engine::Transform* Find(const char* name) const;
  /// The level flow's follow rig, or null.
  engine::VirtualCamera* Rig() const;

  std::optional<Table::StoryCfg> cfg_;                              // the episode playing
  std::optional<std::pair<engine::Vec3, engine::Quat>> rigBefore_;  // the rig's pose at the finish
};

}  // namespace game

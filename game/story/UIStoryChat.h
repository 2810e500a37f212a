#pragma once
// The episode's chat: NPC lines typed into a speech bubble, the player's replies on two buttons, and
// a continue button. Each NPC line answers the reply chosen before it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/boot/tables/StoryCfg.h"
#include "game/boot/tables/StoryChatCfg.h"

namespace game {

class UIStoryChat : public engine::Component {
  ENGINE_COMPONENT(UIStoryChat, engine::Component)
 public:
  static constexpr int kContinueButton = 2;

  /// The first text below "ChatBubbleBig"; its parent is the bubble.
  engine::Ref<engine::Text> chatBubbleText;
  /// 0 and 1: the reply choices; 2: the continue button.
  std::vector<engine::Ref<engine::Button>> selectButtons;
  /// Typing time per character, seconds.
  float textPerTime = 0.02f;
  std::optional<Table::StoryCfg> executingStoryCfg;
  int executingStoryChatIndex = 0;
  /// The last reply chosen (the next NPC line answers it).
  int selectButtonIndex = 0;
  std::function<void()> finishListener;

  /// Shows the chat and plays `cfg`'s chat rows in order; `finish` runs after the last one.
  void StartStory(const Table::StoryCfg& cfg, std::function<void()> finish);
  /// A select button was pressed.
  void OnSelectButton(int index);
  /// Empties and hides the bubble and hides every select button.
  void Clear();
  /// Types `tips` into the bubble ("\n" as two characters breaks the line), then runs the next step.
  void ShowChatBubble(const std::string& tips);
  void ShowStoryChat(const Table::StoryChatCfg& chatCfg);
  /// Shows the next chat row of the episode, or runs the finish listener after the last.
  void CheckToExecuteStory();
  /// Shows only the continue button.
  void ShowContinueButton();
  /// The bubble is typing or has text up.
  bool IsBubbleShown() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("chatBubbleText", &UIStoryChat::chatBubbleText);
    f.Add("selectButtons", &UIStoryChat::selectButtons);
    f.Add("textPerTime", &UIStoryChat::textPerTime);
  }

 private:
  engine::GameObject* Bubble() const;
  void ShowButton(int index, const std::string* label);
};

}  // namespace game

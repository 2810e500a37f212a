/*
 * Plays an episode as a chain of chat rows, each step starting the next. CheckToExecuteStory takes
 * the next row and ShowStoryChat presents it: a typed line moves on by itself when its tween
 * sequence ends, while a player row waits until a button press calls OnSelectButton. The row index
 * and the last button index carry the state between steps. Clear cancels the pending sequence, so
 * an old step cannot advance a new one.
 */
#include "game/story/UIStoryChat.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/Utf8.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/common/Common.h"
#include "game/story/StoryTables.h"

namespace game {

ENGINE_DEFINE_COMPONENT(UIStoryChat)

namespace {

constexpr float kAfterTyped = 0.1f;  // the line stays a moment before the next step

// Counts code points, not bytes, so accented text types at the same pace as plain text: "é!" is
// three bytes in UTF-8 but counts as 2. A byte that does not decode counts as one character, which
// also keeps the loop moving.
std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    char32_t cp = 0;
    std::size_t n = 1;
    if (!engine::DecodeUtf8At(text, i, cp, n) || n == 0) n = 1;
    i += n;
  }
  return count;
}

std::string WithLineBreaks(std::string text) {
  // The search resumes just past the inserted break, which is one character where the escape was
  // two.
  for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
    text.replace(at, 2, "\n");
  }
  return text;
}

}  // namespace

void UIStoryChat::Awake() {
  if (!chatBubbleText) {
    if (engine::Transform* big = Common::seekChildByName(&transform(), "ChatBubbleBig"))
      chatBubbleText = big->gameObject().GetComponentInChildren<engine::Text>(true);
  }
  for (std::size_t i = 0; i < selectButtons.size(); ++i) {
    if (selectButtons[i])
      selectButtons[i]->onClick.Connect(this, [this, i] { OnSelectButton(static_cast<int>(i)); });
  }
}

void UIStoryChat::OnEnable() { Clear(); }

void UIStoryChat::OnDisable() {
  if (chatBubbleText) chatBubbleText->text.clear();
}

engine::GameObject* UIStoryChat::Bubble() const {
  engine::Transform* parent = chatBubbleText ? chatBubbleText->transform().parent() : nullptr;
  return parent ? &parent->gameObject() : nullptr;
}

void UIStoryChat::StartStory(const Table::StoryCfg& cfg, std::function<void()> finish) {
  gameObject().SetActive(true);
  executingStoryCfg = cfg;
  finishListener = std::move(finish);
  executingStoryChatIndex = 0;
  // An episode's first NPC line answers nothing of the episode before.
  selectButtonIndex = 0;
  // Activation runs OnEnable only if the chat was inactive; this call also covers an episode
  // started while another is still typing.
  Clear();
  CheckToExecuteStory();
}

void UIStoryChat::CheckToExecuteStory() {
  const std::vector<int>* group = executingStoryCfg ? executingStoryCfg->group() : nullptr;
  while (group && executingStoryChatIndex < static_cast<int>(group->size())) {
    // The index moves on before the row is shown, because ShowStoryChat calls back here for a row
    // without text and would otherwise meet the same row again. With ids 7, 99, 8 and no row 99,
    // the first call shows 7, the second 8, and the third finishes.
    const int id = (*group)[static_cast<std::size_t>(executingStoryChatIndex++)];
    if (const Table::StoryChatCfg* chat = StoryTables::ChatById(id)) {
      ShowStoryChat(*chat);
      return;
    }
    // A row the chat table lacks is passed over (the table check refuses it in shipped content).
  }
  if (finishListener) {
    // The listener may start another episode, which replaces finishListener; the copy keeps the
    // running function alive.
    auto finish = finishListener;
    finish();
  }
}

void UIStoryChat::ShowStoryChat(const Table::StoryChatCfg& chatCfg) {
  const std::vector<std::string>* text = chatCfg.text();
  if (!text || text->empty()) {
    CheckToExecuteStory();
    return;
  }
  if (chatCfg.talker != "player") {
    // The continue button stores index 2, so after it a row with two lines falls back to its first
    // line, as does any other index beyond the row's lines.
    const bool answered =
        selectButtonIndex >= 0 && static_cast<std::size_t>(selectButtonIndex) < text->size();
    ShowChatBubble((*text)[answered ? static_cast<std::size_t>(selectButtonIndex) : 0]);
  } else if ((*text)[0] == "Continue") {
    ShowContinueButton();
  } else {
    // A player row offers at most two replies; further texts are not shown. The bubble keeps the
    // line before it until a press clears it.
    ShowButton(0, &(*text)[0]);
    if (text->size() > 1) ShowButton(1, &(*text)[1]);
  }
}

void UIStoryChat::ShowChatBubble(const std::string& tips) {
  if (!chatBubbleText) {
    CheckToExecuteStory();
    return;
  }
  std::string line = WithLineBreaks(tips);
  if (engine::GameObject* bubble = Bubble()) bubble->SetActive(true);
  chatBubbleText->text.clear();
  // Counted after the escapes are replaced, so a line break costs one character. At 0.02 seconds
  // each, 25 characters take half a second.
  const float duration = textPerTime * static_cast<float>(CharacterCount(line));
  engine::tween::NewSequence(this)
      .Append(engine::tween::TypeText(*chatBubbleText, std::move(line), duration, true))
      .AppendInterval(kAfterTyped)
      .AppendCallback([this] { CheckToExecuteStory(); });
}

void UIStoryChat::ShowButton(int index, const std::string* label) {
  if (index < 0 || static_cast<std::size_t>(index) >= selectButtons.size() || !selectButtons[index]) return;
  engine::Button& button = *selectButtons[static_cast<std::size_t>(index)];
  if (label) {
    if (auto* text = button.gameObject().GetComponentInChildren<engine::Text>(true)) text->text = *label;
  }
  button.gameObject().SetActive(true);
}

void UIStoryChat::ShowContinueButton() { ShowButton(kContinueButton, nullptr); }

void UIStoryChat::OnSelectButton(int index) {
  Clear();
  // Stored before the next step, since ShowStoryChat reads it to pick the answering line.
  selectButtonIndex = index;
  CheckToExecuteStory();
}

void UIStoryChat::Clear() {
  // Typing stops before the text is emptied, or the tween could write into it again.
  engine::tween::Kill(this);
  if (chatBubbleText) chatBubbleText->text.clear();
  if (engine::GameObject* bubble = Bubble()) bubble->SetActive(false);
  for (auto& button : selectButtons) {
    if (button) button->gameObject().SetActive(false);
  }
}

bool UIStoryChat::IsBubbleShown() const {
  const engine::GameObject* bubble = Bubble();
  return bubble && bubble->activeInHierarchy();
}

}  // namespace game

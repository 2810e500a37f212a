#pragma once
// The in-level HUD: the level caption, the floating number tips and the coin pay-out.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/GoldInfo.h"

namespace game {

class GameUI : public engine::Component {
  ENGINE_COMPONENT(GameUI, engine::Component)

 public:
  engine::Ref<engine::Button> startButton;
  engine::Ref<engine::Text> LevelText;
  /// The tip label template (a text with an outline), instantiated under the HUD.
  engine::Ref<engine::GameObject> tipsTextTemplate;
  std::map<int, engine::Ref<engine::Text>> displayTipsTextDict;
  std::vector<GoldInfo> goldCfg = {{0.6f, {-29.72f, 47.16f}},
                                   {0.59f, {60.72f, 30.16f}},
                                   {0.59f, {-40.72f, -37.16f}},
                                   {0.65f, {10.72f, 37.16f}},
                                   {0.54f, {49.58f, -20.36f}}};
  engine::Sequence goldSeq;

  /// Whether a coin flight of `coins` coins paying `goldCount` pays on arrival number `arrival`: the
  /// second coin (the first when one gold is paid, or when the flight has one coin only).
  static bool PaysOnArrival(int arrival, int goldCount, int coins);
  /// The caption for a profile level id: "关卡" + (id + 1).
  static std::string LevelCaption(int levelId);

  /// A tip showing `text` at screen point `pos` that rises by `moveOffsetY` in `moveTime` after
  /// `moveDelay` and fades out. A non-zero `dictKey` replaces the previous tip of that key, adding
  /// the two numbers when `isAutoSum` and the old tip is still near its start.
  void ShowTips(const std::string& text, engine::Vec2 pos, engine::Color textColor,
                engine::Color outlineColor, engine::Vec2 outline, float moveOffsetY, int fontSize,
                float moveTime, float moveDelay, int dictKey, bool isAutoSum);
  /// Pays `goldCount` gold with a coin flight from world point `posStart` to the gold counter; the
  /// gold is credited on the second arriving coin (the first when `goldCount` is 1).
  void GainGoldWithFlyEffect(int goldCount, engine::Vec3 posStart, const std::vector<GoldInfo>& layout,
                             float goldScale);
  /// The same with the HUD's own five-coin layout.
  void GainGoldWithFlyEffect(int goldCount, engine::Vec3 posStart, float goldScale);
  /// Keeps a name label over a character, shrinking with its distance relative to the runner's.
  void UpdateNameTextPosition(engine::Text& nameText, engine::Vec3 worldPos);

  void Start() override;
  void OnDestroy() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("startButton", &GameUI::startButton);
    f.Add("LevelText", &GameUI::LevelText);
    f.Add("tipsTextTemplate", &GameUI::tipsTextTemplate);
  }

 private:
  void PulseGoldIcon(engine::Transform& icon);
  static bool SumTexts(const std::string& a, const std::string& b, std::string& sum);
};

}  // namespace game

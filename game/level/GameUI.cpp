/*
 * Runs the in-level HUD: the caption and popups when a level starts, floating number tips, coin
 * flights that pay gold, and name labels kept over characters. A coin flight carries a callback
 * that runs per arriving coin; one chosen arrival credits the whole amount through UserModel, and
 * arrivals also pulse the gold icon while the HUD lives. Tips with a key share
 * displayTipsTextDict, so a new one can absorb and replace the old. Pulses share goldSeq, which
 * lets one run at a time and is killed with the HUD.
 */
#include "game/level/GameUI.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiTweens.h"
#include "game/boot/LoadManager.h"
#include "game/common/Common.h"
#include "game/level/FindSeam.h"
#include "game/level/GameController.h"
#include "game/level/LevelSeams.h"
#include "game/profile/DataManager.h"
#include "game/profile/UserModel.h"

namespace game {

ENGINE_DEFINE_COMPONENT(GameUI)

bool GameUI::PaysOnArrival(int arrival, int goldCount, int coins) {
  // A one-coin flight has no second arrival; paying on it would lose the gold.
  return arrival == std::max(0, std::min({1, goldCount - 1, coins - 1}));
}

// Profile ids count from 0, so id 0 is captioned as level 1.
std::string GameUI::LevelCaption(int levelId) { return "关卡" + std::to_string(levelId + 1); }

void GameUI::Start() {
  if (LevelText) LevelText->text = LevelCaption(UserModel::Instance(gameObject().world()).LevelId());
  if (startButton) startButton->gameObject().SetActive(false);
  auto* popups = FindSeam<PopupFlow>(gameObject().world());
  if (popups) popups->Init();
  // The popup check follows Init and is skipped for profile level 0. The fallback "Default"
  // differs from "Open", so without a configured "Sign" value it stays off.
  if (popups && UserModel::Instance(gameObject().world()).LevelId() > 0 &&
      LoadManager::GetABTestValueByKey("Sign", "Default") == "Open") {
    popups->CheckPopView();
  }
}

void GameUI::OnDestroy() {
  if (goldSeq.active()) goldSeq.Kill();
}

// Adds two tip texts as whole integers, and leaves `sum` untouched when either is not one. "+5"
// and "-8" give "-3", "+5" and "+3" give "+8", while "5 gold" is refused because the parse must
// reach the end of the string.
bool GameUI::SumTexts(const std::string& a, const std::string& b, std::string& sum) {
  auto parse = [](const std::string& s, int& out) {
    const char* first = s.data();
    // from_chars accepts a minus sign but no plus, so the plus is stepped over by hand.
    if (!s.empty() && s[0] == '+') ++first;
    auto [end, ec] = std::from_chars(first, s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
  };
  int x = 0, y = 0;
  if (!parse(a, x) || !parse(b, y)) return false;
  int total = x + y;
  sum = (total >= 0 ? "+" : "") + std::to_string(total);
  return true;
}

void GameUI::ShowTips(const std::string& text, engine::Vec2 pos, engine::Color textColor,
                      engine::Color outlineColor, engine::Vec2 outline, float moveOffsetY, int fontSize,
                      float moveTime, float moveDelay, int dictKey, bool isAutoSum) {
  if (!tipsTextTemplate) return;
  engine::GameObject* tip = gameObject().world().Instantiate(*tipsTextTemplate, &transform());
  tip->SetActive(true);
  auto* label = tip->GetComponent<engine::Text>();
  if (!label) {
    gameObject().world().Destroy(tip);
    return;
  }
  if (auto* o = tip->GetComponent<engine::Outline>()) {
    o->effectColor = outlineColor;
    o->effectDistance = outline;
  }
  label->text = text;
  label->color = textColor;
  // Scales the label's box with its font: a template at size 30 shown at 60 doubles in width and
  // height. This has to come before fontSize is overwritten below, or the ratio would be 1.
  if (auto* rt = tip->GetComponent<engine::RectTransform>(); rt && label->fontSize > 0) {
    rt->SetSizeDelta(rt->sizeDelta() * (static_cast<float>(fontSize) / static_cast<float>(label->fontSize)));
  }
  label->fontSize = fontSize;
  engine::Transform& tt = tip->transform();
  engine::Vec3 local = transform().InverseTransformPoint({pos.x, pos.y, 0});
  tt.SetLocalPosition({local.x, local.y, 0});
  engine::tween::LocalMoveY(tt, local.y + moveOffsetY, moveTime, true).SetDelay(moveDelay);
  engine::Ref<engine::GameObject> self(tip);
  // The fade fills the second half of the rise and ends with it: for moveTime 1 and moveDelay 0.2
  // it runs from 0.7 to 1.2 seconds.
  engine::tween::Fade(*label, 0, moveTime / 2).SetDelay(moveTime / 2 + moveDelay).OnComplete([self, dictKey] {
    // A keyed tip stays, invisible, until the next tip of its key replaces it.
    if (dictKey == 0 && self.alive()) self->world().Destroy(self.get());
  });
  if (dictKey == 0) return;
  auto it = displayTipsTextDict.find(dictKey);
  if (it != displayTipsTextDict.end()) {
    if (engine::Text* old = it->second.get(); old && !old->isDestroying()) {
      float apart = std::abs(old->transform().localPosition().y - tt.localPosition().y);
      std::string sum;
      // Only tips close in height are summed, the limit being the smaller of the rise and 60. With
      // a rise of 100 from the same start, an old tip 40 units up is added in, while one 70 units
      // up is just replaced.
      if (isAutoSum && std::min(std::abs(moveOffsetY), 60.0f) > apart &&
          SumTexts(old->text, label->text, sum)) {
        label->text = sum;
      }
      engine::tween::KillAllOn(old->gameObject());
      gameObject().world().Destroy(&old->gameObject());
    }
    // The entry goes even when its label has already died, so the key is free for the new tip.
    displayTipsTextDict.erase(it);
  }
  displayTipsTextDict[dictKey] = label;
}

void GameUI::GainGoldWithFlyEffect(int goldCount, engine::Vec3 posStart, float goldScale) {
  GainGoldWithFlyEffect(goldCount, posStart, goldCfg, goldScale);
}

void GameUI::GainGoldWithFlyEffect(int goldCount, engine::Vec3 posStart, const std::vector<GoldInfo>& layout,
                                   float goldScale) {
  engine::Transform* parent = transform().parent();
  engine::Transform* icon =
      Common::seekChildByName(Common::seekChildByName(parent, "UserPanel"), "GoldImage");
  if (!parent || !icon) {
    engine::Log::Error("GameUI '" + engine::ObjectPath(gameObject()) +
                       "': no 'UserPanel'/'GoldImage' beside it for " + std::to_string(goldCount) +
                       " gold to fly to; none is paid");
    return;
  }
  auto* iconImage = icon->gameObject().GetComponent<engine::Image>();
  // The coins take the sprite name of the counter's own icon, so they match it; "ui_dollar" is
  // used when the icon has no sprite.
  std::string coin = iconImage && iconImage->sprite() ? iconImage->sprite()->name() : "ui_dollar";
  engine::Vec3 target = transform().InverseTransformPoint(icon->position());
  engine::Vec3 start{0};
  if (engine::Camera* camera = engine::Camera::main()) {
    engine::Vec3 screen = camera->WorldToScreenPoint(posStart);
    start = parent->InverseTransformPoint({screen.x, screen.y, 0});
  }
  engine::Ref<GameUI> self(this);
  engine::Ref<engine::Transform> iconRef(icon);
  int coins = static_cast<int>(layout.size());
  // The coins fly in this world, so it outlives them; the HUD may not.
  auto pay = [self, iconRef, goldCount, coins, world = &gameObject().world()](int arrival) {
    // Arrivals count from 0. For 10 gold over five coins min(1, 9, 4) is 1, so the second coin
    // pays all 10; for 1 gold the result is 0 and the first coin pays.
    if (goldCount > 0 && PaysOnArrival(arrival, goldCount, coins)) {
      UserModel::Instance(*world).AddGold(goldCount);
      DataManager::counters().levelGainGold += 1;
    }
    // Only the pulse depends on the HUD and icon being alive; the credit above is made without
    // them.
    if (self && iconRef) self->PulseGoldIcon(*iconRef);
  };
  Common::playGoldFlyEffect(start, target, coin, parent, pay, goldScale * 0.24499999f, &layout, true, 0);
}

void GameUI::PulseGoldIcon(engine::Transform& icon) {
  // Coins landing during a pulse do not start another, so the two 0.05 second scalings never
  // overlap on the icon.
  if (goldSeq.active()) return;
  engine::Ref<GameUI> self(this);
  goldSeq = engine::tween::NewSequence(this)
                .Append(engine::tween::Scale(icon, 0.6f, 0.05f))
                .Append(engine::tween::Scale(icon, 0.5f, 0.05f))
                .AppendCallback([self] {
                  // Letting go of the finished sequence makes room for the next arrival's pulse.
                  if (self) self->goldSeq = engine::Sequence();
                });
}

void GameUI::UpdateNameTextPosition(engine::Text& nameText, engine::Vec3 worldPos) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  engine::Vec3 screen = camera->WorldToScreenPoint(worldPos);
  nameText.transform().SetPosition({screen.x, screen.y, 0});
  engine::Vec3 eye = camera->transform().position();
  float toLabel = glm::length(worldPos - eye);
  LevelRunner* runner = GameController::ins(gameObject().world())
                            ? GameController::ins(gameObject().world())->runner()
                            : nullptr;
  // Without a runner both distances are equal, which leaves the label at scale 1.
  float toRunner = runner ? glm::length(runner->RunnerTransform().position() - eye) : toLabel;
  // With the runner 10 units from the camera, a label 20 away gets scale 0.5 and one 5 away gets
  // 2. A label exactly at the camera would divide by zero and takes 1 instead.
  float scale = toLabel > 0 ? toRunner / toLabel : 1;
  nameText.transform().SetLocalScale({scale, scale, scale});
}

}  // namespace game

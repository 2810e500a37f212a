#pragma once
// The win settlement: advances the level as soon as it shows, shows the level's gold and total, rolls
// the ranking board, fills the unlock bar, and pays the total through a coin flight (plain, or
// multiplied by a rewarded ad) before the game continues.
#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class ADBtnGroup;
class RankBoard;

class Settle : public engine::Component {
  ENGINE_COMPONENT(Settle, engine::Component)
 public:
  /// The coin arrival (from 0) that pays the total; the panel continues when the last coin lands.
  static constexpr int kCreditCoin = 1;

  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> goldText;
  engine::Ref<engine::Text> totalGoldText;
  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::Image> flagImage;
  engine::Ref<engine::Image> goldImage;
  /// When set, replaces the main mode's continuation (and the level is not advanced).
  std::function<void()> nextButtonListener;
  engine::Sequence seq;
  engine::Sequence seq2;

  int TotalGold() const { return cur_totalGold; }
  /// Whether a path has paid (or is paying) the total.
  bool IsPaying() const { return paying_; }
  /// Plain coin flight from `image` to the panel's gold counter; pays `total` on the second arrival.
  void PlayGoldFlyEffect(engine::Image& image);

  void Start() override;
  void OnDestroy() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("levelText", &Settle::levelText);
    f.Add("goldText", &Settle::goldText);
    f.Add("totalGoldText", &Settle::totalGoldText);
    f.Add("nextButton", &Settle::nextButton);
    f.Add("flagImage", &Settle::flagImage);
    f.Add("goldImage", &Settle::goldImage);
  }

 protected:
  /// Fills the panel and starts its entrance.
  virtual void Show();
  /// Shows the total (cur_totalGold) and wires the ways out: the ad group's buttons and the next
  /// button's look and click. True when the panel has the ad group.
  bool ShowWaysOut();
  /// The title drops in, the board rolls for the total after `rollWait`; without an ad group the next
  /// button then comes in and the flag starts pulsing.
  void StartEntrance(RankBoard* rank, float rollWait, bool hasAdGroup);
  /// The panel's own image fades in.
  void FadeIn();
  /// Brings the next button in: centred, growing from 0.2.
  void ShowNextButton();
  /// The first ad group below the panel, or null.
  ADBtnGroup* FindAdGroup(const char* name) const;
  void DestroyPanel();
  /// Claims the single payment of this panel; false when a path has taken it already.
  bool BeginPaying();

  int cur_totalGold = 0;

 private:
  void FillUnlockBar(RankBoard* rank, float& rollWait);
  void OnNext();
  void OnMultiplied(ADBtnGroup& group);
  void OnDeclined(ADBtnGroup& group);
  /// Flies `total` from a world point to the gold counter (see kCreditCoin).
  void FlyFromWorld(engine::Transform* from, const engine::Image* look, int total, float otherScale);
  /// A coin listener that pays `total` on kCreditCoin, and one that continues when the last coin lands.
  std::function<void(int)> CreditOnArrival(int total);
  std::function<void()> ContinueOnLanding();
  /// Pays `total` once.
  void Credit(int total);
  void Continue();
  engine::Transform* CounterImage() const;

  bool paying_ = false;
  bool credited_ = false;
  bool continued_ = false;
};

}  // namespace game

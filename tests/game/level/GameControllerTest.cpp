// The level cycle of the main scene, played headless with a stand-in runner.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/common/Common.h"
#include "game/level/GameUI.h"
#include "game/level/Level.h"
#include "game/level/LevelBar.h"
#include "tests/game/level/LevelFixture.h"

namespace leveltest {

/// An unlock bar that records the skin it shows and closes when the test says so.
class StandInUnlockBar : public engine::Component, public game::UnlockBarScreen {
  // Needs the matching definition below, at global scope. Together they let a prefab name this
  // type once a test has registered it.
  ENGINE_COMPONENT(StandInUnlockBar, engine::Component)

 public:
  std::string skinModel;
  // The controller's callback is kept and not called, so the test decides when the bar closes and
  // can look at the screen while it is open.
  std::function<void()> onClose;
  void SetSkinBar(const Table::SkinInfoCfg& skin, std::function<void()> close) override {
    skinModel = skin.model;
    onClose = std::move(close);
  }
};

}  // namespace leveltest

// Stands outside the namespace and therefore uses the qualified name.
ENGINE_DEFINE_COMPONENT(leveltest::StandInUnlockBar)

namespace {

using game::Common;
using game::GameController;
using GameState = game::GameController::GameState;
using testing_support::LogCapture;

// A screen with a RectTransform and no screen component. That is enough to see whether it was
// opened, and it also serves as a bar template that lacks its own component.
constexpr const char* kPanel = R"({"name": "%s", "components": [{"type": "RectTransform"}]})";

std::string Panel(const std::string& name) {
  std::string text = kPanel;
  // A plain text replacement of the two characters %s; no formatting function is involved.
  text.replace(text.find("%s"), 2, name);
  return text;
}

class GameControllerTest : public leveltest::LevelFixture {
 protected:
  engine::GameObject* Under(engine::Transform* parent, const std::string& name) {
    // An instantiated prefab has "(Clone)" after its name, while an object placed in the scene
    // does not, so both forms are tried.
    for (const std::string& n : {name, name + "(Clone)"}) {
      engine::Transform* t = Common::seekChildByName(parent, n);
      // An object marked for destruction can still be in the tree, and a screen that is on its way
      // out must not count as open.
      if (t && !t->gameObject().isDestroying()) return &t->gameObject();
    }
    return nullptr;
  }
  std::string Caption(GameController* c) { return c->gameUI->LevelText->text; }
};

TEST_F(GameControllerTest, LevelLoadsAndWaitsForTheFirstTouch) {
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetState(), GameState::None);
  ASSERT_TRUE(c->levelCur);
  EXPECT_EQ(c->levelCur->levelCfg->id, 1);
  EXPECT_EQ(&c->levelCur->transform().parent()->gameObject(), &c->buildingsNode->gameObject());
  EXPECT_EQ(Caption(c), "关卡1");
  EXPECT_FALSE(c->LoadingText->gameObject().activeSelf());
  EXPECT_TRUE(runner->gameObject().activeSelf());
  EXPECT_EQ(runner->transform().position(), engine::Vec3(0, 1, 0));
  EXPECT_EQ(c->virtualCamera->follow.get(), &runner->transform());
  // Waiting: nothing moves on without a touch.
  RunFor(2);
  EXPECT_EQ(c->GetState(), GameState::None);
  // The runner waits along with the controller; two seconds without a touch start neither.
  EXPECT_EQ(runner->state, leveltest::StandInRunner::State::None);
}

TEST_F(GameControllerTest, LevelBarAndNameLabelsFollowTheProfileAndTheRunner) {
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->levelBar->levelTexts.size(), 5u);
  // Five labels run from 2 to 10, so each bar stands for two levels.
  EXPECT_EQ(c->levelBar->levelTexts[0]->text, "2");
  EXPECT_EQ(c->levelBar->levelTexts[4]->text, "10");
  ASSERT_NE(c->levelBar->startImage->sprite(), nullptr);
  EXPECT_EQ(c->levelBar->startImage->sprite()->name(), "levelicon_park");
  EXPECT_EQ(c->levelBar->toImage->sprite()->name(), "levelicon_beach") << "row 11 is a beach level";
  game::UserModel::Instance().SetLevelId(3);
  c->levelBar->UpdateUI();
  EXPECT_EQ(c->levelBar->bars[0]->fillAmount(), 1);
  // Three finished levels fill the first bar with two and the second with one of its two, which is
  // 0.5. The third stays empty.
  EXPECT_EQ(c->levelBar->bars[1]->fillAmount(), 0.5f);
  EXPECT_EQ(c->levelBar->bars[2]->fillAmount(), 0);

  // A label twice as far from the camera as the runner shows at half size.
  engine::GameObject* labelObject = world.Make("Name", &c->canvas->gameObject());
  auto* label = labelObject->AddComponent<engine::Text>();
  engine::Vec3 eye = engine::Camera::main()->transform().position();
  engine::Vec3 runnerPos = runner->transform().position();
  // Doubling the vector from the eye keeps the point on the same line of sight, so only its
  // distance changes.
  engine::Vec3 far = eye + (runnerPos - eye) * 2.0f;
  c->gameUI->UpdateNameTextPosition(*label, far);
  // The scale is the runner's distance divided by the label's: 1 / 2 = 0.5.
  EXPECT_NEAR(labelObject->transform().localScale().x, 0.5f, 1e-3f);
  engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(far);
  EXPECT_NEAR(labelObject->transform().position().x, screen.x, 1e-2f);
}

TEST_F(GameControllerTest, FirstTouchOutsideTheUiStartsTheRunAndResetsTheGoldCounters) {
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  // Values that differ from the reset ones, so that a counter the start forgets to reset shows up
  // below.
  game::DataManager::counters().goldMult = 3;
  game::DataManager::counters().levelGainGold = 7;
  game::DataManager::counters().levelWaitToGainGold = 100;
  // On the skin button (right column, upper button): the UI takes it.
  engine::Transform* skin = Common::seekChildByName(c->btnNodeTf.get(), "SkinButton");
  engine::Vec3 onButton = skin->position();
  Tap(onButton.x, onButton.y);
  EXPECT_EQ(c->GetState(), GameState::None);
  // The tap on the button started no run, so the counters are untouched as well.
  EXPECT_EQ(game::DataManager::counters().levelGainGold, 7);
  // It opened the skin screen, which covers the track until it is left.
  ASSERT_TRUE(c->unlockSkin && c->unlockSkin->activeSelf());
  // While it is open the skin screen would take the next tap too.
  c->unlockSkin->SetActive(false);
  Tap(150, 450);
  EXPECT_EQ(c->GetState(), GameState::Gaming);
  // The multiplier goes back to 1, the neutral factor, while the two sums go back to 0.
  EXPECT_EQ(game::DataManager::counters().goldMult, 1);
  EXPECT_EQ(game::DataManager::counters().levelGainGold, 0);
  EXPECT_EQ(game::DataManager::counters().levelWaitToGainGold, 0);
  EXPECT_TRUE(c->ExitButton->gameObject().activeSelf());
  EXPECT_FALSE(c->PrivacyButton->gameObject().activeSelf());
}

TEST_F(GameControllerTest, WinOpensTheSettlementThreeSecondsLaterAndPrebuildsTheNextLevel) {
  // A bar template without its screen component: the settlement follows directly.
  Write("UI/UnlockPropBar.prefab", Panel("UnlockBar"));
  Write("UI/SettlePanel.prefab", Panel("Settle"));
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  Tap(150, 450);
  runner->Win();
  world.Step();
  EXPECT_EQ(c->GetState(), GameState::End);
  // The next level is begun as soon as the win is seen, so that the three seconds before the
  // settlement hide its assembly.
  ASSERT_TRUE(c->levelPreObj);
  EXPECT_EQ(runner->sounds, std::vector<int>{11});
  RunFor(2.9f);
  EXPECT_EQ(Under(c->canvas.get(), "Settle"), nullptr);
  // 2.9 + 0.2 = 3.1 s, just past the delay.
  RunFor(0.2f);
  EXPECT_NE(Under(c->canvas.get(), "Settle"), nullptr);
  EXPECT_FALSE(engine::tween::IsTweening(c)) << "the end-of-run sequence has run out";
  // The object exists from the start of the prebuild, but its Level can be relied on only later,
  // so the component is looked up after the wait.
  auto* pre = c->levelPreObj->GetComponent<game::Level>();
  ASSERT_NE(pre, nullptr) << "the next level has finished assembling by now";
  EXPECT_EQ(pre->levelCfg->id, 2);
  auto finished = services().events().Find("publisher", "LevelCompleted");
  ASSERT_FALSE(finished.empty());
}

TEST_F(GameControllerTest, WinOnALevelWithARewardSceneDoesNotPrebuild) {
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  // The row is copied, changed and put back into this level only; the level table keeps its own.
  Table::LevelCfg row = *c->levelCur->levelCfg;
  row.rewardScene = "VCScene";
  c->levelCur->levelCfg = row;
  Tap(150, 450);
  runner->Win();
  world.Step();
  EXPECT_EQ(c->GetState(), GameState::End);
  // A reward scene comes next instead of a level, so a prebuilt one would have no use.
  EXPECT_FALSE(c->levelPreObj);
}

TEST_F(GameControllerTest, DeathOpensTheFailurePanelOneSecondLaterAndPrebuildsTheSameLevel) {
  Write("UI/FailPanel.prefab", Panel("Fail"));
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  Tap(150, 450);
  runner->Die();
  world.Step();
  EXPECT_EQ(c->GetState(), GameState::End);
  RunFor(0.9f);
  EXPECT_EQ(Under(c->canvas.get(), "Fail"), nullptr);
  // 0.9 + 0.2 = 1.1 s, just past the delay of one second after a death.
  RunFor(0.2f);
  EXPECT_NE(Under(c->canvas.get(), "Fail"), nullptr);
  ASSERT_TRUE(c->levelPreObj);
  auto* pre = c->levelPreObj->GetComponent<game::Level>();
  ASSERT_NE(pre, nullptr);
  EXPECT_EQ(pre->levelCfg->id, 1);
  // Another try swaps the fresh copy in at once.
  engine::GameObject* fresh = c->levelPreObj.get();
  c->RestartGame(false, true, false);
  EXPECT_EQ(c->GetState(), GameState::Loading);
  // The prebuilt copy is complete by now, so two steps take the controller from Loading back to
  // waiting.
  world.Step(2);
  EXPECT_EQ(c->GetState(), GameState::None);
  EXPECT_EQ(&c->levelCur->gameObject(), fresh);
}

TEST_F(GameControllerTest, MissingScreensAreSkipped) {
  // No settlement, no unlock bar, no failure panel in this build: the run still ends cleanly, and each
  // screen it could not show is named once.
  for (const char* panel : {"UI/SettlePanel.prefab", "UI/UnlockPropBar.prefab", "UI/FailPanel.prefab"})
    std::filesystem::remove(root + "/" + panel);
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  // Makes sure the win has a skin to offer. Without one the unlock bar would not be asked for, and
  // its error would not appear.
  ASSERT_TRUE(c->GetNextLevelUnlockSkin().has_value()) << "a level skin unlocks within ten levels";
  LogCapture log;
  Tap(150, 450);
  runner->Win();
  RunFor(3.2f);
  EXPECT_EQ(c->GetState(), GameState::End);
  EXPECT_FALSE(engine::tween::IsTweening(c)) << "the end-of-run sequence has run out";
  // Comparing the whole list proves that each screen is named once and in the order it was wanted.
  // The failure panel is absent too, but a win does not ask for it.
  EXPECT_EQ(log.errors(),
            (std::vector<std::string>{
                "GameController: no screen 'UI/UnlockPropBar.prefab' in the catalogue; it is not shown",
                "GameController: no screen 'UI/SettlePanel.prefab' in the catalogue; it is not shown"}));
}

TEST_F(GameControllerTest, UnlockBarComesBeforeTheSettlementWhenPresent) {
  // The type must be registered before the template that names it is loaded.
  engine::TypeRegistry::Global().Add<leveltest::StandInUnlockBar>();
  Write("UI/UnlockPropBar.prefab",
        R"({"name": "UnlockBar", "components": [{"type": "RectTransform"}, {"type": "StandInUnlockBar"}]})");
  Write("UI/SettlePanel.prefab", Panel("Settle"));
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  // Read before the win, so the bar can be compared with the skin that was due at that moment.
  std::optional<Table::SkinInfoCfg> skin = c->GetNextLevelUnlockSkin();
  ASSERT_TRUE(skin.has_value()) << "a level skin unlocks within ten levels";
  Tap(150, 450);
  runner->Win();
  RunFor(3.2f);
  engine::GameObject* bar = Under(c->canvas.get(), "UnlockBar");
  ASSERT_NE(bar, nullptr) << "the bar opens first";
  auto* shown = bar->GetComponent<leveltest::StandInUnlockBar>();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->skinModel, skin->model);
  EXPECT_EQ(Under(c->canvas.get(), "Settle"), nullptr) << "the settlement waits for the bar to close";
  // No timer closes the bar; two more seconds change nothing.
  RunFor(2);
  EXPECT_EQ(Under(c->canvas.get(), "Settle"), nullptr);
  ASSERT_TRUE(shown->onClose);
  // The settlement opens within this call, since no step is run before it is looked for.
  shown->onClose();
  EXPECT_NE(Under(c->canvas.get(), "Settle"), nullptr) << "closing the bar opens the settlement";
}

TEST_F(GameControllerTest, ABarTemplateWithoutItsScreenIsNamedAndTheSettlementFollows) {
  Write("UI/UnlockPropBar.prefab", Panel("UnlockBar"));
  Write("UI/SettlePanel.prefab", Panel("Settle"));
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  LogCapture log;
  Tap(150, 450);
  runner->Win();
  RunFor(3.2f);
  EXPECT_NE(Under(c->canvas.get(), "Settle"), nullptr) << "the settlement follows at once";
  // The bar's template exists but holds no component that can show the skin or report its closing.
  // Waiting for it would hold the settlement back for good, so the error is logged and the
  // sequence goes on.
  EXPECT_TRUE(log.HasError("screen 'UI/UnlockPropBar' has no unlock bar (UnlockBarScreen)"))
      << (log.errors().empty() ? "no error" : log.errors().front());
}

TEST_F(GameControllerTest, FinishScoreIsTheBareShareOfTheBodyInFurUnits) {
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  struct Case {
    float furPer;
    int score;
  };
  // 45 units make a body: 0.2 of it in fur leaves 36 bare; halves round away from zero.
  for (Case k : {Case{0.2f, 36}, Case{0, 45}, Case{1, 0}, Case{0.5f, 23}, Case{1.3f, 0}, Case{-0.2f, 45}}) {
    // The score is 45 x (1 - fur), with the fraction held between 0 and 1. 0.5 gives 22.5 and so
    // 23; 1.3 gives 0 and not a negative score; -0.2 gives 45 and not 54.
    runner->furPer = k.furPer;
    EXPECT_EQ(c->FinishScore(), k.score) << "fur fraction " << k.furPer;
  }
  runner->furPer = 0.6f;
  Tap(150, 450);
  runner->Win();
  world.Step();
  auto finished = services().events().Find("publisher", "LevelCompleted");
  ASSERT_EQ(finished.size(), 1u);
  // 45 x (1 - 0.6) = 18.
  EXPECT_EQ(finished[0]["score"], 18) << "the finish reports it";
}

TEST_F(GameControllerTest, AMissingSkinScreenLeavesTheFollowCameraOn) {
  // The skin button, the bar's skin offer and a sign-in skin all end in ShowSkinUI; with no skin screen
  // the camera must stay on the runner.
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->unlockSkin);
  world.world().Destroy(c->unlockSkin.get());
  // Destruction takes effect with the step, so the controller's reference is empty only after it.
  world.Step(1);
  ASSERT_TRUE(c->virtualCamera && c->mainCamera);
  // Set by hand as if a skin had been asked for. It must be cleared even though no screen opens,
  // or the request would stay pending.
  GameController::Requests(world.world()).isOpenSkinUI = true;
  LogCapture log;
  c->ShowSkinUI(3);
  RunFor(0.5f);
  EXPECT_TRUE(c->virtualCamera->enabled());
  EXPECT_FALSE(GameController::Requests(world.world()).isOpenSkinUI) << "the request is used up";
  // Other warnings may be logged as well, so one matching line is enough.
  bool warned = false;
  for (const std::string& line : log.warnings())
    warned = warned || line.find("no skin screen ('UnlockSkin'") != std::string::npos;
  EXPECT_TRUE(warned) << "a warning names the missing screen";
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(GameControllerTest, RestartAfterAWinSwapsInTheNextLevel) {
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  Tap(150, 450);
  runner->Win();
  RunFor(3.2f);
  game::UserModel::Instance().SetLevelId(1);  // what the settlement does
  // Counted from here, because the runner may have been set up before; the restart has to add at
  // least one.
  int reinits = runner->reinits;
  c->RestartGame(true, true, true);
  EXPECT_EQ(c->GetState(), GameState::Loading);
  EXPECT_GT(runner->reinits, reinits);
  EXPECT_TRUE(c->LoadingText->gameObject().activeSelf());
  EXPECT_EQ(Caption(c), "关卡2");
  // Assembling takes several steps. The limit of 60 makes a level that never gets ready fail the
  // test instead of hanging it.
  for (int i = 0; i < 60 && c->GetState() != GameState::None; ++i) world.Step();
  EXPECT_EQ(c->GetState(), GameState::None);
  EXPECT_EQ(c->levelCur->levelCfg->id, 2);
  int levels = 0;
  // The level just left may still be in the tree while it is being destroyed, so only the living
  // ones are counted. Exactly one may remain.
  for (engine::Transform* t : c->buildingsNode->children()) levels += t->gameObject().isDestroying() ? 0 : 1;
  EXPECT_EQ(levels, 1);
}

TEST_F(GameControllerTest, GivingUpReportsAFailureAndRestartsTheSameLevel) {
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  // Nothing is being played yet, so this call must neither change the state nor report a failure.
  c->GiveUp();  // only while playing
  EXPECT_EQ(c->GetState(), GameState::None);
  Tap(150, 450);
  runner->furPer = 0.25f;
  c->ExitButton->Press();
  EXPECT_EQ(c->GetState(), GameState::Loading);
  auto failed = services().events().Find("publisher", "LevelFailed");
  // Exactly one report, from the exit button; the call before the run added none.
  ASSERT_EQ(failed.size(), 1u);
  for (int i = 0; i < 60 && c->GetState() != GameState::None; ++i) world.Step();
  EXPECT_EQ(c->GetState(), GameState::None);
  EXPECT_EQ(c->levelCur->levelCfg->id, 1);
}

TEST_F(GameControllerTest, BlackHairSwapsSkinRowsZeroAndFiveAfterTheFirstSkin) {
  // Set before the scene starts, since the skin rows are put in order while it loads.
  SetAb("HairColor", "Black");
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  ASSERT_GE(c->skinInfoCfgs.size(), 6u);
  // The runner was taken after creation, so its first skin is the one applied when loading ended.
  ASSERT_FALSE(runner->skins.empty());
  EXPECT_EQ(runner->skins.back(), c->skinInfoCfgs[0].model);
  // Ids count from 1, so rows 0 and 5 held ids 1 and 6 before they changed places.
  EXPECT_EQ(c->skinInfoCfgs[0].id, 6);
  EXPECT_EQ(c->skinInfoCfgs[5].id, 1);
}

TEST_F(GameControllerTest, ForcedLoadLevelBuildsThatLevelWhateverTheProfileSays) {
  std::string text = testing_support::ReadBytes(root + "/resources/GMSettings.asset.json");
  text.replace(text.find("\"loadLevel\": -1"), 15, "\"loadLevel\": 3");
  game::GMSettings::Reset();
  Write("resources/GMSettings.asset.json", text);
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->levelCur->levelCfg->id, 3);
  c->LoadingLevelPre(7);
  engine::GameObject* assembling = c->levelPreObj.get();
  // The forced row decides, not the number passed in: 7, 8 and 9 all mean level 3 here. A second
  // request for a row already being built must not start over.
  c->LoadingLevelPre(8);  // the same forced row, still assembling: kept
  EXPECT_EQ(c->levelPreObj.get(), assembling);
  // Time enough for the prebuild to finish, so that the last request meets a complete level and
  // not one in progress.
  world.Step(20);
  EXPECT_EQ(c->levelPreObj->GetComponent<game::Level>()->levelCfg->id, 3);
  c->LoadingLevelPre(9);
  EXPECT_EQ(c->levelPreObj.get(), assembling) << "a finished prebuild of the row is kept";
}

TEST_F(GameControllerTest, NextLevelUnlockSkinAndFurMaterial) {
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  EXPECT_GE(c->furMat.size(), c->skinInfoCfgs.size()) << "one fur material per shipped skin row";
  // The table's skins make way for a small set with known conditions.
  c->skinInfoCfgs.clear();
  auto skin = [](int id, int type, int condition) {
    Table::SkinInfoCfg s;
    s.id = id;
    s.unlockType = type;
    s.unlockCondition = condition;
    return s;
  };
  c->skinInfoCfgs = {skin(1, 1, 0), skin(2, 1, 15), skin(3, 1, 20), skin(4, 2, 21), skin(5, 1, 25)};
  game::UserModel::Instance().SetLevelId(12);
  ASSERT_TRUE(c->GetNextLevelUnlockSkin().has_value());
  // At level 12 the search reaches ten levels ahead, to 22. Of type 1 that takes in skins 2 at 15
  // and 3 at 20, and the further one is chosen. Skin 4 at 21 is of another type, and skin 5 at 25
  // is out of reach.
  EXPECT_EQ(c->GetNextLevelUnlockSkin()->id, 3);
  // Takes a row index, not an id. With skin 3 owned, the choice falls back to skin 2 at 15.
  game::UserModel::Instance().UnlockSkin(2);  // skin id 3
  EXPECT_EQ(c->GetNextLevelUnlockSkin()->id, 2);
  game::UserModel::Instance().SetLevelId(40);
  // At 40 every condition in the set already lies behind the player.
  EXPECT_FALSE(c->GetNextLevelUnlockSkin().has_value());

  // Past the last material a random one of the first seven.
  c->furMaterialIndex = static_cast<int>(c->furMat.size());
  // The choice is random, so it is drawn 200 times. Material 7 is the eighth, the nearest one that
  // must stay out.
  for (int i = 0; i < 200; ++i) EXPECT_NE(c->GetFurMaterial(), c->furMat[7]);
  c->furMaterialIndex = 2;
  // An index within the list is used directly, with no random choice.
  EXPECT_EQ(c->GetFurMaterial(), c->furMat[2]);
  for (const auto& m : c->furMat) EXPECT_NE(m, nullptr);
}

}  // namespace

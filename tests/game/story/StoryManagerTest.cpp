// Episodes in the main scene with the shipped runner: which episode plays, the walk into the staged
// scene, the chat, the special scene's action button, the love-story path and the next level; and
// what a missing staged scene or NPC does.
#include "game/runner/Player.h"
#include "game/story/StoryManager.h"
#include "tests/game/story/StoryFixture.h"

namespace storytest {
namespace {

using GameState = game::GameController::GameState;

class StoryManagerTest : public StoryFixture {
 protected:
  void SetUp() override {
    StoryFixture::SetUp();
    if (HasFatalFailure()) return;
    controller = LoadMainScene(240);
    ASSERT_NE(controller, nullptr);
    story = game::StoryManager::ins(world.world());
    ASSERT_NE(story, nullptr);
    runner = game::Player::ins(world.world());
    ASSERT_NE(runner, nullptr);
  }
  /// The profile arrives at `levelId` after a win and the controller restarts with the story check.
  void WinInto(int levelId) {
    game::UserModel::Instance().SetLevelId(levelId);
    controller->RestartGame(true, true, false);
  }
  engine::Transform* Below(const std::string& name) {
    return game::Common::seekChildByName(&story->transform(), name);
  }
  game::UIStoryChat* ChatScreen() { return story->uiStoryChat.get(); }
  void PressWhenShown(engine::Button* button, float seconds = 3) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(StepUntil([&] { return Shown(button); }, seconds)) << button->gameObject().name();
    button->Press();
  }
  engine::Button* ChatButton(int i) { return ChatScreen()->selectButtons[static_cast<std::size_t>(i)].get(); }
  engine::Button* PathContinue() {
    engine::GameObject* go = Child(&story->uiLoveStory->gameObject(), "ContinueButton");
    return go ? go->GetComponent<engine::Button>() : nullptr;
  }

  game::GameController* controller = nullptr;
  game::StoryManager* story = nullptr;
  game::Player* runner = nullptr;
};

// Of two episodes at one level id the first plays; with none due the level loads at once.
TEST_F(StoryManagerTest, TheFirstEpisodeAtTheLevelIdPlays) {
  game::StoryTables::Set(
      {Episode(1, 3, {1}), Episode(2, 5, {1}, "Story/Scene_Cafe"), Episode(3, 5, {1}, "Story/Scene_Home")},
      {Chat(1, "player", {"Continue"})});
  game::UserModel::Instance().SetLevelId(5);
  EXPECT_EQ(game::StoryManager::GetTriggerStory()->id, 2);
  EXPECT_EQ(game::StoryManager::GetStoryCfgById(3)->scene, "Story/Scene_Home");
  EXPECT_EQ(game::StoryManager::GetStoryCfgById(4), nullptr);
  EXPECT_EQ(game::StoryManager::GetStoryChatCfgById(2), nullptr);
  WinInto(5);
  EXPECT_NE(State(), GameState::Loading) << "an episode holds the next level back";
  ASSERT_NE(story->curSceneTf.get(), nullptr);
  EXPECT_EQ(story->curSceneTf->gameObject().name(), "Story/Scene_Cafe");
  EXPECT_EQ(Below("Story/Scene_Home"), nullptr);

  game::UserModel::Instance().SetLevelId(4);
  EXPECT_FALSE(story->CheckToExecuteStory());
}

// The whole episode: the walk to "mainend", the chat, the path screen, and its continue loading the
// next level; the staged scene and the NPC stay, hidden, for the next episode that names them.
TEST_F(StoryManagerTest, AnEpisodeWalksChatsShowsThePathAndLoadsTheNextLevel) {
  game::StoryTables::Set({Episode(1, 2, {1, 2, 3, 4})},
                         {Chat(1, "girl", {"Hi!"}), Chat(2, "player", {"A", "B"}),
                          Chat(3, "girl", {"to A", "to B"}), Chat(4, "player", {"Continue"})});
  engine::Transform& rig = controller->virtualCamera->transform();
  const engine::Vec3 atFinish = rig.position();
  WinInto(2);
  ASSERT_NE(story->curSceneTf.get(), nullptr);
  engine::Transform* start = Below("mainstart");
  engine::Transform* end = Below("mainend");
  ASSERT_TRUE(start && end);
  EXPECT_LT(glm::distance(runner->transform().position(), start->position()), 0.01f);
  ASSERT_NE(story->npcTf.get(), nullptr);
  EXPECT_TRUE(story->npcTf->gameObject().activeInHierarchy());
  EXPECT_LT(glm::distance(story->npcTf->position(), Below("otherstart")->position()), 0.01f);
  EXPECT_TRUE(Below("Camera1")->gameObject().activeSelf());

  world.RunFor(game::StoryManager::kWalkTime + 0.05f);
  EXPECT_LT(glm::distance(runner->transform().position(), end->position()), 0.05f);
  EXPECT_NEAR(runner->transform().position().y, end->position().y, 0.01f);
  ASSERT_TRUE(StepUntil([&] { return Shown(ChatScreen()); }, 3))
      << "the chat opens once the screen has faded";
  EXPECT_FALSE(runner->gameObject().activeSelf()) << "the runner is hidden behind the fade";
  EXPECT_TRUE(Below("Camera2")->gameObject().activeSelf());
  EXPECT_FALSE(Below("Camera1")->gameObject().activeSelf());

  PressWhenShown(ChatButton(1));
  ASSERT_TRUE(StepUntil([&] { return Shown(ChatButton(2)); }, 3));
  EXPECT_EQ(ChatScreen()->chatBubbleText->text, "to B");
  EXPECT_GT(glm::distance(rig.position(), atFinish), 100) << "the rig films the staged scene";
  ChatButton(2)->Press();
  EXPECT_TRUE(Shown(story->uiLoveStory.get()));
  EXPECT_FALSE(Shown(ChatScreen()));
  EXPECT_LT(glm::distance(rig.position(), atFinish), 0.01f) << "behind the path screen the rig is back";
  EXPECT_FALSE(story->curSceneTf->gameObject().activeSelf());
  EXPECT_NE(State(), GameState::Loading);

  PressWhenShown(PathContinue());
  EXPECT_EQ(State(), GameState::Loading) << "continue loads the next level";
  world.Step(8);
  EXPECT_FALSE(Shown(story->uiLoveStory.get()));
  EXPECT_TRUE(PathContinue()->IsInteractable());
  ASSERT_TRUE(StepUntil([&] { return State() == GameState::None; }, 5));
  EXPECT_TRUE(runner->gameObject().activeSelf());

  // The same episode again finds its scene and NPC by name instead of making new ones.
  engine::Transform* scene = story->curSceneTf.get();
  engine::Transform* npc = story->npcTf.get();
  const std::size_t made = story->transform().children().size();
  WinInto(2);
  EXPECT_EQ(story->curSceneTf.get(), scene);
  EXPECT_EQ(story->npcTf.get(), npc);
  EXPECT_EQ(story->transform().children().size(), made);
}

// The path screen marks finished episodes, grows the one just reached and pulses the next.
TEST_F(StoryManagerTest, ThePathMarksFinishedEpisodesAndPulsesTheNext) {
  game::UserModel::Instance().SetLevelId(4);  // the shipped episodes play at 2, 4, 7, 11, 14
  game::UILoveStory* path = story->uiLoveStory.get();
  path->gameObject().SetActive(true);
  auto node = [&](int k) { return path->pathTf->children()[static_cast<std::size_t>(k - 1)]; };
  auto shown = [&](int k, const char* child) {
    return game::Common::seekChildByName(node(k), child)->gameObject().activeSelf();
  };
  EXPECT_TRUE(shown(1, "finishImage"));
  EXPECT_FALSE(shown(1, "levelImage"));
  EXPECT_TRUE(shown(2, "finishImage"));
  EXPECT_FALSE(shown(3, "finishImage"));
  EXPECT_TRUE(shown(3, "levelImage"));
  EXPECT_TRUE(shown(3, "IconImage")) << "the special episode shows its action icon";
  EXPECT_FALSE(shown(3, "Text"));
  EXPECT_FLOAT_EQ(game::Common::seekChildByName(node(2), "finishImage")->localScale().x, 0) << "grows in";
  world.RunFor(0.6f);
  EXPECT_FLOAT_EQ(game::Common::seekChildByName(node(2), "finishImage")->localScale().x, 1);
  EXPECT_FLOAT_EQ(node(3)->localScale().x, path->levelScale) << "the pulse waits 0.75 s";
  world.RunFor(0.5f);
  EXPECT_GT(node(3)->localScale().x, path->levelScale * 1.05f);
  EXPECT_FLOAT_EQ(node(4)->localScale().x, path->levelScale) << "only the next episode pulses";
  path->gameObject().SetActive(false);
  const float held = node(3)->localScale().x;
  world.Step(10);
  EXPECT_FLOAT_EQ(node(3)->localScale().x, held) << "hidden, the pulse is gone";
}

// The special scene: the runner and the NPC stand ready, the action button pulses; its press plays
// the joint action and shows the chat's continue, which ends the episode on the path screen.
TEST_F(StoryManagerTest, TheSpecialSceneWaitsForTheActionButton) {
  game::StoryTables::Set({Episode(1, 2, {1}, "Story/Scene_Home", "Story/Npc_Girl02", "Story/Special_Home")},
                         {Chat(1, "player", {"Continue"})});
  WinInto(2);
  PressWhenShown(ChatButton(2), 6);
  engine::Button* action = story->actionButton.get();
  ASSERT_TRUE(StepUntil([&] { return Shown(action); }, 2));
  ASSERT_NE(story->curSceneTf.get(), nullptr);
  EXPECT_EQ(story->curSceneTf->gameObject().name(), "Story/Special_Home");
  EXPECT_TRUE(Below("Camera")->gameObject().activeInHierarchy());
  EXPECT_TRUE(runner->gameObject().activeSelf());
  EXPECT_FALSE(Shown(story->uiLoveStory.get()));
  world.RunFor(1.0f);
  EXPECT_NEAR(action->transform().localScale().x, 0.9f, 0.02f) << "the button pulses";
  action->Press();
  EXPECT_FALSE(Shown(action));
  EXPECT_FALSE(Shown(ChatButton(2)));
  world.RunFor(0.55f);
  EXPECT_TRUE(story->isShowAction);
  EXPECT_TRUE(Shown(ChatButton(2)));
  ChatButton(2)->Press();
  EXPECT_TRUE(Shown(story->uiLoveStory.get()));
  EXPECT_FALSE(story->curSceneTf->gameObject().activeSelf());
}

// A staged scene or NPC that is not in the content: no episode, one error line, the level loads.
TEST_F(StoryManagerTest, AMissingSceneOrNpcLetsTheLevelLoad) {
  struct Case {
    const char* scene;
    const char* model;
    const char* error;
  };
  for (const Case& c :
       {Case{"Story/Nowhere", "Story/Npc_Girl01", "no staged scene 'Story/Nowhere'"},
        Case{"Story/Scene_Park", "Story/Nobody", "-------------没有对应剧情NPC模型：Story/Nobody"}}) {
    SCOPED_TRACE(c.error);
    // Each case wins the first level afresh (the level after it leads into a side mode).
    game::UserModel::Instance().SetLevelId(0);
    controller = LoadMainScene(240);
    story = game::StoryManager::ins(world.world());
    ASSERT_TRUE(controller && story);
    game::StoryTables::Set({Episode(1, 2, {1}, c.scene, c.model)}, {Chat(1, "player", {"Continue"})});
    testing_support::LogCapture log;
    WinInto(2);
    EXPECT_EQ(State(), GameState::Loading);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(c.error), std::string::npos) << log.errors()[0];
    EXPECT_FALSE(Shown(ChatScreen()));
    ASSERT_TRUE(StepUntil([&] { return State() == GameState::None; }, 5));
  }
}

}  // namespace
}  // namespace storytest
